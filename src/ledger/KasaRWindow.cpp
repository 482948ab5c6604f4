/*
 * Main cash ledger window: a currency and date bar with report buttons and print choices on top,
 * the date list and a day calendar on the left, the day's movements and a per-currency summary in
 * the centre, and the day totals, command buttons, carry-over warning and server line at the
 * bottom. The data lives in the Ledger: the window hands user actions to ledger_ methods or emits
 * request signals for other screens, and redraws from the ledger's signals. calendar_ is filled by
 * tarihyukle and stringtebul scrolls it to the selected day. openBook shows the window and then
 * openBookData sets the currencies before the ledger opens its book.
 */
#include "ledger/KasaRWindow.h"

#include "data/MovementColumns.h"
#include "data/ProgramVersion.h"
#include "data/Dialogs.h"
#include "data/DisplayFormat.h"
#include "data/Session.h"
#include "ledger/CarryOver.h"
#include "ledger/CarryOverCheck.h"
#include "ledger/Ledger.h"
#include "lists/ReferenceLists.h"
#include "widgets/DatasetModel.h"
#include "widgets/WindowKit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tamevo {

namespace {

// Background of the calendar rows calendar_ marks as weekend days.
const QColor kWeekend(192, 220, 192);
// Height in pixels of the calendar's share of the left splitter, used at build time and when both
// lists are shown again.
constexpr int kCalendarHeight = 290;

}  // namespace

// The four build steps make every widget first; the tab order, the menus and the signal links
// below all use those widgets.
TkasaRF::TkasaRF(Session& session, Ledger& ledger, CurrencyChoices& currencies)
    : session_(session), ledger_(ledger), currencies_(currencies)
{
    setObjectName(QStringLiteral("kasaRF"));
    setWindowTitle(QStringLiteral("Norvane Tamevo Programı"));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildTopPanel());
    auto* middle = new QSplitter(Qt::Horizontal);
    middle->addWidget(buildLeftColumn());
    middle->addWidget(buildCentre());
    middle->setStretchFactor(1, 1);
    layout->addWidget(middle, 1);
    layout->addWidget(buildBottomPanel());
    setCentralWidget(central);

    // Panel 2 holds the version text and panel 3 the open book's status text.
    statusPanels_ = addStatusPanels(this, 4);
    buildMenus();

    // Tab follows the eye: the top panel left to right, the date list and the calendar, the
    // day's buttons, its movements and the summary, then the bottom buttons. Enter in the
    // date box goes to its day, as "GİT" does.
    QList<QWidget*> order{currencyBox, datePicker, goButton, twoDateButton, typeReportButton};
    for (QRadioButton* choice : reportChoices) {
        order << choice;
    }
    order << shortDescriptionCheck << printButton << dateListGrid << calendarGrid << newButton
          << changeButton << deleteButton << documentsButton << helpButton << movementGrid
          << summaryGrid << refreshButton << mainMenuButton << carryOverButton
          << retakeCarryOverButton << excelButton << closeButton;
    // Each widget hands Tab on to the next in the list, e.g. the date list to the calendar.
    for (int i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
    // The filter catches Enter in the date box; see eventFilter.
    datePicker->installEventFilter(this);

    // Window creation: today in the picker, the first currency, the calendar's title and the
    // version text.
    datePicker->setDate(QDate::currentDate());
    // The ledger is told directly as well: when the picker already held today, setDate emits no
    // dateChanged.
    ledger_.setPickerDate(QDate::currentDate());
    // setCurrencyEntries selects the first currency and passes that selection to the ledger.
    setCurrencyEntries(currencyBoxes(kBuiltInCurrencies).ledger);
    statusPanels_[2]->setText(versionPanelText());

    connect(&ledger_, &Ledger::figuresChanged, this, [this] { showFigures(); });
    connect(&ledger_, &Ledger::summaryChanged, this, [this] { showSummary(); });
    // Another year has its own calendar, so the book switch refills it after renaming the window.
    connect(&ledger_, &Ledger::bookSwitched, this, [this](const OpenBookTexts& texts) {
        setOpenBookTexts(texts);
        tarihyukle();
    });
    connect(&ledger_, &Ledger::dayLocated, this, [this] { stringtebul(); });
    connect(&ledger_, &Ledger::carryOverChecked, this,
            [this](const CarryOverState& state) { showCarryOverState(state); });
    // Queued, so the slot runs from the event loop once the ledger command that found the mismatch
    // has returned.
    connect(
        &ledger_, &Ledger::carryOverMismatchFound, this,
        [this](const CarryOverState& state) { askToRetakeCarryOver(state); }, Qt::QueuedConnection);
    connect(&ledger_, &Ledger::pickerDateChanged, this,
            [this](const QDate& date) { datePicker->setDate(date); });
    connect(&ledger_, &Ledger::serverLineChanged, this, [this](const QString& line) {
        serverLineLabel->setText(line);
        serverLineLabel->setVisible(!line.isEmpty());
        // The line of a lost server stays until the server is back.
        if (line == kServerLostLine) {
            serverLineTimer_.stop();
        } else {
            // Any other line, including an empty one, restarts the single-shot timer that hides
            // the label.
            serverLineTimer_.start();
        }
    });
}

QWidget* TkasaRF::buildTopPanel()
{
    // The open book's caption above the currency, date and window buttons; the print group
    // beside them. Two rows keep the ledger narrower than the common 1366-pixel screens.
    auto* panel = new QWidget;
    auto* panelLayout = new QHBoxLayout(panel);
    auto* leftRows = new QVBoxLayout;
    panelLayout->addLayout(leftRows, 1);
    auto* layout = new QHBoxLayout;
    headerLabel = new QLabel(QStringLiteral("KASA"));
    headerLabel->setObjectName(QStringLiteral("Label11"));
    setHeadingFont(headerLabel, 4);
    leftRows->addWidget(headerLabel);
    leftRows->addLayout(layout);

    currencyBox = new QComboBox;
    currencyBox->setObjectName(QStringLiteral("dovizBox"));
    layout->addWidget(makeCaption(QStringLiteral("Para Birimi"), currencyBox));
    layout->addWidget(currencyBox);
    datePicker = new QDateEdit;
    datePicker->setObjectName(QStringLiteral("vadesiDate"));
    datePicker->setCalendarPopup(true);
    datePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    layout->addWidget(makeCaption(QStringLiteral("Tarih"), datePicker));
    layout->addWidget(datePicker);
    goButton = makeButton(QStringLiteral("JvXPButton1"), QStringLiteral("GİT"));
    layout->addWidget(goButton);
    twoDateButton =
        makeButton(QStringLiteral("JvXPButton7"), QStringLiteral("İki Tarih Arası Kasa Hareketi"));
    typeReportButton =
        makeButton(QStringLiteral("islemturuBut"), QStringLiteral("İşlem/Kaynak Türü Raporu"));
    layout->addWidget(twoDateButton);
    layout->addWidget(typeReportButton);
    layout->addStretch(1);

    printGroup = new QGroupBox(QStringLiteral("Raporlama Seçenekleri"));
    printGroup->setObjectName(QStringLiteral("yazayar"));
    auto* choices = new QGridLayout(printGroup);
    // Six choices laid out two per row: choice i sits at row i / 2, column i % 2, so the fourth (i
    // = 3) is row 1, column 1. The list's order is the order of LedgerReportChoice values, read by
    // index in takePrintChoice.
    const QStringList items{
        QStringLiteral("Günlük Kasa Raporu"),    QStringLiteral("Günlük Kasa Detay"),
        QStringLiteral("İki Tarih Arası Rapor"), QStringLiteral("İki Tarih Detay Raporu"),
        QStringLiteral("İşlem Türü Raporu"),     QStringLiteral("Gün Toplamları Raporu")};
    for (int i = 0; i < items.size(); ++i) {
        auto* choice = new QRadioButton(items[i]);
        choice->setObjectName(QStringLiteral("yazayar%1").arg(i));
        reportChoices << choice;
        choices->addWidget(choice, i / 2, i % 2);
    }
    // The print choices are linked only further down, so checking the first one here emits no
    // print choice.
    reportChoices.first()->setChecked(true);
    panelLayout->addWidget(printGroup);
    shortDescriptionCheck = new QCheckBox(QStringLiteral("Kısa Açıklama"));
    shortDescriptionCheck->setObjectName(QStringLiteral("CheckBox1"));
    printButton = makeButton(QStringLiteral("STRG1Yaz"), QStringLiteral("YAZDIR"));
    auto* printColumn = new QVBoxLayout;
    printColumn->addWidget(shortDescriptionCheck);
    printColumn->addWidget(printButton);
    panelLayout->addLayout(printColumn);

    // activated fires only for a user's pick, not for setCurrentIndex, so filling the box in
    // setCurrencyEntries does not refresh.
    connect(currencyBox, &QComboBox::activated, this, [this] { refresh(); });
    // Every picker change, typed, picked or set from the ledger's pickerDateChanged, is passed
    // back as the ledger's picker date.
    connect(datePicker, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { ledger_.setPickerDate(date); });
    connect(goButton, &QPushButton::clicked, this, [this] { goToPickedDate(); });
    connect(twoDateButton, &QPushButton::clicked, this, &TkasaRF::twoDateRequested);
    connect(typeReportButton, &QPushButton::clicked, this, &TkasaRF::typeReportRequested);
    connect(printButton, &QPushButton::clicked, this, &TkasaRF::printRequested);
    // The print group's choice and "Kısa Açıklama" are the ledger's print choice, announced
    // as it changes; the printing reads it when it prints.
    for (QRadioButton* choice : reportChoices) {
        connect(choice, &QRadioButton::toggled, this, [this] { takePrintChoice(); });
    }
    connect(shortDescriptionCheck, &QCheckBox::toggled, this, [this] { takePrintChoice(); });
    return panel;
}

QWidget* TkasaRF::buildLeftColumn()
{
    listSplitter = new QSplitter(Qt::Vertical);
    listSplitter->setObjectName(QStringLiteral("Splitter3"));
    dateListGrid = makeListGrid(QStringLiteral("DBGrid2"), QStringLiteral("Kasa Tarihi"), 22);
    // A row chosen through the model is passed to ledger_.selectDay.
    dateListModel = new DatasetModel(
        ledger_.dateList(), [this](int row) { ledger_.selectDay(row); }, this);
    dateListModel->addColumn(
        movementColumn::day, QStringLiteral("Kasa Tarihi"),
        [](const QVariant& v) { return formatListDay(v.toDate()); }, Qt::AlignCenter);
    tintAlternateRows(*dateListModel);
    bindTableView(*dateListGrid, *dateListModel);
    dateListGrid->horizontalHeader()->setStretchLastSection(true);
    listSplitter->addWidget(dateListGrid);

    // One row fewer than calendar_ has: calendar row 0 is the title, shown as the header, so grid
    // row r shows calendar row r + 1.
    calendarGrid = new QTableWidget(DayCalendar::kRows - 1, 1);
    calendarGrid->setObjectName(QStringLiteral("StringGrid3"));
    calendarGrid->setAccessibleName(DayCalendar::kTitle);
    auto* title = new QTableWidgetItem(DayCalendar::kTitle);
    title->setFont(headingFont(title->font()));
    calendarGrid->setHorizontalHeaderItem(0, title);
    calendarGrid->horizontalHeader()->setStretchLastSection(true);
    calendarGrid->verticalHeader()->setVisible(false);
    calendarGrid->verticalHeader()->setDefaultSectionSize(20);
    calendarGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the calendar rather than moving between its cells, keeping the window's tab
    // order.
    calendarGrid->setTabKeyNavigation(false);
    calendarGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    calendarGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    calendarGrid->setMinimumHeight(80);
    listSplitter->addWidget(calendarGrid);
    // 400 pixels for the date list above the calendar.
    listSplitter->setSizes({400, kCalendarHeight});
    listSplitter->setMinimumWidth(170);

    // The date list follows a click or a key; the figures follow the day.
    connect(dateListGrid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { selectDateListRow(index.row()); });
    // Key releases in the date list select the day the cursor moved to; see eventFilter.
    dateListGrid->installEventFilter(this);
    // The grid row is turned back into a calendar row by adding 1.
    connect(calendarGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { goToCalendarDay(row + 1); });
    return listSplitter;
}

QWidget* TkasaRF::buildCentre()
{
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    auto* header = new QHBoxLayout;
    dayHeaderLabel = new QLabel;
    dayHeaderLabel->setObjectName(QStringLiteral("dayHeaderLabel"));
    setHeadingFont(dayHeaderLabel);
    header->addWidget(dayHeaderLabel);
    header->addStretch();
    dayStartLabel = makeFigureLabel(QStringLiteral("dayStartLabel"));
    header->addWidget(makeCaption(QStringLiteral("GÜN BAŞI KASA")));
    header->addWidget(dayStartLabel);
    newButton = makeButton(QStringLiteral("tahsilatYap"), QStringLiteral("YENİ"));
    changeButton = makeButton(QStringLiteral("KaydDzelt"), QStringLiteral("DEĞİŞTİR"));
    deleteButton = makeButton(QStringLiteral("KaydSil"), QStringLiteral("SİL"));
    documentsButton = makeButton(QStringLiteral("ResimEkle"), QStringLiteral("BELGE EKLE"));
    helpButton = makeHelpButton(QStringLiteral("helpButton"));
    connect(helpButton, &QToolButton::clicked, this, &TkasaRF::helpRequested);
    // The casts give the initializer list one element type: four buttons and a tool button.
    for (QWidget* w : {static_cast<QWidget*>(newButton), static_cast<QWidget*>(changeButton),
                       static_cast<QWidget*>(deleteButton), static_cast<QWidget*>(documentsButton),
                       static_cast<QWidget*>(helpButton)}) {
        header->addWidget(w);
    }
    layout->addLayout(header);

    centreSplitter = new QSplitter(Qt::Vertical);
    centreSplitter->setObjectName(QStringLiteral("Splitter1"));
    movementGrid = makeListGrid(QStringLiteral("DBGrid1"), QStringLiteral("Kasa Hareketleri"), 22);
    // A row chosen in the movement grid becomes the ledger's current movement.
    movementModel = new DatasetModel(
        ledger_.movements(), [this](int row) { ledger_.selectMovement(row); }, this);
    const auto amount = [](const QVariant& v) { return formatAmount(v); };
    movementModel->addColumn(movementColumn::description, QStringLiteral("Açıklama"));
    movementModel->addColumn(movementColumn::currency, QStringLiteral("Para B."), {},
                             Qt::AlignCenter);
    movementModel->addColumn(movementColumn::in, QStringLiteral("Giren Para"), amount,
                             Qt::AlignRight | Qt::AlignVCenter);
    movementModel->addColumn(movementColumn::out, QStringLiteral("Çıkan Para"), amount,
                             Qt::AlignRight | Qt::AlignVCenter);
    movementModel->addColumn(
        movementColumn::rate, QStringLiteral("Kuru"),
        [](const QVariant& v) { return formatRate(v); }, Qt::AlignRight | Qt::AlignVCenter);
    movementModel->addColumn(movementColumn::type, QStringLiteral("İşlem Türü"));
    movementModel->addColumn(movementColumn::source, QStringLiteral("Kaynak Adı"));
    // Money out (no money-in value) pale blue with dark blue text; money in orange text.
    movementModel->setCellStyle([](const DatasetRow& row, const QString&) {
        CellStyle style;
        if (row.value(movementColumn::in).isNull()) {
            style.background = kMoneyOutBackground;
            style.foreground = kMoneyOutText;
        } else {
            style.foreground = kMoneyInText;
        }
        return style;
    });
    bindTableView(*movementGrid, *movementModel);
    // The description column takes the width left by the others.
    movementGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    centreSplitter->addWidget(movementGrid);

    summaryGrid = makeListGrid(QStringLiteral("DBGrid3"), QStringLiteral("Para Birimi Durumu"), 22);
    // No row callback: choosing a summary row changes nothing in the ledger.
    summaryModel = new DatasetModel(ledger_.currencySummary(), {}, this);
    summaryModel->addColumn(movementColumn::currency, QStringLiteral("Para Birimi"));
    summaryModel->addColumn(QStringLiteral("GunBasi"), QStringLiteral("Gün Başı Mevcut"), amount,
                            Qt::AlignRight | Qt::AlignVCenter);
    summaryModel->addColumn(QStringLiteral("BorcToplam"), QStringLiteral("Kasaya Giren"), amount,
                            Qt::AlignRight | Qt::AlignVCenter);
    summaryModel->addColumn(QStringLiteral("AlacakToplam"), QStringLiteral("Kasadan Çıkan"), amount,
                            Qt::AlignRight | Qt::AlignVCenter);
    summaryModel->addColumn(QStringLiteral("bakiye"), QStringLiteral("Gün Sonu Bakiye"), amount,
                            Qt::AlignRight | Qt::AlignVCenter);
    tintAlternateRows(*summaryModel);
    bindTableView(*summaryGrid, *summaryModel);
    summaryGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Hidden until showSummary finds the summary dataset open.
    summaryGrid->setVisible(false);
    centreSplitter->addWidget(summaryGrid);
    centreSplitter->setStretchFactor(0, 1);
    layout->addWidget(centreSplitter, 1);

    connect(newButton, &QPushButton::clicked, this, [this] { newMovement(); });
    connect(changeButton, &QPushButton::clicked, this, [this] { editMovement(); });
    connect(movementGrid, &QTableView::doubleClicked, this, [this] { editMovement(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteMovement(); });
    connect(documentsButton, &QPushButton::clicked, this, [this] { showDocuments(); });
    return centre;
}

QWidget* TkasaRF::buildBottomPanel()
{
    auto* panel = new QWidget;
    auto* layout = new QGridLayout(panel);
    bottomDayLabel = new QLabel;
    bottomDayLabel->setObjectName(QStringLiteral("bottomDayLabel"));
    layout->addWidget(bottomDayLabel, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("GÜNE AİT KASA")), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("TOPLAMLARI")), 2, 0);

    dayInLabel = makeFigureLabel(QStringLiteral("dayInLabel"));
    dayOutLabel = makeFigureLabel(QStringLiteral("dayOutLabel"));
    dayBalanceLabel = makeFigureLabel(QStringLiteral("dayBalanceLabel"));
    dayEndLabel = makeFigureLabel(QStringLiteral("Label10"));
    dayEndLabel->setText(QStringLiteral("..."));
    layout->addWidget(makeCaption(QStringLiteral("GİREN PARA")), 0, 1);
    layout->addWidget(dayInLabel, 0, 2);
    layout->addWidget(makeCaption(QStringLiteral("ÇIKAN PARA")), 1, 1);
    layout->addWidget(dayOutLabel, 1, 2);
    layout->addWidget(makeCaption(QStringLiteral("GÜN BAKİYE")), 2, 1);
    layout->addWidget(dayBalanceLabel, 2, 2);
    layout->addWidget(makeCaption(QStringLiteral("GÜN SONU KASA")), 0, 3);
    layout->addWidget(dayEndLabel, 0, 4);

    refreshButton = makeButton(QStringLiteral("yenileBut"), QStringLiteral("BİLGİLERİ GÜNCELLE"));
    mainMenuButton = makeButton(QStringLiteral("JvXPButton9"), QStringLiteral("Ana Menü"));
    carryOverButton = makeButton(QStringLiteral("JvXPButton2"), QStringLiteral("YIL DEVRİ AL"));
    excelButton = makeButton(QStringLiteral("excelBut"), QStringLiteral("Excel"));
    closeButton = makeButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b :
         {refreshButton, mainMenuButton, carryOverButton, excelButton, closeButton}) {
        buttons->addWidget(b);
    }
    // The buttons span rows 1 and 2 in columns 3 and 4; empty column 5 takes the spare width.
    layout->addLayout(buttons, 1, 3, 2, 2);
    layout->setColumnStretch(5, 1);

    // The carry-over check's line: shown while a carry-over does not agree with its year.
    auto* warning = new QHBoxLayout;
    carryOverWarningLabel = new QLabel;
    carryOverWarningLabel->setObjectName(QStringLiteral("devirUyariLabel"));
    carryOverWarningLabel->setStyleSheet(QStringLiteral("color: rgb(176, 0, 0);"));
    setHeadingFont(carryOverWarningLabel);
    retakeCarryOverButton =
        makeButton(QStringLiteral("devirYenidenBut"), QStringLiteral("DEVRİ YENİDEN AL"));
    warning->addWidget(carryOverWarningLabel, 1);
    warning->addWidget(retakeCarryOverButton);
    // The warning row spans all six columns under the totals.
    layout->addLayout(warning, 3, 0, 1, 6);
    carryOverWarningLabel->hide();
    retakeCarryOverButton->hide();
    connect(retakeCarryOverButton, &QPushButton::clicked, this, [this] { retakeCarryOver(); });

    // The line about the server the book lives on: lost and being reached again, then back.
    // A line, never a box: an idle desk is not stopped by it. The news of being back goes
    // after a while.
    serverLineLabel = new QLabel;
    serverLineLabel->setObjectName(QStringLiteral("sunucuDurumLabel"));
    serverLineLabel->setStyleSheet(QStringLiteral("color: rgb(176, 0, 0);"));
    setHeadingFont(serverLineLabel);
    layout->addWidget(serverLineLabel, 4, 0, 1, 6);
    serverLineLabel->hide();
    // One shot of 10 000 ms: the "back" line goes ten seconds after it was set.
    serverLineTimer_.setSingleShot(true);
    serverLineTimer_.setInterval(10000);
    connect(&serverLineTimer_, &QTimer::timeout, serverLineLabel, &QLabel::hide);

    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    connect(mainMenuButton, &QPushButton::clicked, this, &TkasaRF::mainMenuRequested);
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    connect(carryOverButton, &QPushButton::clicked, this, [this] { takeCarryOver(); });
    connect(excelButton, &QPushButton::clicked, this, &TkasaRF::excelRequested);
    return panel;
}

void TkasaRF::buildMenus()
{
    // The date list and the calendar: which of the two lists the column shows.
    auto* listMenu = new QMenu(this);
    // The same menu serves the date list and the calendar, so either list can hide the other.
    listMenu->addAction(QStringLiteral("Üst Listeyi Gizle"), this, [this] { showOnlyCalendar(); });
    listMenu->addAction(QStringLiteral("Alt Listeyi Gizle"), this, [this] { showOnlyDateList(); });
    listMenu->addAction(QStringLiteral("Tüm Listeyi Göster"), this, [this] { showBothLists(); });
    attachGridMenu(dateListGrid, listMenu);
    attachGridMenu(calendarGrid, listMenu);

    // The movement grid and the summary grid: the movement commands with their keys.
    auto* movementMenu = new QMenu(this);
    // Each command: its menu caption, its key (empty for none) and the member function it runs.
    const struct {
        const char* caption;
        QKeySequence key;
        void (TkasaRF::*command)();
    } entries[] = {
        {"Para Giriş Çıkışı Yap", QKeySequence(Qt::Key_Insert), &TkasaRF::newMovement},
        {"Kaydı Düzelt", QKeySequence(Qt::SHIFT | Qt::Key_Insert), &TkasaRF::editMovement},
        {"Kaydı Sil", QKeySequence(Qt::Key_Delete), &TkasaRF::deleteMovement},
        {"Evraklarına Bak/Ekle", QKeySequence(), &TkasaRF::showDocuments},
    };
    for (const auto& e : entries) {
        // Copied out so the lambda holds the member pointer by value; entries is a local array
        // gone by the time a menu command runs.
        const auto command = e.command;
        // The command is offered on both the movement grid and the summary grid.
        addGridCommand(movementMenu, {movementGrid, summaryGrid}, QString::fromUtf8(e.caption),
                       e.key, [this, command] { (this->*command)(); });
    }
    movementMenu->addSeparator();
    movementMenu->addAction(QStringLiteral("Silinen / Değişen Hareketler"), this,
                            &TkasaRF::journalRequested);
    attachGridMenu(movementGrid, movementMenu);
    attachGridMenu(summaryGrid, movementMenu);
}

// The caption goes to the title bar, the header to the large label and the status text to panel 3.
void TkasaRF::setOpenBookTexts(const OpenBookTexts& texts)
{
    setWindowTitle(texts.caption);
    headerLabel->setText(texts.header);
    statusPanels_[3]->setText(texts.status);
}

// QList::value gives nullptr for an index out of range, so an unknown panel number yields an empty
// text.
QString TkasaRF::statusPanelText(int panel) const
{
    return statusPanels_.value(panel) != nullptr ? statusPanels_[panel]->text() : QString();
}

CurrencySelection TkasaRF::currencySelection() const
{
    // With no current currency the default selection is returned instead of parsing an empty box
    // text.
    return currencyBox->currentIndex() < 0
               ? CurrencySelection()
               : CurrencySelection::fromBoxText(currencyBox->currentText());
}

void TkasaRF::setCurrencyEntries(const QStringList& entries)
{
    currencyBox->clear();
    currencyBox->addItems(entries);
    // An empty list leaves no current item; the ledger then gets the selection parsed from the
    // box's now empty text.
    currencyBox->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    ledger_.setCurrencySelection(CurrencySelection::fromBoxText(currencyBox->currentText()));
}

void TkasaRF::openBook(const OpenBookTexts& texts)
{
    // The window is shown before the data loads.
    setOpenBookTexts(texts);
    show();
    openBookData();
}

void TkasaRF::openBookData()
{
    // The currency lists first, so the ledger opens in the currency its box shows.
    guarded([this] { currencies_.ParaBirimiAyarla(); });
    guarded([this] {
        ledger_.setCurrencySelection(currencySelection());
        ledger_.openBook();
    });
    // The calendar is filled after the book is open, for the year and picker date the ledger now
    // holds.
    tarihyukle();
    showMaximized();
}

void TkasaRF::closeBook()
{
    ledger_.closeBook();
}

void TkasaRF::showFigures()
{
    // Without a selected day the header reads just " KASA" and the bottom day label is empty.
    const QString dayText = ledger_.hasSelectedDay()
                                ? ledger_.selectedDay().toString(QStringLiteral("dd.MM.yyyy"))
                                : QString();
    dayHeaderLabel->setText(dayText + QStringLiteral(" KASA"));
    bottomDayLabel->setText(dayText);
    const DayFigures figures = ledger_.dayFigures();
    dayStartLabel->setText(figures.dayStart.text());
    dayInLabel->setText(amountOrNothing(figures.in));
    dayOutLabel->setText(amountOrNothing(figures.out));
    dayBalanceLabel->setText(figures.balance().text());
    dayEndLabel->setText(figures.dayEnd().text());
}

void TkasaRF::showSummary()
{
    // The summary grid is shown only while its dataset is open.
    const bool visible = ledger_.currencySummary().isOpen();
    summaryGrid->setVisible(visible);
    if (visible) {
        // Every currency in use shows whole: the heading, one row each, the frame.
        const int rows = std::max(1, ledger_.currencySummary().recordCount());
        const int height = summaryGrid->horizontalHeader()->sizeHint().height() +
                           rows * summaryGrid->verticalHeader()->defaultSectionSize() +
                           2 * summaryGrid->frameWidth();
        summaryGrid->setFixedHeight(height);
    }
}

// The box's currency is passed to the ledger before yenile reloads, so a currency picked in the
// box takes effect here.
void TkasaRF::refresh()
{
    guarded([this] {
        ledger_.setCurrencySelection(currencySelection());
        ledger_.yenile();
    });
    // The calendar is scrolled to the selected day after the guarded call.
    stringtebul();
}

void TkasaRF::selectDateListRow(int row)
{
    // The grid moves the date list itself as the click or key lands; when that move was
    // refused (a pending movement that cannot be stored), the list stays where it was and the
    // refusal was already said, so the day is not tried again.
    if (ledger_.dateList().isOpen() && ledger_.dateList().currentIndex() != row) {
        return;
    }
    guarded([this, row] {
        ledger_.selectDay(row);
        stringtebul();
    });
}

void TkasaRF::goToPickedDate()
{
    guarded([this] { ledger_.goToPickerDate(); });
    stringtebul();
}

// The new movement is dated on the selected day, or on the picker date when no day is selected, in
// the box's currency.
void TkasaRF::newMovement()
{
    guarded([this] {
        const bool hasDay = ledger_.hasSelectedDay();
        emit newMovementRequested(hasDay ? ledger_.selectedDay() : ledger_.pickerDate(),
                                  currencySelection().code());
    });
}

void TkasaRF::editMovement()
{
    guarded([this] {
        // An id of zero or less means there is no current movement to edit.
        if (ledger_.currentMovementId() <= 0) {
            return;
        }
        emit editMovementRequested();
    });
}

void TkasaRF::deleteMovement()
{
    // Checked before building the question, so nothing is asked when there is no current movement.
    if (ledger_.currentMovementId() <= 0) {
        return;
    }
    const auto field = [this](QLatin1String name) { return ledger_.currentMovementValue(name); };
    // The question shows the current movement's day, amounts, currency and description.
    const QString question = deleteMovementQuestion(
        field(movementColumn::day).toDate(), field(movementColumn::in), field(movementColumn::out),
        field(movementColumn::currency).toString(), field(movementColumn::description).toString());
    if (askBeforeReplacing(kApplicationTitle, question) != Dialogs::Answer::Yes) {
        return;
    }
    guarded([this] { ledger_.deleteCurrentMovement(); });
}

void TkasaRF::showDocuments()
{
    guarded([this] {
        // For an integer id, below 1 is the same test as zero or less in the other commands.
        if (ledger_.currentMovementId() < 1) {
            return;
        }
        emit documentsRequested();
    });
}

// The carry-over reports each year switch through the callback, which emits workingYearChanged so
// the entry screen's year box follows.
void TkasaRF::takeCarryOver()
{
    guarded([this] {
        YilSonuDevri(session_, ledger_,
                     [this](const QString& year) { emit workingYearChanged(year); });
    });
    // The ledger refresh runs in its own guarded call after the carry-over, followed by the
    // calendar scroll.
    guarded([this] { ledger_.refreshAfterCarryOver(); });
    stringtebul();
}

void TkasaRF::retakeCarryOver()
{
    // The question is built from the ledger's current carry-over state, not from the state of the
    // signal.
    if (askBeforeReplacing(kProgramTitle, carryOverQuestion(ledger_.carryOverState())) !=
        Dialogs::Answer::Yes) {
        return;
    }
    guarded([this] { ledger_.retakeCarryOver(); });
}

void TkasaRF::showCarryOverState(const CarryOverState& state)
{
    // An agreeing state clears and hides both the warning line and the retake button.
    carryOverWarningLabel->setText(state.agrees() ? QString() : carryOverWarning(state));
    carryOverWarningLabel->setVisible(!state.agrees());
    retakeCarryOverButton->setVisible(!state.agrees());
}

void TkasaRF::askToRetakeCarryOver(const CarryOverState& state)
{
    // Asked after the command that found it has ended, and only while it still holds.
    if (state == ledger_.carryOverState() && isVisible()) {
        retakeCarryOver();
    }
}

void TkasaRF::goToCalendarDay(int row)
{
    // row is a calendar row (grid row + 1); a row that holds no day gives an invalid date and
    // nothing happens.
    const QDate day = calendar_.dayOfRow(row);
    if (!day.isValid()) {
        return;
    }
    // The picker is set and the ledger told directly, so the jump uses this day even if the picker
    // already showed it.
    datePicker->setDate(day);
    ledger_.setPickerDate(day);
    goToPickedDate();
}

void TkasaRF::showOnlyCalendar()
{
    dateListGrid->hide();
    calendarGrid->show();
    // Handle 1 lies between the two lists; it is hidden while only one of them is shown.
    listSplitter->handle(1)->hide();
}

void TkasaRF::showOnlyDateList()
{
    dateListGrid->show();
    calendarGrid->hide();
    listSplitter->handle(1)->hide();
}

void TkasaRF::showBothLists()
{
    dateListGrid->show();
    calendarGrid->show();
    listSplitter->handle(1)->show();
    // The date list gets the rest of the height, at least 100 pixels: in a 700-pixel splitter, 410
    // for the list and 290 for the calendar.
    listSplitter->setSizes({qMax(100, listSplitter->height() - kCalendarHeight), kCalendarHeight});
}

void TkasaRF::tarihyukle()
{
    // The year comes from the session's working year and the ledger's picker date.
    calendar_.fill(DayCalendar::calendarYear(session_.CalismaYili, ledger_.pickerDate()));
    // Calendar rows 1 to kRows - 1 go to grid rows 0 to kRows - 2; setItem replaces the previous
    // items.
    for (int row = 1; row < DayCalendar::kRows; ++row) {
        auto* item = new QTableWidgetItem(calendar_.rowText(row));
        if (calendar_.isWeekendRow(row)) {
            item->setBackground(kWeekend);
        }
        calendarGrid->setItem(row - 1, 0, item);
    }
    stringtebul();
}

void TkasaRF::stringtebul()
{
    // Nothing to scroll to while the date list is closed or empty.
    if (!ledger_.dateList().isOpen() || ledger_.dateList().isEmpty()) {
        return;
    }
    // The last row first, then the match: the matched day comes to the top of the list.
    const int last = DayCalendar::kRows - 2;
    // Scrolling to the bottom first makes the later PositionAtTop able to bring the matched row to
    // the top.
    calendarGrid->setCurrentCell(last, 0);
    calendarGrid->scrollToBottom();
    // The calendar row of the selected day, less 1 for the title row the grid does not hold.
    const int row = calendar_.rowOf(ledger_.selectedDay()) - 1;
    calendarGrid->setCurrentCell(row, 0);
    calendarGrid->scrollToItem(calendarGrid->item(row, 0), QAbstractItemView::PositionAtTop);
}

bool TkasaRF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == datePicker && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // interpretText takes in what was typed but not yet committed, so Enter goes to the
            // typed day; the key is consumed.
            datePicker->interpretText();
            ledger_.setPickerDate(datePicker->date());
            goToPickedDate();
            return true;
        }
    }
    // A key released in the date list selects the day it moved to.
    if (watched == dateListGrid && event->type() == QEvent::KeyRelease &&
        dateListGrid->currentIndex().isValid()) {
        selectDateListRow(dateListGrid->currentIndex().row());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TkasaRF::closeEvent(QCloseEvent* event)
{
    // Every close request of the ledger goes to the entry screen's exit question; the ledger
    // closes whatever the answer.
    emit closeRequested();
    // Accepted after the signal, so the window closes whatever the exit question decides.
    event->accept();
}

void TkasaRF::takePrintChoice()
{
    LedgerPrintChoice choice;
    // With no choice checked the report stays empty; otherwise it is the checked choice's index as
    // a LedgerReportChoice.
    choice.report.reset();
    for (int i = 0; i < reportChoices.size(); ++i) {
        if (reportChoices[i]->isChecked()) {
            choice.report = LedgerReportChoice(i);
        }
    }
    choice.shortDescription = shortDescriptionCheck->isChecked();
    emit printChoiceChanged(choice);
}

}  // namespace tamevo

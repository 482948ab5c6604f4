/*
 * Shows the open cash book's journal of deleted, changed and brought-back movements, filtered by a
 * day range and a kind, and restores a chosen entry. showJournal sets the two date boxes from the
 * journal's first and last days and the keeping box from the stored setting, with their signals
 * blocked, then lists once. Every filter change goes through listEntries, which builds a
 * JournalFilter and gives its statement to the entries_ dataset. bringBackEntry reads the current
 * entry by its gid, asks a question when journalQuestion gives one, hands it to the ledger and
 * lists again. The ledger's movementsChanged and bookSwitched signals keep the window in step
 * while it is visible.
 */
#include "ledger/GecmisWindow.h"

#include "data/Dialogs.h"
#include "data/DisplayFormat.h"
#include "data/JournalUpkeep.h"
#include "data/MovementColumns.h"
#include "data/Session.h"
#include "ledger/Ledger.h"
#include "ledger/MovementJournal.h"
#include "widgets/DatasetModel.h"
#include "widgets/WindowKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace tamevo {

namespace {

// The kinds the "Tür" box offers, in its order.
const std::array<std::pair<const char*, std::optional<JournalKind>>, 4> kKinds{{
    {"Hepsi", std::nullopt},
    {"Silinen", JournalKind::Deleted},
    {"Değişen", JournalKind::Changed},
    {"Geri Gelen", JournalKind::BroughtBack},
}};

// Background of the cells named in a row's "degisen" list.
const QColor kChangedCell(255, 205, 205);

// Money columns show thousands separators and exactly two decimals.
QString amountText(const QVariant& value)
{
    return formatField(value, QStringLiteral("#,##0.00"));
}

}  // namespace

// The journal rows are read over the session's kasa connection, the same one showJournal and
// bringBackEntry query directly.
TgecmisF::TgecmisF(Session& session, Ledger& ledger)
    : session_(session),
      ledger_(ledger),
      entries_(session.kasaConnection, QStringLiteral("gecmisQuery"))
{
    setObjectName(QStringLiteral("gecmisF"));
    entries_.setDateField(movementColumn::day);
    setWindowTitle(QStringLiteral("Norvane Tamevo Programı - Silinen / Değişen Hareketler"));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* filters = new QHBoxLayout;
    fromDate = new QDateEdit;
    fromDate->setObjectName(QStringLiteral("baslangicDate"));
    toDate = new QDateEdit;
    toDate->setObjectName(QStringLiteral("bitisDate"));
    for (QDateEdit* date : {fromDate, toDate}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    kindBox = new QComboBox;
    kindBox->setObjectName(QStringLiteral("turBox"));
    for (const auto& [caption, kind] : kKinds) {
        kindBox->addItem(QString::fromUtf8(caption));
    }
    keepDaysBox = new QSpinBox;
    keepDaysBox->setObjectName(QStringLiteral("saklamaBox"));
    // Zero shows the special text instead of "0 gün"; the top of the range is
    // kMaxJournalKeepingDays.
    keepDaysBox->setRange(0, kMaxJournalKeepingDays);
    keepDaysBox->setSuffix(QStringLiteral(" gün"));
    keepDaysBox->setSpecialValueText(QStringLiteral("Bütün çalışma yılı"));
    // Wide enough for the special text, the longest thing the box shows, plus 40 pixels of room.
    keepDaysBox->setMinimumWidth(
        keepDaysBox->fontMetrics().horizontalAdvance(keepDaysBox->specialValueText()) + 40);
    filters->addWidget(makeCaption(QStringLiteral("Başlangıç"), fromDate));
    filters->addWidget(fromDate);
    filters->addWidget(makeCaption(QStringLiteral("Bitiş"), toDate));
    filters->addWidget(toDate);
    filters->addWidget(makeCaption(QStringLiteral("Tür"), kindBox));
    filters->addWidget(kindBox);
    filters->addStretch();
    filters->addWidget(makeCaption(QStringLiteral("Saklama Süresi"), keepDaysBox));
    filters->addWidget(keepDaysBox);
    layout->addLayout(filters);

    entryGrid = makeListGrid(QStringLiteral("gecmisGrid"),
                             QStringLiteral("Silinen / Değişen Hareketler"), 20);
    auto* model = new DatasetModel(entries_, this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The stored time is "yyyy-MM-dd HH:mm:ss" and shows day first in "dd.MM.yyyy HH:mm:ss"; a
    // text that does not parse in that form is shown as it is.
    model->addColumn(QStringLiteral("zaman"), QStringLiteral("Ne Zaman"), [](const QVariant& v) {
        const QDateTime at =
            QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return at.isValid() ? at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : v.toString();
    });
    model->addColumn(QStringLiteral("islem"), QStringLiteral("Ne Oldu"));
    model->addColumn(QStringLiteral("bilgisayar"), QStringLiteral("Bilgisayar"));
    model->addColumn(QStringLiteral("kullanici"), QStringLiteral("Kullanıcı"));
    model->addColumn(movementColumn::day, QStringLiteral("Tarih"));
    model->addColumn(movementColumn::currency, QStringLiteral("PB"));
    model->addColumn(movementColumn::in, QStringLiteral("Giren"), amountText, right);
    model->addColumn(movementColumn::out, QStringLiteral("Çıkan"), amountText, right);
    model->addColumn(
        movementColumn::rate, QStringLiteral("D.Kuru"),
        [](const QVariant& v) { return formatField(v, QStringLiteral("#,##0.0000")); }, right);
    model->addColumn(movementColumn::description, QStringLiteral("Açıklama"));
    model->addColumn(movementColumn::type, QStringLiteral("İşlem Türü"));
    model->addColumn(movementColumn::source, QStringLiteral("Kaynak"));
    // A change marks the cells it touched; the entry shows the values before it.
    model->setCellStyle([](const DatasetRow& row, const QString& field) {
        // "degisen" holds the changed field names joined by commas; a cell is tinted when its
        // column's field is one of them.
        const QStringList changed =
            row.value(QStringLiteral("degisen")).toString().split(QLatin1Char(','));
        return changed.contains(field) ? CellStyle{kChangedCell, {}} : CellStyle{};
    });
    bindTableView(*entryGrid, *model);
    // Widths for the values the columns hold, so a 1366-pixel screen shows every column.
    const int widths[] = {150, 85, 90, 90, 80, 45, 90, 90, 70, 240, 110, 100};
    for (int column = 0; column < model->columnCount(); ++column) {
        entryGrid->setColumnWidth(column, widths[column]);
    }
    layout->addWidget(entryGrid, 1);

    auto* buttons = new QHBoxLayout;
    bringBackButton = makeButton(QStringLiteral("geriAlBut"), QStringLiteral("GERİ AL"));
    closeButton = makeButton(QStringLiteral("kapatBut"), QStringLiteral("KAPAT"));
    buttons->addStretch();
    buttons->addWidget(bringBackButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    setCentralWidget(central);
    resize(1290, 520);

    setTabOrder(fromDate, toDate);
    setTabOrder(toDate, kindBox);
    setTabOrder(kindBox, keepDaysBox);
    setTabOrder(keepDaysBox, entryGrid);
    setTabOrder(entryGrid, bringBackButton);
    setTabOrder(bringBackButton, closeButton);

    // Each date or kind change reads the list again with the new filter.
    connect(fromDate, &QDateEdit::dateChanged, this, [this] { listEntries(); });
    connect(toDate, &QDateEdit::dateChanged, this, [this] { listEntries(); });
    connect(kindBox, &QComboBox::currentIndexChanged, this, [this] { listEntries(); });
    // The keeping time is stored as soon as the box changes, not when the window closes.
    connect(keepDaysBox, &QSpinBox::valueChanged, this,
            [this](int days) { keepDaysChanged(days); });
    connect(bringBackButton, &QPushButton::clicked, this, [this] { bringBackEntry(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    // A hidden window skips the reread; showJournal lists again when it is next opened.
    connect(&ledger_, &Ledger::movementsChanged, this, [this] {
        if (isVisible()) {
            listEntries();
        }
    });
    // Another year's file has its own journal.
    connect(&ledger_, &Ledger::bookSwitched, this, [this] {
        if (isVisible()) {
            showJournal();
        }
    });
}

// Opens the window on the whole journal: from its first day to the later of its last day and
// today. With an empty journal both days are invalid and both boxes show today.
void TgecmisF::showJournal()
{
    guarded([this] {
        QSqlDatabase db = session_.kasaConnection.database();
        const auto [first, last] = journalDays(db);
        const QDate today = QDate::currentDate();
        // Blocked so setting the three boxes neither lists three times nor writes the keeping time
        // back; the single listEntries below does the listing.
        const QSignalBlocker fromBlocker(fromDate);
        const QSignalBlocker toBlocker(toDate);
        const QSignalBlocker keepBlocker(keepDaysBox);
        fromDate->setDate(first.isValid() ? first : today);
        // A last day before today gives today; a last day after today is kept.
        toDate->setDate(last.isValid() && last > today ? last : today);
        keepDaysBox->setValue(journalKeepingDays());
    });
    listEntries();
    show();
    raise();
    activateWindow();
    entryGrid->setFocus();
}

void TgecmisF::listEntries()
{
    guarded([this] {
        // An empty kind box gives index -1, clamped to 0, "Hepsi", which has no kind filter.
        const JournalFilter filter{fromDate->date(), toDate->date(),
                                   kKinds.at(std::max(0, kindBox->currentIndex())).second};
        useStatement(entries_, journalStatement(filter));
    });
}

void TgecmisF::bringBackEntry()
{
    // Nothing to bring back when the list is not open or no row is current.
    if (!entries_.isOpen() || entries_.currentIndex() < 0) {
        return;
    }
    // Only the gid is taken from the list; the entry itself is read afresh from the database.
    const qint64 gid = entries_.value(QStringLiteral("gid")).toLongLong();
    guarded([this, gid] {
        QSqlDatabase db = session_.kasaConnection.database();
        const JournalEntry entry = readJournalEntry(db, gid);
        const QString question = journalQuestion(entry);
        // An empty question means the entry goes back without asking; otherwise only a Yes goes
        // on.
        if (!question.isEmpty() &&
            askBeforeReplacing(kApplicationTitle, question) != Dialogs::Answer::Yes) {
            return;
        }
        ledger_.bringBack(entry);
    });
    // Outside the guarded call, so the list is read again whatever the answer or the outcome.
    listEntries();
}

void TgecmisF::keepDaysChanged(int days)
{
    // Zero means the whole working year, as the box's special text says.
    guarded([days] { setJournalKeepingDays(days); });
}

}  // namespace tamevo

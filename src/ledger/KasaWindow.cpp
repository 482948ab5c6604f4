/*
 * Builds the movement entry window and ties its fields to the ledger's movement entry dataset.
 * startNew and startEdit load a day and currency, have the ledger append or edit a movement, and
 * show the window. Whenever the date, currency or amount texts change, sendEntryValues passes them
 * to the ledger as one EntryValues, with a refusal text when an amount does not parse. SAKLA, and
 * Enter in "Kaynak" with its list closed, go to saveMovement. A hide the program causes cancels
 * the pending movement and clears those values.
 */
#include "ledger/KasaWindow.h"

#include "data/Dialogs.h"
#include "data/MovementColumns.h"
#include "data/Session.h"
#include "ledger/Ledger.h"
#include "lists/ReferenceLists.h"
#include "widgets/FieldBinding.h"
#include "widgets/KeyFilters.h"
#include "widgets/TurkishCompleter.h"
#include "widgets/WindowKit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamevo {

namespace {

// Del in the transaction-type box clears the choice.
class DeleteClearsType : public QObject {
public:
    // The filter is a child of the box, so it is deleted along with the box.
    DeleteClearsType(QComboBox* box, Dataset* table) : QObject(box), box_(box), table_(table) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only a Del key press is handled: the table's value and the box are both cleared, and
        // returning true keeps the key from reaching the box. Every other event passes through.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            guarded([this] { table_->setValue(QStringLiteral("islemturu"), QVariant()); });
            box_->setCurrentIndex(-1);
            return true;
        }
        return false;
    }

private:
    QComboBox* box_;
    Dataset* table_;
};

}  // namespace

TkasaF::TkasaF(Session& session, Ledger& ledger) : session_(session), ledger_(ledger)
{
    setObjectName(QStringLiteral("kasaF"));
    setWindowTitle(QStringLiteral("Norvane Tamevo Programı - Kasa  Hareket İşlemi"));

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("KASA HAREKET İŞLEMİ"));
    title->setAlignment(Qt::AlignCenter);
    setHeadingFont(title, 4);
    layout->addWidget(title);

    datePicker = new QDateEdit(QDate::currentDate());
    datePicker->setObjectName(QStringLiteral("vadesiDate"));
    datePicker->setCalendarPopup(true);
    datePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    currencyBox = new QComboBox;
    currencyBox->setObjectName(QStringLiteral("dovizBox"));
    // These built-in codes stay in the box until setCurrencyEntries replaces them.
    currencyBox->addItems(kBuiltInCurrencies);
    inEdit = new QLineEdit;
    inEdit->setObjectName(QStringLiteral("DBEdit1"));
    outEdit = new QLineEdit;
    outEdit->setObjectName(QStringLiteral("DBEdit2"));
    rateEdit = new QLineEdit;
    rateEdit->setObjectName(QStringLiteral("DBEdit3"));
    descriptionEdit = new QLineEdit;
    descriptionEdit->setObjectName(QStringLiteral("DBEdit4"));
    descriptionEdit->setMaxLength(200);
    typeBox = new QComboBox;
    typeBox->setObjectName(QStringLiteral("DBLookupComboBox1"));
    sourceBox = new QComboBox;
    sourceBox->setObjectName(QStringLiteral("kaynakBox"));
    sourceBox->setEditable(true);
    // The list is the source types' list; a text typed here is stored with the movement but
    // never joins the list.
    sourceBox->setInsertPolicy(QComboBox::NoInsert);
    sourceBox->lineEdit()->setMaxLength(50);
    completeByTurkishLetters(sourceBox);
    for (QLineEdit* amount : {inEdit, outEdit, rateEdit}) {
        amount->setAlignment(Qt::AlignRight);
    }

    // Each caption goes in column 0 and its control in column 1, one row per array entry. The list
    // buttons are placed by fixed row numbers: "İşlem Türü" is entry 6 and "Kaynak" is entry 7,
    // matching (6,2) and (7,2). Reordering the array would put the buttons beside the wrong
    // fields.
    auto* form = new QGridLayout;
    const struct {
        const char* caption;
        QWidget* control;
    } rows[] = {
        {"İşlem Tarihi", datePicker},   {"Para Birimi", currencyBox},
        {"Kasaya Giren Tutar", inEdit}, {"Kasadan Çıkan Tutar", outEdit},
        {"Döviz Kuru", rateEdit},       {"Açıklama", descriptionEdit},
        {"İşlem Türü", typeBox},        {"Kaynak", sourceBox},
    };
    int row = 0;
    for (const auto& r : rows) {
        // The captions contain Turkish letters in plain char literals, so they are read as UTF-8.
        auto* caption = new QLabel(QString::fromUtf8(r.caption));
        // The buddy lets a caption's shortcut move focus to its control.
        caption->setBuddy(r.control);
        form->addWidget(caption, row, 0);
        form->addWidget(r.control, row, 1);
        ++row;
    }
    typesButton =
        makeButton(QStringLiteral("islemTuruGirisi"), QStringLiteral("İşlem Türü Girişi"));
    sourcesButton =
        makeButton(QStringLiteral("kaynakSekliGirisi"), QStringLiteral("Kaynak Şekli Girişi"));
    form->addWidget(typesButton, 6, 2);
    form->addWidget(sourcesButton, 7, 2);
    layout->addLayout(form);

    saveButton = makeButton(QStringLiteral("BitBtn1"), QStringLiteral("SAKLA"));
    cancelButton = makeButton(QStringLiteral("JvXPButton2"), QStringLiteral("VAZGEÇ"));
    newMovementButton = makeButton(QStringLiteral("JvXPButton1"), QStringLiteral("YENİ HAREKET"));
    closeButton = makeButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"));
    helpButton = makeHelpButton(QStringLiteral("helpButton"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(saveButton), static_cast<QWidget*>(cancelButton),
                       static_cast<QWidget*>(newMovementButton), static_cast<QWidget*>(closeButton),
                       static_cast<QWidget*>(helpButton)}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // Tab follows the eye: the fields top to bottom, then the buttons below them, then the
    // list buttons beside the type and the source. Enter moves from field to field as Tab
    // does and stores the movement from the last one, "Kaynak".
    const QList<QWidget*> order{
        datePicker,        currencyBox, inEdit,     outEdit,     rateEdit,
        descriptionEdit,   typeBox,     sourceBox,  saveButton,  cancelButton,
        newMovementButton, closeButton, helpButton, typesButton, sourcesButton};
    // Each widget is chained to the next: 15 widgets give 14 setTabOrder calls.
    for (int i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
    // "Kaynak" is left out on purpose, because its Enter saves the movement through eventFilter
    // instead of moving on.
    for (QWidget* w : {static_cast<QWidget*>(datePicker), static_cast<QWidget*>(currencyBox),
                       static_cast<QWidget*>(inEdit), static_cast<QWidget*>(outEdit),
                       static_cast<QWidget*>(rateEdit), static_cast<QWidget*>(descriptionEdit),
                       static_cast<QWidget*>(typeBox)}) {
        makeEnterMoveOn(w);
    }
    sourceBox->installEventFilter(this);

    Dataset* table = &ledger_.movementEntry();
    bindLineEdit(inEdit, table, movementColumn::in, FieldKind::Amount);
    bindLineEdit(outEdit, table, movementColumn::out, FieldKind::Amount);
    bindLineEdit(rateEdit, table, movementColumn::rate, FieldKind::Rate);
    bindLineEdit(descriptionEdit, table, movementColumn::description);
    bindComboBox(typeBox, table, QStringLiteral("islemturu"));
    bindComboBox(sourceBox, table, movementColumn::source);
    // The filter is parented to typeBox, so the box owns it.
    typeBox->installEventFilter(new DeleteClearsType(typeBox, table));

    // A changed movement left pending is stored with this window's date and currency, which
    // the ledger is told of whenever they or the amounts' texts change.
    connect(datePicker, &QDateEdit::dateChanged, this, [this] { sendEntryValues(); });
    connect(currencyBox, &QComboBox::currentTextChanged, this, [this] { sendEntryValues(); });
    for (QLineEdit* amount : {inEdit, outEdit, rateEdit}) {
        connect(amount, &QLineEdit::textChanged, this, [this] { sendEntryValues(); });
    }

    connect(saveButton, &QPushButton::clicked, this, [this] { saveMovement(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelChanges(); });
    connect(newMovementButton, &QPushButton::clicked, this, [this] { startAnotherMovement(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { hide(); });
    connect(typesButton, &QPushButton::clicked, this, &TkasaF::typesRequested);
    connect(sourcesButton, &QPushButton::clicked, this, &TkasaF::sourcesRequested);
    connect(helpButton, &QToolButton::clicked, this, &TkasaF::helpRequested);
    // The type names as the table holds them now (it may have been opened before this window
    // was built), then as it changes.
    session_.kasanedenTable.onAnyChange(this, [this] { refreshTypeNames(); });
    refreshTypeNames();
}

// Rebuilds the type box from the "kasanedenine" column of every kasanedenTable row. The current
// movement's type is then selected again by its text. If that text is not in the list, findText
// gives -1 and the box shows no choice.
void TkasaF::refreshTypeNames()
{
    Dataset& types = session_.kasanedenTable;
    const QString current = ledger_.currentMovementValue(movementColumn::type).toString();
    typeBox->clear();
    for (int row = 0; row < types.recordCount(); ++row) {
        typeBox->addItem(types.valueAt(row, QStringLiteral("kasanedenine")).toString());
    }
    typeBox->setCurrentIndex(typeBox->findText(current));
}

// An empty list leaves the box with no selection (-1) instead of index 0.
void TkasaF::setCurrencyEntries(const QStringList& codes)
{
    currencyBox->clear();
    currencyBox->addItems(codes);
    currencyBox->setCurrentIndex(codes.isEmpty() ? -1 : 0);
}

// A code that is not in the box gives -1, which clears the selection.
void TkasaF::setCurrencyText(const QString& code)
{
    currencyBox->setCurrentIndex(currencyBox->findText(code));
}

// clear() would also wipe the edit text, so the typed source is saved first and put back after the
// new names are loaded.
void TkasaF::setSourceNames(const QStringList& names)
{
    const QString text = sourceBox->currentText();
    sourceBox->clear();
    sourceBox->addItems(names);
    sourceBox->setEditText(text);
}

// An empty currency keeps the box's current choice. If the box still has nothing selected, it
// falls back to its first entry so the new movement always gets a currency. The window's values
// are sent only after appendMovement, so the new movement receives them.
void TkasaF::startNew(const QDate& day, const QString& currency)
{
    afterSave_ = AfterSave::StayOpen;
    guarded([&] {
        datePicker->setDate(day);
        if (!currency.isEmpty()) {
            setCurrencyText(currency);
        }
        if (currencyBox->currentIndex() < 0) {
            currencyBox->setCurrentIndex(0);
        }
        ledger_.appendMovement();
        sendEntryValues();
        showWindow();
    });
}

void TkasaF::startEdit(AfterSave afterSave)
{
    guarded([this, afterSave] {
        // An id of 0 or less means there is no stored movement to edit. In that case nothing
        // changes, afterSave_ included.
        if (ledger_.currentMovementId() <= 0) {
            return;
        }
        afterSave_ = afterSave;
        // Setting the date and currency fires their change signals, which already call
        // sendEntryValues. The call after editCurrentMovement sends the values again once editing
        // has begun.
        datePicker->setDate(ledger_.currentMovementValue(movementColumn::day).toDate());
        setCurrencyText(ledger_.currentMovementValue(movementColumn::currency).toString());
        ledger_.editCurrentMovement();
        sendEntryValues();
        showWindow();
    });
}

void TkasaF::sendEntryValues()
{
    ledger_.setEntryValues(entryValues());
}

// Only the first refusal found is kept. Once one amount is refused, the later amounts are not
// checked. For example, if both "Kasaya Giren Tutar" and "Döviz Kuru" hold bad text, only the
// first is reported.
EntryValues TkasaF::entryValues() const
{
    EntryValues entry{datePicker->date(), currencyBox->currentText(), {}};
    const struct {
        const QLineEdit* edit;
        FieldKind kind;
        const char* caption;
    } amounts[] = {
        {inEdit, FieldKind::Amount, "Kasaya Giren Tutar"},
        {outEdit, FieldKind::Amount, "Kasadan Çıkan Tutar"},
        {rateEdit, FieldKind::Rate, "Döviz Kuru"},
    };
    for (const auto& a : amounts) {
        if (entry.refusal.isEmpty()) {
            entry.refusal = amountRefusal(a.edit, a.kind, QString::fromUtf8(a.caption));
        }
    }
    return entry;
}

void TkasaF::showWindow()
{
    show();
    raise();
    activateWindow();
    // Each movement starts at the first field, its day selected so typing replaces it.
    datePicker->setFocus(Qt::TabFocusReason);
    datePicker->setSelectedSection(QDateTimeEdit::DaySection);
}

bool TkasaF::eventFilter(QObject* watched, QEvent* event)
{
    // While the source list's popup is open, Enter is left to the popup so it can pick an entry.
    // Only with the popup closed does Enter save, and returning true consumes the key.
    if (watched == sourceBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !sourceBox->view()->isVisible()) {
            saveMovement();
            return true;
        }
    }
    // Every other event goes to the base QWidget handling.
    return QWidget::eventFilter(watched, event);
}

void TkasaF::saveMovement()
{
    // If guarded fails, result keeps its initial value, and any result other than Saved ends here
    // with no message.
    Ledger::SaveResult result = Ledger::SaveResult::NothingPending;
    if (!guarded([&] { result = ledger_.saveMovement(entryValues()); })) {
        return;
    }
    if (result != Ledger::SaveResult::Saved) {
        return;
    }
    showMessage(kSavedMessage);
    if (afterSave_ == AfterSave::ReturnToBrowser) {
        // afterSave_ is reset before hiding, so the next save stays open unless startEdit asks
        // otherwise. hide() is not spontaneous, so it reaches hideEvent's cancel branch.
        afterSave_ = AfterSave::StayOpen;
        hide();
        emit savedForBrowser();
    }
}

void TkasaF::cancelChanges()
{
    guarded([this] {
        ledger_.cancelPendingMovement();
        // With no movements left, the date and currency keep whatever they showed.
        if (ledger_.movements().recordCount() > 0) {
            datePicker->setDate(ledger_.currentMovementValue(movementColumn::day).toDate());
            setCurrencyText(ledger_.currentMovementValue(movementColumn::currency).toString());
        }
    });
}

// Unlike startNew, this keeps the shown date, afterSave_ and the open window. Only an unset
// currency falls back to the first entry.
void TkasaF::startAnotherMovement()
{
    guarded([this] {
        if (currencyBox->currentIndex() < 0) {
            currencyBox->setCurrentIndex(0);
        }
        ledger_.appendMovement();
        sendEntryValues();
    });
}

void TkasaF::showEvent(QShowEvent* event)
{
    // Type names are reloaded on every show, in addition to the table's change notice.
    refreshTypeNames();
    QWidget::showEvent(event);
}

void TkasaF::hideEvent(QHideEvent* event)
{
    // The program's own hiding (KAPAT, VAZGEÇ's window closed, the window closed) drops the
    // pending movement, changed or not; a minimize, which the platform sends, keeps it.
    if (!event->spontaneous()) {
        ledger_.cancelPendingMovement();
        // Empty entry values are also sent, so the ledger no longer holds this window's date,
        // currency or amounts.
        ledger_.setEntryValues({});
    }
    QWidget::hideEvent(event);
}

}  // namespace tamevo

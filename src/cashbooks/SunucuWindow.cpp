/*
 * A settings window for the connection to the database server. It builds five labelled boxes
 * (service, address, port, database, user), each with a muted hint beneath it, then a password
 * note and three buttons. Every time the window is shown, the boxes are filled again from the
 * program settings file. "Bağlantıyı Dene" reads the boxes into ServerSettings and tries a
 * connection. KAYDET writes the boxes to the file, but asks first when they are empty or when the
 * server cannot be reached. Each button's work runs inside guarded().
 */
#include "cashbooks/SunucuWindow.h"

#include "data/Dialogs.h"
#include "data/JournalUpkeep.h"
#include "widgets/KeyFilters.h"
#include "widgets/WindowKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamevo {

namespace {

const QString kTitle = QStringLiteral("Norvane Tamevo Programı - Sunucu Ayarları");

}  // namespace

TsunucuF::TsunucuF()
{
    setObjectName(QStringLiteral("sunucuF"));
    setWindowTitle(kTitle);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Each box with what it is, in plain words, and an example in the empty box.
    const struct {
        // The loop creates each box and stores it through this pointer, so serviceEdit, portEdit
        // and the others only exist after the loop, and the lines after it depend on that.
        QLineEdit** edit;
        const char* objectName;
        const char* caption;
        const char* example;
        const char* meaning;
    } fields[] = {
        {&serviceEdit, "servisEdit", "Servis", "kasa",
         "İsteğe bağlı: ~/.pg_service.conf dosyasındaki bir servisin adı. Yazılırsa bağlantının "
         "bilgileri o servisten okunur ve aşağıdaki kutular boş kalabilir."},
        {&hostEdit, "adresEdit", "Adres", "sunucu.local",
         "Kasaların tutulduğu PostgreSQL sunucusunun bilgisayar adı ya da IP adresi (örnek: "
         "sunucu.local ya da 192.168.1.10)."},
        {&portEdit, "portEdit", "Port", "5432",
         "Sunucunun dinlediği port numarası; boş bırakılırsa 5432."},
        {&databaseEdit, "veritabaniEdit", "Veritabanı", "tamevo",
         "Sunucuda kasalar için açılmış veritabanının adı (örnek: tamevo)."},
        {&userEdit, "kullaniciEdit", "Kullanıcı", "kasa",
         "Sunucudaki kullanıcı adı (örnek: kasa); parolası bu bilgisayarın ~/.pgpass "
         "dosyasında durur."},
    };
    // Each field takes two grid rows: its caption and box, then its hint under the box in column
    // 1. For example, the third field (port) uses rows 4 and 5.
    int row = 0;
    for (const auto& f : fields) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(f.objectName));
        edit->setAccessibleName(QString::fromUtf8(f.caption));
        edit->setPlaceholderText(QString::fromUtf8(f.example));
        // A name of the server is at most 63 bytes; an address may be longer.
        edit->setMaxLength(255);
        makeEnterMoveOn(edit);
        auto* meaning = new QLabel(QString::fromUtf8(f.meaning));
        meaning->setWordWrap(true);
        meaning->setEnabled(false);  // drawn in the muted colour of a hint
        // The hint's text also becomes the box's accessible description, so a screen reader gives
        // the same explanation as the muted label.
        edit->setAccessibleDescription(meaning->text());
        grid->addWidget(makeCaption(QString::fromUtf8(f.caption), edit), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(meaning, row + 1, 1);
        *f.edit = edit;
        row += 2;
    }
    // This narrows the 255-character limit set in the loop: five characters are enough for the
    // highest port number, 65535.
    portEdit->setMaxLength(5);
    acceptDigitsOnly(portEdit);
    layout->addLayout(grid);

    passwordNote = new QLabel(kServerPasswordNote);
    passwordNote->setObjectName(QStringLiteral("parolaLabel"));
    passwordNote->setWordWrap(true);
    layout->addWidget(passwordNote);

    tryButton = makeButton(QStringLiteral("denemeBut"), QStringLiteral("Bağlantıyı Dene"));
    saveButton = makeButton(QStringLiteral("kaydetBut"), QStringLiteral("KAYDET"));
    closeButton = makeButton(QStringLiteral("kapatBut"), QStringLiteral("KAPAT"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tryButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    connect(tryButton, &QPushButton::clicked, this, [this] { tryConnection(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveSettings(); });
    // KAPAT only hides the window, so the object lives on, and the next showing reloads the saved
    // settings through showEvent.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);
    // The width is fixed at 560, and the height is whatever the layout asks for with its hints and
    // wrapped text.
    resize(560, sizeHint().height());
}

void TsunucuF::showEvent(QShowEvent* event)
{
    // The saved settings are loaded before the base class shows the window, so text typed but not
    // saved during an earlier showing is replaced by what the file holds.
    showSavedSettings();
    QWidget::showEvent(event);
}

void TsunucuF::showSavedSettings()
{
    guarded([this] {
        const ServerSettings saved = readServerSettings(programSettingsFile());
        serviceEdit->setText(saved.service);
        hostEdit->setText(saved.host);
        // A port of zero or less is shown as an empty box, so the "5432" example appears in it.
        portEdit->setText(saved.port > 0 ? QString::number(saved.port) : QString());
        databaseEdit->setText(saved.database);
        userEdit->setText(saved.user);
    });
}

ServerSettings TsunucuF::shownSettings() const
{
    return typedServerSettings(serviceEdit->text(), hostEdit->text(), portEdit->text(),
                               databaseEdit->text(), userEdit->text());
}

void TsunucuF::tryConnection()
{
    guarded([this] {
        const ServerSettings settings = shownSettings();
        // Trying a connection with settings that do not count as set is refused with
        // kServerNameMissing before any connection is attempted.
        if (!settings.isSet()) {
            throw ValidationError(kServerNameMissing);
        }
        tryServerConnection(settings);
        showMessage(kServerConnected);
    });
}

void TsunucuF::saveSettings()
{
    guarded([this] {
        const ServerSettings settings = shownSettings();
        if (!settings.isSet()) {
            // Empty boxes mean the saved settings are being cleared: after Yes, the empty settings
            // are written, replacing the saved ones.
            if (askBeforeReplacing(kTitle, kServerSettingsClearQuestion) != Dialogs::Answer::Yes) {
                return;
            }
            writeServerSettings(programSettingsFile(), settings);
            showMessage(kServerSettingsCleared);
            return;
        }
        // Settings that do not reach the server are saved only when the user says so: the
        // server may be down for now, or set up later.
        try {
            // When the connection fails, the user sees the error's text followed by
            // kServerSaveAnyway. Only a Yes lets the save go ahead.
            tryServerConnection(settings);
        } catch (const Error& unreachable) {
            if (askBeforeReplacing(
                    kTitle, unreachable.text() + QStringLiteral("\n\n") + kServerSaveAnyway,
                    Dialogs::Buttons::YesNo, Dialogs::Icon::Warning) != Dialogs::Answer::Yes) {
                return;
            }
        }
        // Reached after a successful try, or after Yes to saving settings that did not connect.
        writeServerSettings(programSettingsFile(), settings);
        showMessage(kServerSettingsSaved);
    });
}

}  // namespace tamevo

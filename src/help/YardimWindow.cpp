/*
 * Builds the help window: a topic box, the manual and close buttons, a read-only text box and four
 * status panels. A topic is chosen either by activating an item in the box, handled by
 * ComboBox1Change, or from outside through showTopic. Both read the topic's file from
 * programFilesFolder() through loadTopic. The manual button only emits manualRequested; showing
 * the manual is left to whatever is connected to it.
 */
#include "help/YardimWindow.h"

#include "data/ProgramVersion.h"
#include "data/ProgramFolder.h"
#include "widgets/WindowKit.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tamevo {

namespace {

const QString kEntryTopicFile = QStringLiteral("ygiris");
const QString kLedgerTopicFile = QStringLiteral("ykasa");

}  // namespace

TyardimF::TyardimF()
{
    setObjectName(QStringLiteral("yardimF"));
    setWindowTitle(QStringLiteral("Norvane Tamevo Programı Yardım"));
    resize(640, 520);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    topicBox = new QComboBox;
    topicBox->setObjectName(QStringLiteral("ComboBox1"));
    // Because the box is editable, pressing Enter on typed text can add it as a further item. Its
    // index is then past 1, so ComboBox1Change loads nothing for it.
    topicBox->setEditable(true);
    topicBox->addItems({QStringLiteral("Giriş ve Yedekleme İşlemleri Kullanımı"),
                        QStringLiteral("Kasa İşlemlerinin Kullanımı")});
    topicBox->setCurrentIndex(0);
    top->addWidget(makeCaption(QStringLiteral("Yardım Alınacak Konuyu Seçin"), topicBox));
    top->addWidget(topicBox, 1);
    // The manual is at hand wherever help is asked for, the ledger included, where the entry
    // screen with its own button is hidden.
    manualButton = makeButton(QStringLiteral("kilavuzButton"), QStringLiteral("KULLANIM KILAVUZU"));
    top->addWidget(manualButton);
    closeButton = makeButton(QStringLiteral("JvXPButton10"), QStringLiteral("KAPAT"));
    top->addWidget(closeButton);
    layout->addLayout(top);

    topicText = new QTextEdit;
    topicText->setObjectName(QStringLiteral("RichEdit1"));
    topicText->setReadOnly(true);
    topicText->setAccessibleName(QStringLiteral("Yardım Metni"));
    topicText->setTabChangesFocus(false);
    layout->addWidget(topicText, 1);

    auto* status = new QHBoxLayout;
    // This makes four empty panels named StatusPanel1 to StatusPanel4, since each name uses the
    // size before the append. The size check gives stretch 1 only to the fourth panel, so it takes
    // up the spare width.
    for (const QString& text : {QString(), QString(), QString(), QString()}) {
        auto* panel = new QLabel(text);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(statusPanels_.size() + 1));
        statusPanels_ << panel;
        status->addWidget(panel, statusPanels_.size() == 4 ? 1 : 0);
    }
    layout->addLayout(status);

    connect(topicBox, &QComboBox::activated, this, [this](int index) { ComboBox1Change(index); });
    connect(manualButton, &QPushButton::clicked, this, &TyardimF::manualRequested);
    connect(closeButton, &QPushButton::clicked, this, [this] { hide(); });
}

void TyardimF::loadTopic(const QString& fileName)
{
    QFile file(programFilesFolder() + fileName);
    // A file that cannot be opened returns quietly, and the previous topic's text stays in the
    // box.
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // The topics are rich text (HTML); a plain text file shows as it stands.
    const QString text = QString::fromUtf8(file.readAll());
    if (Qt::mightBeRichText(text)) {
        topicText->setHtml(text);
    } else {
        topicText->setPlainText(text);
    }
}

void TyardimF::ComboBox1Change(int index)
{
    // Typed text that names no topic loads nothing.
    if (index == 0) {
        loadTopic(kEntryTopicFile);
    } else if (index == 1) {
        loadTopic(kLedgerTopicFile);
    }
}

void TyardimF::showTopic(HelpTopic topic)
{
    // The window comes up even when the topic file is missing, showing whatever text it had.
    show();
    raise();
    // The entry topic leaves the status panels untouched. Only the ledger topic fills panels 1 and
    // 2, and their text stays there for later entry showings.
    if (topic == HelpTopic::Entry) {
        loadTopic(kEntryTopicFile);
        return;
    }
    loadTopic(kLedgerTopicFile);
    statusPanels_[1]->setText(QStringLiteral("Norvane Yazılım"));
    statusPanels_[2]->setText(versionPanelText());
}

QString TyardimF::statusPanelText(int panel) const
{
    // QList::value gives nullptr for an index out of range, so a bad panel number returns an empty
    // string instead of indexing past the list.
    return statusPanels_.value(panel) != nullptr ? statusPanels_[panel]->text() : QString();
}

}  // namespace tamevo

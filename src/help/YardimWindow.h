#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace tamevo {

// The help window's two topics: the entry screen's ("Giriş ve Yedekleme İşlemleri Kullanımı",
// the file "ygiris": entering a cash book, the registry and its backups, the lists, the
// passwords, the update) and the ledger's ("Kasa İşlemlerinin Kullanımı", "ykasa").
enum class HelpTopic { Entry, Ledger };

// The help window: one of two help topics, read from the text files "ygiris" and "ykasa" of
// the program folder, and the way to the user manual.
class TyardimF : public QWidget {
    Q_OBJECT
public:
    TyardimF();

    // Shows the window with a topic; the ledger's also puts the version into the status bar.
    // The topic list keeps its choice.
    void showTopic(HelpTopic topic);
    QString statusPanelText(int panel) const;

signals:
    // "KULLANIM KILAVUZU".
    void manualRequested();

private:
    // Loads a topic file into the text box; a missing file leaves the box as it was.
    void loadTopic(const QString& fileName);
    void ComboBox1Change(int index);

    QList<QLabel*> statusPanels_;
    QComboBox* topicBox = nullptr;        // the topics
    QTextEdit* topicText = nullptr;       // the topic's text
    QPushButton* manualButton = nullptr;  // "KULLANIM KILAVUZU"
    QPushButton* closeButton = nullptr;   // "KAPAT"
};

}  // namespace tamevo

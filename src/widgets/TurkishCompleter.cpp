#include "widgets/TurkishCompleter.h"

#include "data/TurkishText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace tamevo {

namespace {

class TurkishCompletion : public QObject {
public:
    explicit TurkishCompletion(QComboBox* box) : QObject(box), box_(box)
    {
        // Qt's own completion pairs the letters as English does (i with I) and keeps the
        // typed letters beside the entry's rest, so the box would show a name the list does
        // not hold.
        box->setCompleter(nullptr);
        // The box has the keyboard and hands the keys to its edit.
        box->installEventFilter(this);
        // Connected after the box's own signal of a change (editTextChanged, which a field
        // binding stores), so the completed text is the one stored last.
        connect(box->lineEdit(), &QLineEdit::textChanged, this, &TurkishCompletion::complete);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the change a typed letter makes completes: never one the program makes (the
        // box showing another movement's source), even after a key that changed nothing.
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            typing_ = !text.isEmpty() && text.at(0).isPrint();
        } else if (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut) {
            typing_ = false;
        }
        return false;
    }

private:
    void complete(const QString& text)
    {
        QLineEdit* edit = box_->lineEdit();
        if (!std::exchange(typing_, false) || edit->cursorPosition() != text.size()) {
            return;
        }
        // The user's own letters: those a completion wrote as the entry writes them count as
        // typed.
        QString own = text;
        const auto [shown, ownLetters] = std::exchange(shownForTyped_, {});
        if (!shown.isEmpty() && text.startsWith(shown)) {
            own = ownLetters + text.mid(shown.size());
        }
        const QString typed = turkishUpper(text);
        for (int i = 0; i < box_->count(); ++i) {
            const QString entry = box_->itemText(i);
            if (entry.size() > text.size() && turkishUpper(entry.left(text.size())) == typed) {
                shownForTyped_ = {entry.left(text.size()), own};
                replaceBeginning(int(text.size()), entry);
                edit->setSelection(int(entry.size()), int(text.size() - entry.size()));
                return;
            }
        }
        // No entry begins so: the box shows the letters as the user typed them.
        if (own != text) {
            replaceBeginning(int(text.size()), own);
        }
    }

    // Puts `text` in place of the first `length` characters, as typed letters are put in, so
    // the edit counts as changed; the cursor ends after it.
    void replaceBeginning(int length, const QString& text)
    {
        QLineEdit* edit = box_->lineEdit();
        edit->setSelection(0, length);
        edit->insert(text);
    }

    QComboBox* box_;
    bool typing_ = false;  // the key being handled puts in a letter
    // The beginning of the completed entry in the box, and the letters the user typed for it.
    std::pair<QString, QString> shownForTyped_;
};

}  // namespace

void completeByTurkishLetters(QComboBox* box)
{
    new TurkishCompletion(box);
}

}  // namespace tamevo

#include "data/Dialogs.h"

#include <cstdio>

namespace tamevo {

namespace {

// Before the program installs its dialogs (and in command-line tools) messages go to the
// error stream and every question is declined.
class StreamDialogs : public Dialogs {
public:
    void message(const QString& title, const QString& text, Icon) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    Answer question(const QString& title, const QString& text, Buttons, Icon icon, Answer) override
    {
        message(title, text, icon);
        return Answer::No;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    bool openWithDefaultProgram(const QString&) override { return false; }
};

StreamDialogs& fallback()
{
    static StreamDialogs dialogs;
    return dialogs;
}

// What dialogs() gives: the installed dialogs, counted while one is open (aDialogIsOpen).
class CountedDialogs : public Dialogs {
public:
    void message(const QString& title, const QString& text, Icon icon) override
    {
        const Open open(opened_);
        installed_->message(title, text, icon);
    }
    Answer question(const QString& title, const QString& text, Buttons buttons, Icon icon,
                    Answer defaultAnswer) override
    {
        const Open open(opened_);
        return installed_->question(title, text, buttons, icon, defaultAnswer);
    }
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override
    {
        const Open open(opened_);
        return installed_->openFileName(title, folder, filter);
    }
    QString saveFileName(const QString& title, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override
    {
        const Open open(opened_);
        return installed_->saveFileName(title, folder, filter, defaultSuffix);
    }
    QString existingFolder(const QString& title, const QString& folder) override
    {
        const Open open(opened_);
        return installed_->existingFolder(title, folder);
    }
    // Not a dialog the user answers: the desktop's program opens beside this one.
    bool openWithDefaultProgram(const QString& pathOrUrl) override
    {
        return installed_->openWithDefaultProgram(pathOrUrl);
    }
    // The progress of a command the user started: the command itself holds the program.
    std::unique_ptr<Progress> startProgress(const QString& title, bool cancellable) override
    {
        return installed_->startProgress(title, cancellable);
    }

    void install(Dialogs* dialogs) { installed_ = dialogs != nullptr ? dialogs : &fallback(); }
    bool isOpen() const { return opened_ > 0; }

private:
    // One dialog open for as long as it lives; a dialog may ask another (a message inside
    // a file dialog's check, say), so they are counted.
    class Open {
    public:
        explicit Open(int& opened) : opened_(opened) { ++opened_; }
        ~Open() { --opened_; }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;

    private:
        int& opened_;
    };

    Dialogs* installed_ = &fallback();
    int opened_ = 0;
};

CountedDialogs& counted()
{
    static CountedDialogs dialogs;
    return dialogs;
}

}  // namespace

Dialogs& dialogs()
{
    return counted();
}

void installDialogs(Dialogs* dialogs)
{
    counted().install(dialogs);
}

bool aDialogIsOpen()
{
    return counted().isOpen();
}

std::unique_ptr<Progress> Dialogs::startProgress(const QString&, bool)
{
    return std::make_unique<NoProgress>();
}

Dialogs::Answer askBeforeReplacing(const QString& title, const QString& text,
                                   Dialogs::Buttons buttons, Dialogs::Icon icon)
{
    return dialogs().question(title, text, buttons, icon, Dialogs::Answer::No);
}

void showMessage(const QString& text)
{
    dialogs().message(kApplicationTitle, text, Dialogs::Icon::None);
}

void showError(const QString& text)
{
    dialogs().message(kApplicationTitle, text, Dialogs::Icon::Error);
}

}  // namespace tamevo

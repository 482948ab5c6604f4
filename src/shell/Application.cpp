/*
 * Catches every exception that escapes an event handler in notify(). A ValidationError is shown as
 * a message and any other error in an error dialog; the event then counts as handled. The
 * constructor calls keepCNumbers once QApplication exists.
 */
#include "shell/Application.h"

#include "data/CNumbers.h"
#include "data/Dialogs.h"
#include "data/Errors.h"

#include <exception>

namespace tamevo {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    keepCNumbers();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ValidationError& error) {
        showMessage(error.text());
    } catch (const Error& error) {
        showError(error.text());
    } catch (const std::exception& error) {
        showError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showError(QStringLiteral("Beklenmeyen bir hata oluştu; işlem yarıda kaldı."));
    }
    // The event ended here, with its error shown.
    return true;
}

}  // namespace tamevo

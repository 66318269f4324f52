/*
 * Keeps exceptions inside the event loop: every event the application delivers runs through
 * runGuarded. It reports what it catches through the installed handler or a plain message box, and
 * tells the caller whether the work finished.
 */
#include "designer/application.h"

#include "designer/messages.h"
#include "text/exceptions.h"

#include <exception>

namespace vrl {

namespace {

void report(const QString &message)
{
    // A failing error handler must not take the program down with it.
    try {
        if (ApplicationExceptionHandler)
            ApplicationExceptionHandler(message);
        else
            messageBox(nullptr, QStringLiteral("Vorlane VRL"), message, QMessageBox::Ok, QMessageBox::Critical);
    } catch (...) {
    }
}

} // namespace

bool runGuarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        report(e.message());
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    // Reached only after a catch. EAbort is tried first, so it ends the work without any message.
    return false;
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    // If the handler throws, the event reports false, as if no one handled it.
    runGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace vrl

/*
 * Runs designer work so that no exception leaves it. runGuarded catches everything, drops EAbort
 * silently and reports the rest through report, which uses the installed handler or else a
 * critical message box. runUserInput runs its work inside runGuarded and turns the four
 * input-refusal exceptions into a warning from showRefusal, so only other failures reach the
 * handler.
 */
#include "designer/guarded.h"

#include "designer/messages.h"
#include "designer/published.h"
#include "platform/pe/bytes.h"
#include "platform/pictures.h"
#include "text/exceptions.h"

#include <exception>

namespace vrl {

namespace {

void report(const QString &message)
{
    // A failing error handler must not take the program down with it.
    try {
        // An empty std::function tests false, so a message box is shown until the main window sets
        // the handler.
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
        // The standard exception's what() text is read as local 8-bit text.
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    // This is reached for every caught exception, EAbort included, so an aborted run also returns
    // false.
    return false;
}

bool runUserInput(QWidget *parent, const std::function<void()> &work)
{
    bool done = false;
    // done stays false when a refusal was caught; runGuarded then returns true but runUserInput
    // still returns false, and no error dialog is shown.
    const bool guarded = runGuarded([&] {
        try {
            work();
            done = true;
        } catch (const EInvalidGraphic &e) {
            showRefusal(parent, e.message());
        } catch (const EInvalidIcon &e) {
            showRefusal(parent, e.message());
        } catch (const EComponentError &e) {
            showRefusal(parent, e.message());
        } catch (const EPropertyConvertError &e) {
            showRefusal(parent, e.message());
        }
    });
    return guarded && done;
}

void showRefusal(QWidget *parent, const QString &message)
{
    messageBox(parent, QStringLiteral("Vorlane VRL"), message, QMessageBox::Ok, QMessageBox::Warning);
}

} // namespace vrl

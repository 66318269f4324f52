#pragma once
// Forms of design objects under a widget host whose dialogs are recorded, and a script
// component whose engine the host's events run on.
#include "script/tvlnscript.h"
#include "scriptqt/qtscripthost.h"
#include "waits.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace vrl::script::test {

using vrl::test::runEventsFor;
using vrl::test::waitUntil;

// The widget host with messages, errors and modal forms recorded instead of shown. With
// `answerModal` set, a modal form is shown and answered by it (as a user would, before the
// script goes on); otherwise it returns at once.
class RecordingQtHost : public QtScriptHost {
public:
    QStringList messages;
    QStringList errors;
    QStringList modal;
    std::function<void(QWidget &form)> answerModal;

    ErrorChoice askScriptError(const QString &text) override;
    ErrorChoice scriptError(ScriptHost &host, const QString &lineText, const QString &message, int lineIndex) override;
    void showMessage(const QString &text) override { messages << text; }
    void messageDialog(const QString &text, MessageKind) override { messages << text; }
    void runModal(QWidget *form) override
    {
        modal << form->objectName();
        if (answerModal) {
            form->show();
            answerModal(*form);
        }
    }
};

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    ControlsTest();
    ~ControlsTest() override;

    VLNControls &controls() { return host.controls(); }
    // A shown form of the host.
    QWidget *form(const QString &name, QSize size = QSize(400, 300));
    // A design object of that class on the form.
    QWidget *object(QWidget *form, const QString &className, const QString &name, QRect bounds = QRect(10, 10, 120, 30));
    template <typename T>
    T *object(QWidget *form, const QString &className, const QString &name, QRect bounds = QRect(10, 10, 120, 30))
    {
        return qobject_cast<T *>(object(form, className, name, bounds));
    }
    // Compiles and runs a script with errors recorded.
    void run(const QString &source);
    // The text value of an expression in the engine's current scope.
    QString value(const QString &expression);
    // The reference text of a control.
    QString reference(QObject *control);

    RecordingQtHost host;
    TVLNScript script{&host};
    std::vector<QPointer<QWidget>> forms;   // deleted with the test unless a script freed them
};

} // namespace vrl::script::test

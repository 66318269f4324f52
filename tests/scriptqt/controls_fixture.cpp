/*
 * Fixture for the widget-host script tests: one QApplication serves the whole process, and each
 * fixture installs an executor on its script component's engine and turns error display on. Errors
 * then reach the recording host, which logs them and answers Ignore so the script goes on. Forms
 * are registered with the host, shown and held by QPointer; run() compiles and runs source, while
 * value() and reference() read back from the same engine.
 */
#include "controls_fixture.h"

#include "objects/objectregistry.h"
#include "script/engine.h"
#include "script/executor.h"
#include "script/values.h"
#include "text/strings.h"

#include <QApplication>

namespace vrl::script::test {

ErrorChoice RecordingQtHost::askScriptError(const QString &text)
{
    errors << text;
    return ErrorChoice::Ignore;
}

ErrorChoice RecordingQtHost::scriptError(ScriptHost &, const QString &, const QString &message, int)
{
    errors << message;
    return ErrorChoice::Ignore;
}

void ControlsTest::SetUpTestSuite()
{
    if (!QApplication::instance()) {
        // QApplication keeps argc and argv by reference, so they are static and outlive this call;
        // later suites find the instance and reuse it.
        static int argc = 1;
        static char name[] = "scriptqt_tests";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

ControlsTest::ControlsTest()
{
    installExecutor(script.engine());
    script.setShowError(true);
}

ControlsTest::~ControlsTest()
{
    // Deferred deletions posted by scripts are carried out first, so a form a script freed leaves
    // a null QPointer and is not deleted a second time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget> &f : forms)
        delete f.data();
}

QWidget *ControlsTest::form(const QString &name, QSize size)
{
    auto *f = new QWidget;
    f->setObjectName(name);
    f->resize(size);
    host.addForm(f);
    forms.push_back(f);
    f->show();
    return f;
}

QWidget *ControlsTest::object(QWidget *form, const QString &className, const QString &name, QRect bounds)
{
    QWidget *o = createDesignObject(className, form);
    EXPECT_NE(o, nullptr) << className.toStdString();
    if (!o)
        return nullptr;
    o->setObjectName(name);
    o->setGeometry(bounds);
    return o;
}

void ControlsTest::run(const QString &source)
{
    script.Script = splitLines(source);
    script.Compile();
    QString result;
    script.Run(-1, -1, result);
}

QString ControlsTest::value(const QString &expression)
{
    CurrentEngineScope current(script.engine());
    return EvaluateToString(expression);
}

QString ControlsTest::reference(QObject *control)
{
    return referenceText(ControlMark, script.engine().objects().control(control).get());
}

} // namespace vrl::script::test

/*
 * Carries out what scripts ask of the program: message and error boxes, starting processes and
 * opening documents, showing, hiding and modally running forms, creating components, and counting
 * timers. Lookups, properties and control operations are handed to the VLNControls member. When an
 * engine starts, it is passed to that member before the timer class is registered on the engine.
 * All message boxes go through runBox for placement. A modal form runs in a nested event loop,
 * which UntilHidden ends.
 */
#include "scriptqt/qtscripthost.h"

#include "objects/objectregistry.h"
#include "script/engine.h"
#include "scriptqt/scripttimer.h"
#include "text/casefold.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QUrl>


namespace vrl::script {

namespace {

// Windows' show codes as this program's windows understand them.
void applyShowCode(QWidget *w, int64_t show)
{
    // Codes not listed here, such as 5, fall through to a plain show().
    switch (show) {
    case 0: w->hide(); break;
    case 2: case 6: case 7: case 11: w->showMinimized(); break;
    case 3: w->showMaximized(); break;
    case 1: case 9: w->showNormal(); break;
    default: w->show(); break;
    }
}

bool isForm(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    // Tool windows, popups and child widgets are not forms, so minimizeApplication leaves them
    // alone.
    return type == Qt::Window || type == Qt::Dialog;
}

// Ends a nested event loop when the watched form is hidden, closed or destroyed.
class UntilHidden : public QObject {
public:
    UntilHidden(QWidget *form, QEventLoop &loop) : m_loop(loop)
    {
        form->installEventFilter(this);
        connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        return false;
    }

private:
    QEventLoop &m_loop;
};

int runBox(QMessageBox &box)
{
    // Centred on the screen, as the class library's message boxes are.
    box.adjustSize();
    // Without a primary screen, the box stays where Qt puts it. The adjustSize call above ensures
    // rect() holds the final size before centring.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        box.move(screen->availableGeometry().center() - box.rect().center());
    return box.exec();
}

} // namespace

QtScriptHost::QtScriptHost(QObject *parent) : QObject(parent) {}

QtScriptHost::~QtScriptHost() = default;   // timers are children and go with the host

void QtScriptHost::engineStarted(ScriptEngine &engine)
{
    m_controls.engineStarted(engine);
    // The controls learn of the engine first. The timer class is then registered against the same
    // parent that createScriptTimer uses.
    registerTimerClass(engine, timerParent());
}

void QtScriptHost::engineStopped(ScriptEngine &engine)
{
    m_controls.engineStopped(engine);
}

ErrorChoice QtScriptHost::askScriptError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text,
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    switch (runBox(box)) {
    case QMessageBox::Abort: return ErrorChoice::Abort;
    case QMessageBox::Retry: return ErrorChoice::Retry;
    // Ignore, or any other way of leaving the box, continues as Ignore.
    default: return ErrorChoice::Ignore;
    }
}

void QtScriptHost::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok);
    runBox(box);
}

void QtScriptHost::messageDialog(const QString &text, MessageKind kind)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Confirmation: icon = QMessageBox::Question; break;
    }
    QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok);
    runBox(box);
}

void QtScriptHost::messageBeep(int64_t)
{
    // The argument is not used: every request gives the same system beep.
    QApplication::beep();
}

void QtScriptHost::repaintActiveForm()
{
    if (QWidget *w = QApplication::activeWindow())
        w->repaint();
}

void QtScriptHost::closeForms()
{
    if (QWidget *w = QApplication::activeWindow())
        w->close();
    if (QWidget *main = m_controls.mainForm())
        main->close();
}

void QtScriptHost::minimizeApplication()
{
    // Only visible top-level forms are minimized; hidden forms stay hidden.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isForm(w) && w->isVisible())
            w->showMinimized();
}

void QtScriptHost::winExec(const QString &commandLine, int64_t)
{
    // An argument list, never a shell: the text cannot smuggle in further commands.
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return;
    const QString program = args.takeFirst();
    QProcess::startDetached(program, args);
}

void QtScriptHost::shellExecute(const QString &file, const QString &parameters, int64_t)
{
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    // Executable files are started directly, with the parameters split as in winExec.
    if (info.isFile() && info.isExecutable()) {
        QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters));
        return;
    }
    // Documents, folders and addresses open with the desktop's handler.
    const QUrl url = info.exists() || !file.contains(QStringLiteral("://")) ? QUrl::fromLocalFile(info.absoluteFilePath())
                                                                            : QUrl(file);
    QDesktopServices::openUrl(url);
}

void QtScriptHost::showWindow(int64_t handle, int64_t show)
{
    // Only windows of this program: a handle of another program's window is not touched.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->internalWinId() && int64_t(w->internalWinId()) == handle) {
            applyShowCode(w, show);
            return;
        }
}

void QtScriptHost::hideForm(const QString &name, int64_t mode)
{
    QWidget *form = findForm(name);
    if (!form)
        return;
    // Any mode other than 7 closes the form instead, which sends it a close event.
    if (mode == 7)
        form->hide();
    else
        form->close();
}

void QtScriptHost::showForm(const QString &name, int64_t mode)
{
    QWidget *form = findForm(name);
    if (!form)
        return;
    // Any other mode blocks in runModal until the form is hidden, closed or destroyed.
    if (mode == 7)
        form->show();
    else
        runModal(form);
}

void QtScriptHost::runModal(QWidget *shown)
{
    // The caller waits in a nested loop until the form is closed or hidden.
    QPointer<QWidget> form = shown;
    const Qt::WindowModality modality = form->windowModality();
    const bool wasVisible = form->isVisible();
    // Qt applies a changed modality to a visible window only after it is hidden and shown again,
    // so the window is hidden before the modality is set.
    if (wasVisible)
        form->hide();
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    UntilHidden watch(form, loop);
    form->show();
    loop.exec(QEventLoop::DialogExec);
    // The form may have been destroyed inside the loop. The QPointer is then null, and nothing is
    // restored.
    if (form) {
        form->removeEventFilter(&watch);
        form->setWindowModality(modality);
    }
}

void QtScriptHost::loadForm(const QString &name, int64_t mode)
{
    QWidget *form = findForm(name);
    if (!form)
        return;
    const QWidget *active = QApplication::activeWindow();
    if (active && active != form) {
        const QRect r = active->geometry();
        // Mode 1 takes only the active window's position; mode 2 takes its whole geometry. For
        // example, an active window at (100, 50) sized 400 by 300 gives the form that same
        // rectangle. Other modes leave the form where it is.
        if (mode == 1)
            form->move(active->pos());
        else if (mode == 2)
            form->setGeometry(r);
    }
    form->show();
    // Every other listed window is hidden, except those whose name matches the given name without
    // regard to case.
    for (QWidget *w : m_controls.forms())
        if (w != form && !sameText(w->objectName(), name))
            w->hide();
}

std::shared_ptr<PObj> QtScriptHost::createScriptTimer(ScriptEngine &engine, const QString &functionText,
                                                      int64_t interval, bool oneShot)
{
    return CreateScriptTimer(engine, timerParent(), functionText, interval, oneShot);
}

QString QtScriptHost::objectPathValue(const QString &path)
{
    return m_controls.GetObjectPathValue(path);
}

QObject *QtScriptHost::findObjectByPath(const QString &path, QString &property)
{
    return m_controls.FindObjectByPath(path, property);
}

QObject *QtScriptHost::findComponentByPath(const QString &path)
{
    return m_controls.FindComponentByPath(path);
}

QString QtScriptHost::getControlProperty(QObject *control, const QString &name)
{
    // The name goes through the path-aware getter, and the setter below also takes a path, so a
    // dotted name is accepted here.
    return m_controls.GetObjectValue(control, name);
}

void QtScriptHost::setControlProperty(QObject *control, const QString &name, const QString &value)
{
    m_controls.SetPropertyPath(control, name, value);
}

void QtScriptHost::runControlMethod(QObject *control, const QString &method)
{
    m_controls.RunControlMethod(control, method);
}

QObject *QtScriptHost::createComponent(const QString &className, QObject *owner)
{
    auto *parent = qobject_cast<QWidget *>(owner);
    // A form is always a new top-level widget, whatever the owner. It is listed with the default
    // lister, so its components are its named descendants.
    if (sameText(className, QStringLiteral("TForm"))) {
        auto *form = new QWidget;
        m_controls.addForm(form);
        return form;
    }
    QWidget *made = nullptr;
    if (isDesignObjectClass(className)) {
        made = createDesignObject(className, parent);
    } else {
        static const struct {
            const char *name;
            QWidget *(*make)();
        } standard[] = {
            {"TButton", []() -> QWidget * { return new QPushButton; }},
            {"TEdit", []() -> QWidget * { return new QLineEdit; }},
            {"TCheckBox", []() -> QWidget * { return new QCheckBox; }},
            {"TLabel", []() -> QWidget * { return new QLabel; }},
            {"TMemo", []() -> QWidget * { return new QPlainTextEdit; }},
            {"TComboBox", []() -> QWidget * { return new QComboBox; }},
            {"TListBox", []() -> QWidget * { return new QListWidget; }},
        };
        // Class names match without regard to case. An unknown name leaves made null, and null is
        // returned.
        for (const auto &s : standard)
            if (sameText(className, QLatin1String(s.name))) {
                made = s.make();
                // When the owner is not a widget, the control gets no parent and is neither hidden
                // nor marked below.
                if (parent)
                    made->setParent(parent);
            }
    }
    // Owned, not yet placed: the class library shows a control once it has a parent.
    if (made && parent) {
        made->hide();
        made->setProperty(UnplacedControl, true);
    }
    return made;
}

QList<QObject *> QtScriptHost::activeFormComponents()
{
    return m_controls.components(m_controls.activeForm());
}

int QtScriptHost::timerCount() const
{
    // Adds the manual clock's scheduled count to the number of active QTimers that are direct
    // children. For example, a clock with 2 scheduled and 3 child timers, one of them running,
    // gives 3.
    int running = m_clock ? m_clock->scheduledCount() : 0;
    for (const QTimer *t : findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        running += t->isActive() ? 1 : 0;
    return running;
}

} // namespace vrl::script

// vrltool runform PROJECTDIR [--program-dir DIR] [--form NAME] [--init FILE] ITEM...: a headless
// run of a project's forms with their event scripts. Every form of Project.vlnpr is loaded
// offscreen onto a surface of its own (grips off) named after the form; --form (default: the
// first) is shown and made active. Each object's design-copy event lists, compiled as the build
// compiles them, are bound to the script events the stand-in table says (the runtime module that
// binds them in a built program is not part of this system). The script packages of the
// project's [Plugins] run from the program folder's plugins (default: the one the build
// assembled), compiled as the build compiles them; then each CodeCreate runs once. Then the
// --init script (Windows-1251) and the items run in order:
//   [FORM.]OBJECT.EVENT  the event fired as a real Qt event: a click at the centre, the key "A"
//   ?PATH                the value of the object path as a script reads it, one line
//   +MS                  the program's clock moves on MS milliseconds: script timers tick only
//                        then, in the order of their times, whatever the machine's speed
// Output as vrltool run prints it (messages, "Error: " lines, actions; a modal form is printed,
// not entered; a command of the runtime module is printed, not carried out, and its dialogs
// count as cancelled; the program is Menu.exe of the project folder, $ResDir$ its Res folder).
// At the end the forms are destroyed, running ONDESTROY. Exit 0; 1 when the project cannot be
// loaded or an item names no object; 2 on a usage error.
#include "builder/envfolders.h"
#include "builder/packagescripts.h"
#include "builder/prebuild.h"
#include "designer/formio/formio.h"
#include "designer/published.h"
#include "designer/surface/designsurface.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/projectconfig.h"
#include "script/consolehost.h"
#include "script/engine.h"
#include "script/executor.h"
#include "script/tvlnscript.h"
#include "scriptqt/designevents.h"
#include "scriptqt/qtscripthost.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"
#include "tools/command.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <vector>

#ifndef VRL_DIST_DIR
#define VRL_DIST_DIR ""
#endif

namespace {

using namespace vrl;
using namespace vrl::script;

// ---- firing events --------------------------------------------------------------------------

// A mouse event at the centre of the object, delivered where a real one would land: the
// viewport of a scroll area, or a child widget that lies there.
void sendMouse(QWidget *object, QEvent::Type type, Qt::MouseButtons buttons)
{
    QWidget *target = object;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(object))
        target = area->viewport();
    QPoint pos = target->rect().center();
    if (QWidget *child = target->childAt(pos)) {
        pos = child->mapFrom(target, pos);
        target = child;
    }
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void sendKey(QWidget *object, QEvent::Type type)
{
    QWidget *target = object->focusProxy() ? object->focusProxy() : object;
    target->setFocus();
    QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    QApplication::sendEvent(target, &event);
}

struct Firing {
    const char *event;
    // The Qt events that make it, one after another (the object may go between two of them).
    std::vector<std::function<void(QWidget *)>> steps;
};

const std::vector<Firing> &firings()
{
    const auto press = [](QWidget *w) { sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton); };
    const auto release = [](QWidget *w) { sendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton); };
    const auto doubleClick = [](QWidget *w) { sendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton); };
    const auto move = [](QWidget *w) { sendMouse(w, QEvent::MouseMove, Qt::NoButton); };
    const auto keyDown = [](QWidget *w) { sendKey(w, QEvent::KeyPress); };
    const auto keyUp = [](QWidget *w) { sendKey(w, QEvent::KeyRelease); };
    static const std::vector<Firing> table{
        {"ONCLICK", {press, release}},
        {"ONDBCLICK", {press, release, doubleClick, release}},
        {"ONMOUSEDOWN", {press}},
        {"ONMOUSEMOVE", {move}},
        {"ONMOUSEUP", {release}},
        {"ONKEYDOWN", {keyDown, keyUp}},
        {"ONKEYPRESS", {keyDown, keyUp}},
        {"ONKEYUP", {keyDown, keyUp}},
        {"ONCHANGE", {keyDown, keyUp}},
    };
    return table;
}

const Firing *firingOf(const QString &event)
{
    for (const Firing &f : firings())
        if (sameText(QLatin1String(f.event), event))
            return &f;
    return nullptr;
}

// Lets deleted objects go and posted work happen between two steps.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- the host ---------------------------------------------------------------------------------

// The widget host with vrltool run's output: dialogs, errors and programs print a line each;
// forms and controls are real; script timers run on a clock that the items move.
class RunFormHost : public QtScriptHost {
public:
    explicit RunFormHost(ConsoleRunHost::Output out) : m_console(std::move(out)) { setTimerClock(&m_clock); }

    ManualTimerClock &clock() { return m_clock; }

    ErrorChoice askScriptError(const QString &text) override { return m_console.askScriptError(text); }
    ErrorChoice scriptError(ScriptHost &host, const QString &lineText, const QString &message, int lineIndex) override
    {
        return m_console.scriptError(host, lineText, message, lineIndex);
    }
    void showMessage(const QString &text) override { m_console.showMessage(text); }
    void messageDialog(const QString &text, MessageKind kind) override { m_console.messageDialog(text, kind); }
    void messageBeep(int64_t sound) override { m_console.messageBeep(sound); }
    void winExec(const QString &commandLine, int64_t show) override { m_console.winExec(commandLine, show); }
    void shellExecute(const QString &file, const QString &parameters, int64_t show) override
    {
        m_console.shellExecute(file, parameters, show);
    }
    void showWindow(int64_t handle, int64_t show) override { m_console.showWindow(handle, show); }
    void showRuntimeCommands(TVLNScript &script) { m_console.showRuntimeCommands(script); }
    void showForm(const QString &name, int64_t mode) override
    {
        if (mode == 7)
            QtScriptHost::showForm(name, mode);
        else
            m_console.showForm(name, mode);
    }
    void runModal(QWidget *form) override
    {
        m_console.action(QStringLiteral("SHOWMODAL"), {u'"' + form->objectName() + u'"'});
    }
    // The program runs as the build makes it, Menu.exe in the project folder ($PROG_DIR$,
    // $EXENAME$), and the project's Res folder stands where it keeps its resources.
    QString programPath() override { return m_programPath; }
    QString resourceFolder() override { return m_resourceFolder; }
    void setProjectFolder(const QString &projectDir)
    {
        m_programPath = joinPath(projectDir, QStringLiteral("Menu.exe"));
        m_resourceFolder = resolveCaseInsensitive(projectDir, QStringLiteral("Res"));
    }

private:
    ConsoleRunHost m_console;
    QString m_programPath;
    QString m_resourceFolder;
    ManualTimerClock m_clock;
};

// ---- arguments ----------------------------------------------------------------------------------

struct Options {
    QString projectDir;
    QString programDir = QStringLiteral(VRL_DIST_DIR);
    QString form;
    QString init;
    QStringList items;
};

bool validItem(const QString &item)
{
    if (item.startsWith(u'?'))
        return item.size() > 1;
    if (item.startsWith(u'+')) {
        bool ok = false;
        return item.mid(1).toInt(&ok) >= 0 && ok;
    }
    const QStringList parts = item.split(u'.');
    return (parts.size() == 2 || parts.size() == 3) && !parts.contains(QString()) && firingOf(parts.last());
}

std::optional<Options> parseArguments(const QStringList &args)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        QString *value = a == QLatin1String("--form")          ? &o.form
                         : a == QLatin1String("--init")        ? &o.init
                         : a == QLatin1String("--program-dir") ? &o.programDir
                                                                : nullptr;
        if (value && i + 1 < args.size())
            *value = args.at(++i);
        else if (a.startsWith(QLatin1String("--")))
            return std::nullopt;
        else if (o.projectDir.isEmpty())
            o.projectDir = a;
        else if (validItem(a))
            o.items << a;
        else
            return std::nullopt;
    }
    if (o.projectDir.isEmpty() || o.programDir.isEmpty())
        return std::nullopt;
    return o;
}

QString usageText()
{
    QString bindings;
    for (size_t i = 0; i < kDesignEventBindings.size(); ++i)
        bindings += QStringLiteral("%1%2 %3")
                        .arg(i == 0 ? QString() : i % 4 == 0 ? QStringLiteral(",\n      ") : QStringLiteral(", "),
                             QLatin1String(kDesignEventBindings[i].list), QLatin1String(kDesignEventBindings[i].event));
    return QStringLiteral(
               "PROJECTDIR [--program-dir DIR] [--form NAME] [--init FILE] ITEM...\n"
               "      ITEM: [FORM.]OBJECT.EVENT fires the event (a click at the centre, the key \"A\"),\n"
               "      ?PATH prints the value of the object path as a script reads it, +MS moves the\n"
               "      program's clock on MS milliseconds (script timers tick only then, in the order of\n"
               "      their times). The project's script packages ([Plugins] of Temp/Project.cfg) run\n"
               "      from the program folder's plugins (--program-dir, default: the built one) before\n"
               "      the CodeCreate lists; commands of the runtime module (CopyFile, IniWrite, ...)\n"
               "      print themselves, and its dialogs count as cancelled.\n"
               "      The objects' event lists stand in for the runtime module's events:\n"
               "      %1;\n"
               "      CodeCreate runs once after loading, the other lists are not bound.")
        .arg(bindings);
}

// ---- the run ------------------------------------------------------------------------------------

class FormRun {
public:
    FormRun(const Options &options, RunFormHost &host) : m_options(options), m_host(host), m_script(&host)
    {
        installExecutor(m_script.engine());
        m_host.showRuntimeCommands(m_script);
        m_script.setShowError(true);
        m_script.BaseFolder = options.projectDir;
    }

    ~FormRun()
    {
        // The program ends: every form goes, its ONDESTROY scripts first.
        for (auto &surface : m_surfaces)
            if (surface)
                m_host.controls().destroyControl(surface.release());
    }

    // Throws with the message when the project cannot be loaded.
    void load()
    {
        const QString dir = m_options.projectDir;
        QStringList names;
        for (const QString &name : readProjectFormList(resolveCaseInsensitive(dir, kProjectFormListFile))) {
            if (!isPlainName(name))
                throw EFOpenError(QStringLiteral("The form list names an unsafe form: \"%1\"").arg(name));
            if (QFileInfo(resolveCaseInsensitive(dir, name + formfile::kDesignExt)).isFile())
                names << name;
        }
        if (names.isEmpty())
            throw EFOpenError(QStringLiteral("The project has no forms: ") + dir);
        InstallBuildPrePass(m_options.programDir);
        readVarPath(dir, ProjectEnvironmentFolders());

        RecordFormIoAdapter io;
        io.projectDir = dir;
        io.formNames = names;
        for (const QString &name : names) {
            auto surface = std::make_unique<TForm2>(nullptr);
            surface->Timer1->stop();   // the designer's status refresh has nothing to do here
            LoadFormFiles(name, dir);
            io.currentForm = name;
            LoadForm(*surface, io, name, true, false, true);
            surface->setObjectName(name);
            TForm2 *form = surface.get();
            m_host.addForm(form, [form] { return userObjects(form); });
            m_surfaces.push_back(std::move(surface));
        }
        m_host.setMainForm(m_surfaces.front().get());

        QWidget *active = m_host.findForm(m_options.form.isEmpty() ? names.first() : m_options.form);
        if (!active)
            throw EFOpenError(QStringLiteral("The project has no form ") + m_options.form);
        active->show();
        QApplication::setActiveWindow(active);

        for (const auto &surface : m_surfaces)
            for (QObject *object : userObjects(surface.get()))
                bindDesignEvents(m_host.controls(), object, PrepareBuildCodeList);
        runPackages();
        for (const auto &surface : m_surfaces)
            for (QObject *object : userObjects(surface.get()))
                runCreateScript(m_host.controls(), object, PrepareBuildCodeList);
        settle();
    }

    void runInit()
    {
        if (m_options.init.isEmpty())
            return;
        m_script.Script = splitLines(fromCp1251(readFileBytes(m_options.init)));
        m_script.Compile();
        QString result;
        m_script.Run(-1, -1, result);
        settle();
    }

    // False when an item names no object.
    bool runItem(const QString &item)
    {
        if (item.startsWith(u'?')) {
            CurrentEngineScope current(m_script.engine());
            // Upper case, as a script line holds the path once compiled.
            m_host.showMessage(m_host.controls().GetObjectPathValue(upperCaseAscii(item.mid(1))));
            return true;
        }
        if (item.startsWith(u'+')) {
            m_host.clock().advance(item.mid(1).toInt(), settle);
            settle();
            return true;
        }
        const qsizetype dot = item.lastIndexOf(u'.');
        QPointer<QWidget> object = qobject_cast<QWidget *>(target(item.left(dot)));
        if (!object) {
            tool::writeErr(QStringLiteral("vrltool runform: no object %1\n").arg(item.left(dot)));
            return false;
        }
        for (const auto &step : firingOf(item.mid(dot + 1))->steps) {
            if (!object)
                break;
            step(object);
            settle();
        }
        return true;
    }

private:
    // The packages the project chose, each script compiled as the build attaches it, run in the
    // order of the list: their functions are there for every script after them.
    void runPackages()
    {
        const QString config = resolveCaseInsensitive(m_options.projectDir, QStringLiteral("Temp/Project.cfg"));
        for (const QString &package : readProjectConfigFile(config).Plugins) {
            const QString folder = packageFolder(m_options.programDir, package);
            if (folder.isEmpty()) {
                tool::writeErr(QStringLiteral("vrltool runform: package \"%1\" skipped: no such package folder in %2\n")
                                   .arg(package, m_options.programDir));
                continue;
            }
            for (const CompiledPackageScript &script : compiledPackageScripts(folder)) {
                m_script.Script = splitLines(fromCp1251(script.lines));
                QString result;
                m_script.Run(-1, -1, result);
            }
        }
        settle();
    }

    static QList<QObject *> userObjects(TForm2 *surface)
    {
        QList<QObject *> objects;
        for (int i = 0; i < surface->ComponentCount(); ++i)
            if (QObject *c = surface->Components(i); c && componentTag(c) != kOwnComponentTag)
                objects << c;
        return objects;
    }

    // FORM.OBJECT, or an object of the active form (a form by its name).
    QObject *target(const QString &path) const
    {
        const qsizetype dot = path.indexOf(u'.');
        if (dot < 0)
            return m_host.controls().FindComponentByPath(path);
        QWidget *form = m_host.findForm(path.left(dot));
        return form ? m_host.controls().findComponent(form, path.mid(dot + 1)) : nullptr;
    }

    const Options &m_options;
    RunFormHost &m_host;
    TVLNScript m_script;
    std::vector<std::unique_ptr<TForm2>> m_surfaces;
};

int runForm(const QStringList &args)
{
    auto options = parseArguments(args);
    if (!options) {
        tool::writeErr(QStringLiteral("usage: vrltool runform %1\n").arg(usageText()));
        return 2;
    }
    if (!QFileInfo(options->projectDir).isDir()) {
        tool::writeErr(QStringLiteral("vrltool runform: no project folder %1\n").arg(options->projectDir));
        return 1;
    }
    options->projectDir = withTrailingSlash(QDir(options->projectDir).absolutePath());
    options->programDir = withTrailingSlash(QDir(options->programDir).absolutePath());

    RunFormHost host([](const QString &line) { tool::writeOut((tool::escapeControl(line) + u'\n').toUtf8()); });
    host.setProjectFolder(options->projectDir);
    FormRun run(*options, host);
    try {
        run.load();
        run.runInit();
    } catch (const vrl::Exception &e) {
        tool::writeErr(QStringLiteral("vrltool runform: %1\n").arg(e.message()));
        return 1;
    }
    bool allFound = true;
    for (const QString &item : options->items)
        allFound = run.runItem(item) && allFound;
    return allFound ? 0 : 1;
}

const bool registered = tool::registerCommand({QStringLiteral("runform"), usageText(), tool::AppKind::Gui, runForm});

} // namespace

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
//   [FORM.]OBJECT.EVENT:KEY  a key event with the named key (Escape, F1, Enter, a letter, ...)
//   ?PATH                the value of the object path as a script reads it, one line
//   +MS                  the program's clock moves on MS milliseconds: script timers and timer
//                        objects tick only then, in the order of their times, whatever the
//                        machine's speed
// $_VK_KEY is the lowest key the program's events hold down, as the widget host keeps it: the
// item's key while its press runs (27 for Escape), nothing once it is released; no key or
// mouse button stays down from one item to the next.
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
#include <optional>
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

// A key as an item names it: Qt's key and the text it types (none for keys that type nothing,
// as on Windows).
struct PressedKey {
    Qt::Key key = Qt::Key_A;
    QString text = QStringLiteral("A");
};

struct NamedKey {
    const char *name;
    Qt::Key key;
    const char *text;
};

constexpr NamedKey kNamedKeys[] = {
    {"Escape", Qt::Key_Escape, "\x1b"}, {"Enter", Qt::Key_Return, "\r"},    {"Tab", Qt::Key_Tab, "\t"},
    {"Backspace", Qt::Key_Backspace, "\b"}, {"Space", Qt::Key_Space, " "},   {"Insert", Qt::Key_Insert, ""},
    {"Delete", Qt::Key_Delete, ""},        {"Home", Qt::Key_Home, ""},        {"End", Qt::Key_End, ""},
    {"PageUp", Qt::Key_PageUp, ""},        {"PageDown", Qt::Key_PageDown, ""}, {"Left", Qt::Key_Left, ""},
    {"Up", Qt::Key_Up, ""},                {"Right", Qt::Key_Right, ""},      {"Down", Qt::Key_Down, ""},
};

// The key of a name (without regard to case): a named key, F1 to F24, a letter (typing itself
// as written) or a digit.
std::optional<PressedKey> namedKey(const QString &name)
{
    for (const NamedKey &k : kNamedKeys)
        if (sameText(QLatin1String(k.name), name))
            return PressedKey{k.key, QString::fromLatin1(k.text)};
    if (name.size() == 1 && name.at(0).isDigit() && name.at(0).unicode() < 128)
        return PressedKey{Qt::Key(Qt::Key_0 + (name.at(0).unicode() - '0')), name};
    if (name.size() == 1 && name.at(0).toUpper() >= u'A' && name.at(0).toUpper() <= u'Z')
        return PressedKey{Qt::Key(Qt::Key_A + (name.at(0).toUpper().unicode() - 'A')), name};
    if (name.size() >= 2 && name.at(0).toUpper() == u'F') {
        bool ok = false;
        const int number = name.mid(1).toInt(&ok);
        if (ok && number >= 1 && number <= 24 && name.at(1) != u'0' && name.at(1) != u'+')
            return PressedKey{Qt::Key(Qt::Key_F1 + number - 1), QString()};
    }
    return std::nullopt;
}

void sendKey(QWidget *object, QEvent::Type type, const PressedKey &key)
{
    QWidget *target = object->focusProxy() ? object->focusProxy() : object;
    target->setFocus();
    QKeyEvent event(type, key.key, Qt::NoModifier, key.text);
    QApplication::sendEvent(target, &event);
}

struct Firing {
    const char *event;
    bool byKey;   // fired by a key, which an item may name
    // The Qt events that make it, one after another (the object may go between two of them).
    std::vector<std::function<void(QWidget *, const PressedKey &)>> steps;
};

const std::vector<Firing> &firings()
{
    const auto press = [](QWidget *w, const PressedKey &) { sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton); };
    const auto release = [](QWidget *w, const PressedKey &) { sendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton); };
    const auto doubleClick = [](QWidget *w, const PressedKey &) {
        sendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton);
    };
    const auto move = [](QWidget *w, const PressedKey &) { sendMouse(w, QEvent::MouseMove, Qt::NoButton); };
    const auto keyDown = [](QWidget *w, const PressedKey &k) { sendKey(w, QEvent::KeyPress, k); };
    const auto keyUp = [](QWidget *w, const PressedKey &k) { sendKey(w, QEvent::KeyRelease, k); };
    static const std::vector<Firing> table{
        {"ONCLICK", false, {press, release}},
        {"ONDBCLICK", false, {press, release, doubleClick, release}},
        {"ONMOUSEDOWN", false, {press}},
        {"ONMOUSEMOVE", false, {move}},
        {"ONMOUSEUP", false, {release}},
        {"ONKEYDOWN", true, {keyDown, keyUp}},
        {"ONKEYPRESS", true, {keyDown, keyUp}},
        {"ONKEYUP", true, {keyDown, keyUp}},
        {"ONCHANGE", true, {keyDown, keyUp}},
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

// An event item split: [FORM.]OBJECT, the firing, and the key it names (the default key when
// it names none); nothing when it is no valid event item.
struct EventItem {
    QString object;
    const Firing *firing = nullptr;
    PressedKey key;
};

std::optional<EventItem> eventItem(const QString &item)
{
    const qsizetype colon = item.indexOf(u':');
    const QString path = colon < 0 ? item : item.left(colon);
    const QStringList parts = path.split(u'.');
    if ((parts.size() != 2 && parts.size() != 3) || parts.contains(QString()))
        return std::nullopt;
    EventItem e;
    e.object = path.left(path.lastIndexOf(u'.'));
    e.firing = firingOf(parts.last());
    if (!e.firing)
        return std::nullopt;
    if (colon >= 0) {
        const std::optional<PressedKey> key = namedKey(item.mid(colon + 1));
        if (!e.firing->byKey || !key)
            return std::nullopt;
        e.key = *key;
    }
    return e;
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
    return eventItem(item).has_value();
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
               "      [FORM.]OBJECT.EVENT:KEY fires a key event (ONKEYDOWN, ONKEYPRESS, ONKEYUP,\n"
               "      ONCHANGE) with the named key: Escape, Enter, Tab, Backspace, Space, Insert, Delete,\n"
               "      Home, End, PageUp, PageDown, Left, Up, Right, Down, F1..F24, a letter (it types\n"
               "      itself as written) or a digit; while it is down $_VK_KEY is its Windows key code\n"
               "      (27 for Escape, 13 for Enter, 112 for F1, 65 for A), once released empty.\n"
               "      ?PATH prints the value of the object path as a script reads it, +MS moves the\n"
               "      program's clock on MS milliseconds (script timers and timer objects tick only\n"
               "      then, in the order of their times: a timer object while TimerEnabled, every\n"
               "      Interval ms, running its CodeList). The project's script packages ([Plugins] of\n"
               "      Temp/Project.cfg) run from the program folder's plugins (--program-dir, default:\n"
               "      the built one) before the CodeCreate lists; commands of the runtime module\n"
               "      (CopyFile, IniWrite, ...) print themselves, and its dialogs count as cancelled.\n"
               "      The objects' event lists stand in for the runtime module's events:\n"
               "      %1;\n"
               "      CodeCreate runs once after loading, a timer object's CodeList also on its ticks,\n"
               "      the other lists are not bound.")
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
            for (QObject *object : userObjects(surface.get())) {
                bindDesignEvents(m_host.controls(), object, PrepareBuildCodeList);
                startTimerObject(m_host, object, PrepareBuildCodeList);
            }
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
        const EventItem event = *eventItem(item);
        QPointer<QWidget> object = qobject_cast<QWidget *>(target(event.object));
        if (!object) {
            tool::writeErr(QStringLiteral("vrltool runform: no object %1\n").arg(event.object));
            return false;
        }
        for (const auto &step : event.firing->steps) {
            if (!object)
                break;
            step(object, event.key);
            settle();
        }
        // Each item is a step of its own: no key or button stays held into the next.
        m_host.releaseAllKeys();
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

// VLNControls: forms and lookups, event binding and event scripts, destruction.
#include "scriptqt/controls.h"

#include "objects/spritebutton.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "script/commandhost.h"
#include "script/engine.h"
#include "script/executor.h"
#include "script/preprocessor.h"
#include "scriptqt/qtscripthost.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <optional>

namespace vrl::script {

namespace {

// Every object in a destroyed subtree gets this property when its deletion is deferred, and
// isFreedControl reads it so that forms, lookups and event handling skip the object until Qt
// deletes it.
constexpr char kFreedProperty[] = "vrlScriptFreed";
// BindEventScript stores the most recently bound script text of a control under this dynamic
// property.
constexpr char kHelpKeywordProperty[] = "HelpKeyword";

// Forms() and activeForm() use this to take in program windows that addForm never registered: a
// Window or Dialog type widget counts unless it is a QDialog or is already marked freed.
bool isUnaddedForm(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !qobject_cast<const QDialog *>(w) && !isFreedControl(w);
}

// When a form's components are found by walking its children, objects whose names start with "qt_"
// are skipped.
bool isQtInternal(const QObject *o)
{
    return o->objectName().startsWith(QLatin1String("qt_"));
}

// The box of one control and the Qt side of its binding: one event filter on the control and
// on the widgets that take its input for it (a scroll area's viewport, an editable combo box's
// edit), and the click and change signals of the controls that have them.
class ControlBinding : public QObject {
public:
    // The binding is a child of the control, so Qt deletes it along with the control, and
    // ControlBinding::of finds it among the control's children.
    ControlBinding(QObject *control, QtScriptHost &host) : QObject(control), m_host(&host)
    {
        control->installEventFilter(this);
        // Scroll areas and editable combo boxes take their mouse and key input on inner widgets,
        // so the same filter watches those widgets as well.
        for (QWidget *w : inputWidgets())
            w->installEventFilter(this);
    }

    // Holds the bound script lines for each event; BindEventScript writes them and fire reads
    // them.
    TScriptBox box;

    // Scans the control's direct children and returns the first binding found, or null for a null
    // control or for one that was never bound.
    static ControlBinding *of(const QObject *control)
    {
        if (!control)
            return nullptr;
        for (QObject *child : control->children())
            if (auto *binding = dynamic_cast<ControlBinding *>(child))
                return binding;
        return nullptr;
    }

    // What a new binding of the event needs on the Qt side.
    void attach(ControlEvent event)
    {
        // Mouse moves without a pressed button arrive only while tracking is on. Each signal is
        // connected at most once per binding, and its flag records whether the connect succeeded.
        switch (event) {
        case ControlEvent::OnMouseMove:
            if (auto *w = qobject_cast<QWidget *>(control()))
                w->setMouseTracking(true);
            for (QWidget *w : inputWidgets())
                w->setMouseTracking(true);
            break;
        case ControlEvent::OnClick:
            if (!m_clickSignal)
                m_clickSignal = connectClick();
            break;
        case ControlEvent::OnChange:
            if (!m_changeSignal)
                m_changeSignal = connectChange();
            break;
        default:
            break;
        }
    }

protected:
    // A true result keeps Qt from delivering the event to the watched object. Mouse and key events
    // may come from input widgets, but window events count only when they arrive on the control
    // itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The host is held as a QPointer, so once the host is gone every event passes through
        // untouched.
        if (!m_host)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return watched->isWidgetType()
                && mouseEvent(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return watched->isWidgetType() && keyEvent(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
        case QEvent::Close:
            return watched == control() && fire(ControlEvent::OnClose);
        case QEvent::WindowActivate:
            return watched == control() && fire(ControlEvent::OnActive);
        case QEvent::Show:
            return watched == control() && fire(ControlEvent::OnShow);
        case QEvent::Hide:
            return watched == control() && fire(ControlEvent::OnSHide);
        default:
            return false;
        }
    }

private:
    // The control is always the binding's parent, as the constructor sets it.
    QObject *control() const { return parent(); }

    QList<QWidget *> inputWidgets() const
    {
        QList<QWidget *> out;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control()))
            out << area->viewport();
        // A combo box has a line edit only while it is editable, so a combo box that is not
        // editable adds nothing.
        if (auto *combo = qobject_cast<QComboBox *>(control()); combo && combo->lineEdit())
            out << combo->lineEdit();
        return out;
    }

    // Runs the event's script when one is bound; true when the Qt event is to go no further.
    bool fire(ControlEvent event)
    {
        // An event with no lines runs nothing and lets the Qt event carry on.
        EventList &list = box.list(event);
        if (list.lines.isEmpty() || !m_host)
            return false;
        // VLNControls picks the engine and catches any errors, and only endsInSilentAbort decides
        // whether the Qt event stops here.
        m_host->controls().runFromEvent(control(), list);
        return endsInSilentAbort(event);
    }

    bool mouseEvent(QWidget *surface, QMouseEvent *event)
    {
        // The scroll area itself only frames its viewport.
        if (surface == control() && qobject_cast<QAbstractScrollArea *>(control()))
            return false;
        // The position is in the watched widget's own coordinates, which is what childAt and rect
        // expect.
        const QPoint pos = event->position().toPoint();
        // Over a child widget the event is the child's; it reaches us only when the child lets
        // it pass.
        if (surface->childAt(pos))
            return false;
        // Only a left-button press can begin a click, but other buttons still fire mouse-down and
        // mouse-up.
        const bool left = event->button() == Qt::LeftButton;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressInside = left;
            m_pressConsumed = fire(ControlEvent::OnMouseDown);
            return m_pressConsumed;
        // A double click fires OnDbClick and then treats the second press as an ordinary
        // mouse-down, with no click on its release.
        case QEvent::MouseButtonDblClick: {
            fire(ControlEvent::OnDbClick);
            m_pressInside = false;   // the release that ends a double click is no click
            m_pressConsumed = fire(ControlEvent::OnMouseDown);
            return m_pressConsumed;
        }
        case QEvent::MouseButtonRelease: {
            // For example, a left press inside followed by a drag out and a release outside gives
            // no click, although mouse-up still fires.
            const bool click = left && m_pressInside && surface->rect().contains(pos);
            m_pressInside = false;
            // Any bound OnMouseUp script is treated as one that may keep the release from the
            // button, so that the click comes from here and not from the clicked signal.
            const bool upConsumes = !box.list(ControlEvent::OnMouseUp).lines.isEmpty();
            // A button clicks through its signal, unless a script kept the press or the release
            // from it; the click comes before the mouse-up.
            if (click && (!m_clickSignal || m_pressConsumed || upConsumes)) {
                fire(ControlEvent::OnClick);
                // The button may never see the release that would clear its pressed look, so that
                // look is cleared here.
                if (auto *button = qobject_cast<QAbstractButton *>(control()))
                    button->setDown(false);
            }
            // Mouse-up fires after any click, and its result decides whether the release reaches
            // the control.
            return fire(ControlEvent::OnMouseUp);
        }
        default:
            // Only MouseMove can reach this case, because the filter passes just the four mouse
            // event types here.
            return fire(ControlEvent::OnMouseMove);
        }
    }

    bool keyEvent(QWidget *target, QKeyEvent *event)
    {
        // A key that a focused widget inside this one let pass is that widget's.
        const QWidget *focus = QApplication::focusWidget();
        // When focus sits on the target itself, or outside it, the key is handled here.
        if (focus && focus != target && target->isAncestorOf(focus))
            return false;
        if (event->type() == QEvent::KeyRelease)
            return fire(ControlEvent::OnKeyUp);
        // Key-down fires on every press, and key-press fires only when the key gives text, such as
        // a letter but not Shift or an arrow. Fire comes before the || so that OnKeyPress still
        // runs after OnKeyDown has consumed the event.
        bool consumed = fire(ControlEvent::OnKeyDown);
        if (!event->text().isEmpty())
            consumed = fire(ControlEvent::OnKeyPress) || consumed;
        return consumed;
    }

    // When no connection is made, m_clickSignal stays false, so a later OnClick binding tries
    // again and clicks meanwhile come from the release path in mouseEvent.
    bool connectClick()
    {
        // The binding is the connection's context object, so the connection ends when the binding
        // is deleted.
        const auto click = [this] { fire(ControlEvent::OnClick); };
        if (auto *button = qobject_cast<QAbstractButton *>(control()))
            return bool(connect(button, &QAbstractButton::clicked, this, click));
        if (auto *sprite = qobject_cast<TSpriteButton *>(control()))
            return bool(connect(sprite, &TSpriteButton::clicked, this, click));
        return false;
    }

    // The first type that matches wins. A control of none of these types gets no change signal,
    // and attach tries again on the next OnChange binding.
    bool connectChange()
    {
        const auto change = [this] { fire(ControlEvent::OnChange); };
        QObject *c = control();
        if (auto *edit = qobject_cast<QLineEdit *>(c))
            return bool(connect(edit, &QLineEdit::textChanged, this, change));
        if (auto *memo = qobject_cast<QTextEdit *>(c))
            return bool(connect(memo, &QTextEdit::textChanged, this, change));
        if (auto *plain = qobject_cast<QPlainTextEdit *>(c))
            return bool(connect(plain, &QPlainTextEdit::textChanged, this, change));
        if (auto *combo = qobject_cast<QComboBox *>(c))
            return bool(connect(combo, &QComboBox::currentTextChanged, this, change));
        // For a list widget, a change in the selection counts as a change.
        if (auto *list = qobject_cast<QListWidget *>(c))
            return bool(connect(list, &QListWidget::itemSelectionChanged, this, change));
        if (auto *slider = qobject_cast<QAbstractSlider *>(c))
            return bool(connect(slider, &QAbstractSlider::valueChanged, this, change));
        return false;
    }

    QPointer<QtScriptHost> m_host;
    // Whether clicked is connected; while it is false, mouseEvent makes clicks itself from each
    // press and release.
    bool m_clickSignal = false;
    bool m_changeSignal = false;
    // A left press on the control's own surface sets it, and every release and double click clears
    // it.
    bool m_pressInside = false;
    // Whether the last press's script kept that press from the control; when it did, the button
    // never saw the press and will not emit clicked.
    bool m_pressConsumed = false;
};

// The control first, then the bound controls inside it.
void collectDestroyOrder(QObject *o, QList<QPointer<QObject>> &out)
{
    // Pre-order, depth first: each control comes before its children, and bindings are skipped.
    // QPointers let entries that an OnDestroy script deletes read as null later.
    out.append(o);
    for (QObject *child : o->children())
        if (!dynamic_cast<ControlBinding *>(child))
            collectDestroyOrder(child, out);
}

} // namespace

bool isFreedControl(const QObject *object)
{
    // A null object never counts as freed.
    return object && object->property(kFreedProperty).toBool();
}

QString LoadFileAsText(const QString &fileName)
{
    // Script files are read as CP1251 bytes from the path that ScriptFilePath resolves.
    return fromCp1251(readFileBytes(ScriptFilePath(fileName)));
}

void reportScriptError(ScriptEngine &e, const QString &lineText, const QString &message)
{
    // Errors are reported only while the engine's showError is set, and they carry the engine's
    // current line.
    if (e.showError)
        commandHost(e).scriptError(e.host(), lineText, message, e.currentLine);
}

// ---- Forms and lookups ----------------------------------------------------------------------

VLNControls::VLNControls(QtScriptHost &host) : m_host(host) {}

VLNControls::~VLNControls() = default;

void VLNControls::addForm(QWidget *form, ComponentLister components)
{
    if (!form)
        return;
    // Adding a form that is already registered only replaces its component lister and keeps its
    // place in the order.
    for (FormEntry &entry : m_forms)
        if (entry.form == form) {
            entry.components = std::move(components);
            return;
        }
    // Entries whose form has been deleted are dropped before each new form is added, so dead forms
    // don't pile up.
    std::erase_if(m_forms, [](const FormEntry &e) { return e.form.isNull(); });
    m_forms.push_back({form, std::move(components)});
}

// Added forms come first, in the order they were registered. Unregistered windows follow, sorted
// by object name with lessText, so the same set of windows always comes out in the same order.
QList<QWidget *> VLNControls::forms() const
{
    QList<QWidget *> out;
    for (const FormEntry &entry : m_forms)
        if (entry.form && !isFreedControl(entry.form))
            out.append(entry.form);
    QList<QWidget *> others;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isUnaddedForm(w) && !out.contains(w))
            others.append(w);
    std::sort(others.begin(), others.end(),
              [](const QWidget *a, const QWidget *b) { return lessText(a->objectName(), b->objectName()); });
    return out + others;
}

QWidget *VLNControls::mainForm() const
{
    // An explicit main form wins; otherwise the first entry of forms() is used, which is the
    // earliest added form if one is still alive.
    if (m_mainForm && !isFreedControl(m_mainForm))
        return m_mainForm;
    const QList<QWidget *> all = forms();
    return all.isEmpty() ? nullptr : all.first();
}

QWidget *VLNControls::activeForm() const
{
    // The active window counts only if it is an added form or an unadded one; an active QDialog
    // that was never added, for example, falls back to mainForm.
    QWidget *active = QApplication::activeWindow();
    if (active && !isFreedControl(active)) {
        for (const FormEntry &entry : m_forms)
            if (entry.form == active)
                return active;
        if (isUnaddedForm(active))
            return active;
    }
    return mainForm();
}

// A form that has a lister gets exactly what the lister returns, minus null and freed objects.
// Without a lister, only a window has components: every named descendant at any depth, except
// those whose names start with qt_.
QList<QObject *> VLNControls::components(const QObject *form) const
{
    QList<QObject *> out;
    if (!form)
        return out;
    const auto keep = [&out](QObject *o) {
        if (o && !isFreedControl(o))
            out.append(o);
    };
    for (const FormEntry &entry : m_forms)
        if (entry.form == form && entry.components) {
            for (QObject *o : entry.components())
                keep(o);
            return out;
        }
    if (!form->isWidgetType() || !static_cast<const QWidget *>(form)->isWindow())
        return out;   // only forms own components
    for (QObject *o : form->findChildren<QObject *>())
        if (!o->objectName().isEmpty() && !isQtInternal(o))
            keep(o);
    return out;
}

QObject *VLNControls::findComponent(const QObject *form, const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    // The first object whose name matches by sameText wins, so duplicate names resolve to the
    // earliest component listed.
    for (QObject *o : components(form))
        if (sameText(o->objectName(), name))
            return o;
    return nullptr;
}

QWidget *VLNControls::FindFormByName(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    // The added forms first, without listing the program's windows for them.
    for (const FormEntry &entry : m_forms)
        if (entry.form && !isFreedControl(entry.form) && sameText(entry.form->objectName(), name))
            return entry.form;
    for (QWidget *form : forms())
        if (sameText(form->objectName(), name))
            return form;
    return nullptr;
}

// Example: "Main.Edit1.Text" with a form named Main gives Edit1 of Main and the property "Text",
// but if Main has no Edit1 it gives Main with the property "Edit1". When Main isn't a form, the
// whole path is searched in the active form as object "Main" with the property "Edit1.Text".
// Searching for the dot from index 1 keeps a leading dot from counting as the separator.
QObject *VLNControls::FindObjectByPath(const QString &path, QString &property) const
{
    property.clear();
    const qsizetype dot = path.indexOf(u'.', 1);
    QWidget *named = FindFormByName(dot < 0 ? path : path.left(dot));
    // FindFormByName returns null for an empty name, so an empty path gives null.
    if (path.isEmpty())
        return named;
    QWidget *form = named ? named : activeForm();
    const QString rest = named ? (dot < 0 ? QString() : path.mid(dot + 1)) : path;
    QString objectName = rest;
    if (const qsizetype restDot = rest.indexOf(u'.'); restDot >= 0) {
        property = rest.mid(restDot + 1);
        objectName = rest.left(restDot);
    }
    // A single name gives the form of that name, or the active form when no form has that name.
    if (dot < 0)
        return form;   // a single name always gives a form
    QObject *component = findComponent(form, objectName);
    if (!component && named) {
        property = objectName;
        return named;
    }
    return component;
}

// This works like FindObjectByPath, but it gives no property and never falls back to the form.
// "Main.Edit1.Text" gives Edit1 of Main and ignores Text, and a single name that is not a form is
// looked up as a component of the active form.
QObject *VLNControls::FindComponentByPath(const QString &path) const
{
    const qsizetype dot = path.indexOf(u'.', 1);
    QWidget *named = FindFormByName(dot < 0 ? path : path.left(dot));
    if (path.isEmpty() || (named && dot < 0))
        return named;
    QWidget *form = named ? named : activeForm();
    const QString rest = named ? path.mid(dot + 1) : path;
    const qsizetype restDot = rest.indexOf(u'.');
    return findComponent(form, restDot < 0 ? rest : rest.left(restDot));
}

// ---- Events ---------------------------------------------------------------------------------

ScriptEngine *VLNControls::eventEngine() const
{
    // The most recently started engine that is still running handles events; when none is running,
    // currentEngine() handles them.
    return m_engines.empty() ? currentEngine() : m_engines.back();
}

void VLNControls::engineStarted(ScriptEngine &engine)
{
    m_engines.push_back(&engine);
}

void VLNControls::engineStopped(ScriptEngine &engine)
{
    // Every occurrence is erased, so engines may stop in any order.
    std::erase(m_engines, &engine);
}

void VLNControls::BindEventScript(QObject *control, const QString &script, const QString &eventName, bool compiled)
{
    if (!control)
        return;
    // The help keyword is set, and a binding is created, even when the event name turns out to be
    // unknown and nothing gets bound.
    control->setProperty(kHelpKeywordProperty, script);
    ControlBinding *binding = ControlBinding::of(control);
    if (!binding)
        binding = new ControlBinding(control, m_host);
    const auto event = controlEventByName(eventName);
    if (!event)
        return;
    EventList &list = binding->box.list(*event);
    // Binding the same event again replaces its lines. When compiled is false, the lines are
    // preprocessed on their first run.
    list.lines = splitLines(script);
    list.compiled = compiled;
    binding->attach(*event);
}

TScriptBox *VLNControls::scriptBox(const QObject *control) const
{
    ControlBinding *binding = ControlBinding::of(control);
    return binding ? &binding->box : nullptr;
}

// Keeps m_running as a stack of the controls whose scripts are running, and the destructor pops
// the entry on a normal return and on an exception alike.
class VLNControls::RunningGuard {
public:
    RunningGuard(VLNControls &controls, QObject *control) : m_controls(controls)
    {
        m_controls.m_running.append(control);
    }
    ~RunningGuard() { m_controls.m_running.removeLast(); }
    RunningGuard(const RunningGuard &) = delete;
    RunningGuard &operator=(const RunningGuard &) = delete;

private:
    VLNControls &m_controls;
};

void VLNControls::RunEventScript(QObject *control, EventList &list)
{
    ScriptEngine *found = eventEngine();
    if (!found || !found->blockExecutor || !control)
        return;
    ScriptEngine &e = *found;
    // Each nested event script adds one entry, so a chain of events that set off further events
    // fails once it is MaxEventNesting deep.
    if (m_running.size() >= MaxEventNesting)
        throw EStackOverflow(QStringLiteral("Stack overflow"));
    CurrentEngineScope current(e);
    RunningGuard running(*this, control);
    const QString self = referenceText(ControlMark, e.objects().control(control).get());
    std::optional<CallFrameScope> frame;
    // A frame is pushed only when the engine has none, so an event that arrives during a running
    // script works within the caller's frames. The frame's name is self without its first
    // character, followed by _event.
    if (e.frames.empty())
        frame.emplace(e, self.mid(1) + QStringLiteral("_event"), e.SourceLines);
    // Preprocessing happens only once per binding, and its result replaces the bound lines.
    if (!list.compiled) {
        PreprocessScript(list.lines);
        list.compiled = true;
    }
    const QStringList lines = list.lines;   // the list may be bound anew while it runs
    SourceLinesSwap source(e, lines);
    StateRestore<int> currentLine(e.currentLine);
    ScopeFrame scope(e);
    // A fresh scope gives the script both $THIS and $SELF, and each names the control.
    scope.scope()->SetVar(QStringLiteral("$THIS"), self);
    scope.scope()->SetVar(QStringLiteral("$SELF"), self);
    RunLineList(lines);
}

void VLNControls::runFromEvent(QObject *control, EventList &list)
{
    ScriptEngine *e = eventEngine();
    if (!e)
        return;
    // No exception gets past this point into Qt's event loop. EAbort ends the script quietly,
    // engine exceptions are reported, and any other std::exception is dropped.
    try {
        RunEventScript(control, list);
    } catch (const EAbort &) {
    } catch (const Exception &error) {
        // The first bound line is the error's text, and an empty list gives an empty string.
        reportScriptError(*e, list.lines.value(0), error.message());
    } catch (const std::exception &) {
        // Nothing crosses the event loop.
    }
}

bool VLNControls::isRunning(const QObject *control) const
{
    if (!control)
        return false;
    // The walk goes up from each running control through its parents, so a control counts as
    // running when its own script or a script of anything inside it is running. Entries that have
    // been deleted read as null and are skipped.
    for (const QPointer<QObject> &running : m_running)
        for (const QObject *o = running; o; o = o->parent())
            if (o == control)
                return true;
    return false;
}

// ---- Destruction ----------------------------------------------------------------------------

void VLNControls::destroyControl(QObject *control, bool deferred)
{
    // A control that is already freed is ignored, so destroying it twice does nothing.
    if (!control || isFreedControl(control))
        return;
    QList<QPointer<QObject>> order;
    collectDestroyOrder(control, order);
    // OnDestroy scripts run parent first and before anything is removed, so each script can still
    // reach every control in the subtree.
    for (const QPointer<QObject> &o : order)
        if (TScriptBox *box = o ? scriptBox(o) : nullptr; box && !box->list(ControlEvent::OnDestroy).lines.isEmpty())
            runFromEvent(o, box->list(ControlEvent::OnDestroy));
    // This pointer turns null if an OnDestroy script deleted the control outright.
    QPointer<QObject> target = control;
    if (!target || isFreedControl(target))
        return;   // an ONDESTROY script freed it already
    // References die at once: later uses in the same script find nothing.
    for (ScriptEngine *e : m_engines)
        for (const QPointer<QObject> &o : order)
            if (o)
                e->objects().remove(e->objects().control(o).get());
    // Deletion waits when the caller asks for that, or when a script inside the subtree is still
    // running and would otherwise lose its objects while it runs. The subtree is marked freed and
    // hidden at once, and deleteLater deletes it once control returns to the event loop.
    if (deferred || isRunning(target)) {
        for (const QPointer<QObject> &o : order)
            if (o)
                o->setProperty(kFreedProperty, true);
        if (auto *w = qobject_cast<QWidget *>(target.data()))
            w->hide();
        target->deleteLater();
    } else {
        // Deleting the control also deletes its children and their bindings.
        delete target.data();
    }
}

} // namespace vrl::script

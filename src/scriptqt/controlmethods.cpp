// VLNControls: the control operations that scripts call by name. An operation whose control
// kind does not fit, and a name that is no operation, do nothing.
#include "scriptqt/controls.h"

#include "objects/designobject.h"
#include "objects/vlnimage.h"
#include "objects/vlnbrowser.h"
#include "objects/vlnvideo.h"
#include "platform/files.h"
#include "script/engine.h"
#include "script/expressions.h"
#include "script/publishedtext.h"
#include "script/values.h"
#include "scriptqt/qtscripthost.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QComboBox>
#include <QDate>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextEdit>

#include <functional>
#include <unordered_map>

namespace vrl::script {

namespace {

// The dynamic property on a browser control under which browserOperation keeps the names of the
// operations asked of it, as a string list in call order.
constexpr char kBrowserOperationsProperty[] = "Operations";

// Built afresh by RunControlMethod for each call. It carries the controls manager, the host, the
// control as an object and as a widget, and the engine's current call record. Arguments are
// evaluated from that record only when an operation asks for them.
struct MethodCall {
    VLNControls &controls;
    QtScriptHost &host;
    QObject *control;
    QWidget *widget;   // nullptr for a control that is no widget
    CallRecord call;   // the call record in force

    // Argument k as a text value.
    QString text(int k) const { return EvaluateToString(call.arg(k)); }
    int64_t integer(int k) const { return EvaluateInteger(call.arg(k)); }
    // A form is any widget that is a top-level window. SHOWMODAL, CLOSE and RELEASE act only on
    // such widgets.
    bool isForm() const { return widget && widget->isWindow(); }
};

using Method = std::function<void(const MethodCall &)>;

// A design object keeps its own visible flag, so it is told through putVisible rather than through
// its widget. Any other widget is shown or hidden directly, and a control that is no widget is
// left alone.
void setVisible(const MethodCall &m, bool visible)
{
    if (DesignObject *d = asDesignObject(m.control))
        d->putVisible(visible);
    else if (m.widget)
        m.widget->setVisible(visible);
}

// A random position from 0 up to (not including) the room left in the parent; 0 without room.
int jumpTo(int room)
{
    // bounded(room) gives 0 .. room-1. For example, a parent 300 wide and a control 100 wide leave
    // room 200, so x falls in 0..199. A control as wide as its parent, or wider, gets 0.
    return room > 0 ? int(QRandomGenerator::global()->bounded(room)) : 0;
}

// Moves the control to a random spot that keeps it wholly inside its parent on each axis where it
// fits. A control without a parent widget stays put.
void jump(const MethodCall &m)
{
    if (!m.widget || !m.widget->parentWidget())
        return;
    const QSize parent = m.widget->parentWidget()->size();
    m.widget->move(jumpTo(parent.width() - m.widget->width()), jumpTo(parent.height() - m.widget->height()));
}

// Goes through SetControlProperty with "TEXT", so the text lands wherever a script's TEXT
// assignment would put it. A failure raises the same exception as that assignment.
void setText(const MethodCall &m, const QString &text)
{
    m.controls.SetControlProperty(m.control, QStringLiteral("TEXT"), text);
}

// The three edit kinds that LOADFROMFILE accepts, matching the three that onEdit dispatches to.
bool isEdit(const QObject *o)
{
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QTextEdit *>(o)
        || qobject_cast<const QPlainTextEdit *>(o);
}

// Runs one of the editing operations on whichever edit the control is.
template <typename LineEditOp, typename TextEditOp>
void onEdit(const MethodCall &m, LineEditOp lineOp, TextEditOp textOp)
{
    // The line-edit operation is tried first. The second operation must accept both QTextEdit and
    // QPlainTextEdit, which is why callers pass a generic lambda. A control of any other kind is
    // left untouched.
    if (auto *edit = qobject_cast<QLineEdit *>(m.control))
        lineOp(edit);
    else if (auto *memo = qobject_cast<QTextEdit *>(m.control))
        textOp(memo);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(m.control))
        textOp(plain);
}

// A list widget only loses its selection; its items stay.
void clearSelection(const MethodCall &m)
{
    if (auto *list = qobject_cast<QListWidget *>(m.control)) {
        list->clearSelection();
        return;
    }
    // On an edit the selected text goes, as the class library's ClearSelection does.
    onEdit(
        m, [](QLineEdit *e) { if (e->hasSelectedText()) e->del(); },
        [](auto *e) { e->textCursor().removeSelectedText(); });
}

// The string list of a control: a list's or combo box's items, a memo's lines.
std::optional<QMetaProperty> stringList(QObject *control)
{
    // The first of Items, then Lines, that is a writable QStringList property is used. A read-only
    // or differently typed property of that name is passed over.
    for (const char *name : {"Items", "Lines"})
        if (const auto p = findPublishedProperty(control, QLatin1String(name));
            p && p->metaType().id() == QMetaType::QStringList && p->isWritable())
            return p;
    // With nullopt, insertLine does nothing and lineCount reports -1.
    return std::nullopt;
}

// index == count is allowed, since it inserts after the last line. With 3 items, 0..3 pass, while
// 4 or -1 throw EListError carrying the index.
void checkIndex(int64_t index, int count)
{
    if (index < 0 || index > count)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Lists and combo boxes are tested before the generic string-list property, so their own items are
// inserted in place. A memo's Lines is read whole, extended, then written back.
void insertLine(const MethodCall &m, int64_t index, const QString &line)
{
    if (auto *list = qobject_cast<QListWidget *>(m.control)) {
        checkIndex(index, list->count());
        list->insertItem(int(index), line);
    } else if (auto *combo = qobject_cast<QComboBox *>(m.control)) {
        checkIndex(index, combo->count());
        combo->insertItem(int(index), line);
    } else if (const auto p = stringList(m.control)) {
        QStringList lines = p->read(m.control).toStringList();
        // The check comes before the insert, so a bad index leaves the property unwritten.
        checkIndex(index, int(lines.size()));
        lines.insert(qsizetype(index), line);
        p->write(m.control, lines);
    }
}

// -1 marks a control with no string list, which ADD and INSERT take as "do nothing" rather than as
// a count.
int lineCount(QObject *control)
{
    if (auto *list = qobject_cast<QListWidget *>(control))
        return list->count();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->count();
    if (const auto p = stringList(control))
        return int(p->read(control).toStringList().size());
    return -1;
}

// A line edit writes its text only when that text is non-empty, so an empty edit leaves any
// existing file as it is. A list writes its items and a QTextEdit its lines; any other control
// writes nothing. The bytes are Windows-1251.
void saveToFile(const MethodCall &m)
{
    // The file name is resolved before the control kind is checked, so argument 1 is evaluated
    // even when nothing gets written.
    const QString file = ScriptFilePath(m.text(1));
    if (auto *edit = qobject_cast<QLineEdit *>(m.control)) {
        if (!edit->text().isEmpty())
            writeFileAtomically(file, toCp1251(edit->text()));
        return;
    }
    QStringList lines;
    if (auto *list = qobject_cast<QListWidget *>(m.control)) {
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
    } else if (auto *memo = qobject_cast<QTextEdit *>(m.control)) {
        lines = splitLines(memo->toPlainText());
    } else {
        return;
    }
    writeFileAtomically(file, toCp1251(joinLines(lines)));
}

void browserOperation(const MethodCall &m, const QString &name)
{
    // The browser is a placeholder here: it keeps what it was asked to do.
    if (!qobject_cast<TVLNBrowser *>(m.control))
        return;
    // Reads the list so far (empty on the first call) and writes it back with this name appended.
    // For example, GOHOME then REFRESH leave ["GOHOME", "REFRESH"].
    QStringList done = m.control->property(kBrowserOperationsProperty).toStringList();
    done << name;
    m.control->setProperty(kBrowserOperationsProperty, done);
}

// Calls the given image step through the member pointer, only on an image control.
void imageStep(const MethodCall &m, void (TVLNImage::*step)())
{
    if (auto *image = qobject_cast<TVLNImage *>(m.control))
        (image->*step)();
}

// The video object's published methods; false for another control.
bool videoOperation(const MethodCall &m, void (TVLNVideo::*operation)())
{
    // The result tells CLEAR and STOP whether the control was a video, so they can fall back to
    // their other meaning.
    auto *video = qobject_cast<TVLNVideo *>(m.control);
    if (video)
        (video->*operation)();
    return video;
}

// Built once, on first use, as a function-local static. Keys are the upper-case Latin-1 names and
// lookups are exact, so the caller must pass the name already in that case.
const std::unordered_map<QString, Method> &methods()
{
    static const std::unordered_map<QString, Method> table = [] {
        std::unordered_map<QString, Method> t;
        // Lets several names share one method, as DESTROY and FREE do. emplace keeps the first
        // entry for a name.
        const auto add = [&t](std::initializer_list<const char *> names, const Method &m) {
            for (const char *name : names)
                t.emplace(QString::fromLatin1(name), m);
        };
        add({"SHOW"}, [](const MethodCall &m) { setVisible(m, true); });
        add({"HIDE"}, [](const MethodCall &m) { setVisible(m, false); });
        add({"DESTROY", "FREE"}, [](const MethodCall &m) { m.controls.destroyControl(m.control); });
        add({"BRINGTOFRONT"}, [](const MethodCall &m) { if (m.widget) m.widget->raise(); });
        add({"SENDTOBACK"}, [](const MethodCall &m) { if (m.widget) m.widget->lower(); });
        add({"ENABLE"}, [](const MethodCall &m) { if (m.widget) m.widget->setEnabled(true); });
        add({"DISABLE"}, [](const MethodCall &m) { if (m.widget) m.widget->setEnabled(false); });
        add({"REPAINT"}, [](const MethodCall &m) { if (m.widget) m.widget->repaint(); });
        add({"INVALIDATE"}, [](const MethodCall &m) { if (m.widget) m.widget->update(); });
        add({"SETDATE"}, [](const MethodCall &m) {
            // Dates and times use the short format of the default locale, so the text follows the
            // system's locale settings.
            setText(m, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        });
        add({"SETTIME"}, [](const MethodCall &m) {
            setText(m, QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
        });
        add({"SETDATETIME"}, [](const MethodCall &m) {
            setText(m, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
        });
        add({"JUMP"}, jump);
        // A video is cleared as a video; every other control has its text set empty through TEXT.
        add({"CLEAR"}, [](const MethodCall &m) {
            if (!videoOperation(m, &TVLNVideo::Clear))
                setText(m, QString());
        });
        // Runs the form modally through the host; a widget that is no top-level window is ignored.
        add({"SHOWMODAL"}, [](const MethodCall &m) { if (m.isForm()) m.host.runModal(m.widget); });
        add({"CLOSE"}, [](const MethodCall &m) {
            if (!m.isForm())
                return;
            // The form whose script is running closes once the script has returned.
            if (m.controls.isRunning(m.widget))
                QMetaObject::invokeMethod(m.widget, &QWidget::close, Qt::QueuedConnection);
            else
                m.widget->close();
        });
        // Unlike DESTROY, RELEASE acts only on forms, and it passes true to destroyControl.
        add({"RELEASE"}, [](const MethodCall &m) { if (m.isForm()) m.controls.destroyControl(m.widget, true); });
        // Switches the control's layout off so it stops arranging the children, until ENABLEALIGN
        // switches it back on. A widget without a layout is unaffected.
        add({"DISABLEALIGN"}, [](const MethodCall &m) {
            if (m.widget && m.widget->layout())
                m.widget->layout()->setEnabled(false);
        });
        add({"ENABLEALIGN"}, [](const MethodCall &m) {
            if (m.widget && m.widget->layout())
                m.widget->layout()->setEnabled(true);
        });
        // A list deletes every selected item, which also takes it out of the list. A combo box
        // removes only its current item, and nothing when there is no current item (index -1).
        add({"DELETESELECTED"}, [](const MethodCall &m) {
            if (auto *list = qobject_cast<QListWidget *>(m.control))
                qDeleteAll(list->selectedItems());
            else if (auto *combo = qobject_cast<QComboBox *>(m.control); combo && combo->currentIndex() >= 0)
                combo->removeItem(combo->currentIndex());
        });
        add({"SELECTALL"}, [](const MethodCall &m) {
            if (auto *list = qobject_cast<QListWidget *>(m.control))
                list->selectAll();
            else
                onEdit(m, [](QLineEdit *e) { e->selectAll(); }, [](auto *e) { e->selectAll(); });
        });
        add({"CLEARSELECTED", "CLEARSELECTION"}, clearSelection);
        add({"PASTE"}, [](const MethodCall &m) { onEdit(m, [](QLineEdit *e) { e->paste(); }, [](auto *e) { e->paste(); }); });
        add({"CUT"}, [](const MethodCall &m) { onEdit(m, [](QLineEdit *e) { e->cut(); }, [](auto *e) { e->cut(); }); });
        add({"COPY"}, [](const MethodCall &m) { onEdit(m, [](QLineEdit *e) { e->copy(); }, [](auto *e) { e->copy(); }); });
        add({"UNDO"}, [](const MethodCall &m) { onEdit(m, [](QLineEdit *e) { e->undo(); }, [](auto *e) { e->undo(); }); });
        // A text edit drops its document's undo and redo stacks. A line edit has no such call,
        // hence the rewrite of its own text.
        add({"CLEARUNDO"}, [](const MethodCall &m) {
            onEdit(
                m,
                [](QLineEdit *e) {
                    // Setting the text clears the history; the text and the cursor stay.
                    const QSignalBlocker quiet(e);
                    const int cursor = e->cursorPosition();
                    // Signals are blocked around this rewrite, so it reaches no text-change
                    // handler.
                    e->setText(e->text());
                    e->setCursorPosition(cursor);
                },
                [](auto *e) { e->document()->clearUndoRedoStacks(); });
        });
        // Only an edit control loads. The file's text replaces its content through TEXT.
        add({"LOADFROMFILE"}, [](const MethodCall &m) {
            if (isEdit(m.control))
                setText(m, LoadFileAsText(m.text(1)));
        });
        add({"SAVETOFILE"}, saveToFile);
        // Appends by inserting at index count, which checkIndex accepts. For example, a list of 2
        // items gets the new line at index 2.
        add({"ADD"}, [](const MethodCall &m) {
            const int count = lineCount(m.control);
            if (count >= 0)
                insertLine(m, count, m.text(1));
        });
        // Argument 1 is the index and argument 2 the text. An index beyond the count throws
        // EListError.
        add({"INSERT"}, [](const MethodCall &m) {
            if (lineCount(m.control) >= 0)
                insertLine(m, m.integer(1), m.text(2));
        });
        add({"NEXTIMAGE"}, [](const MethodCall &m) { imageStep(m, &TVLNImage::NextImage); });
        add({"BACKIMAGE"}, [](const MethodCall &m) { imageStep(m, &TVLNImage::BackImage); });
        add({"LASTIMAGE"}, [](const MethodCall &m) { imageStep(m, &TVLNImage::LastImage); });
        add({"FIRSTIMAGE"}, [](const MethodCall &m) { imageStep(m, &TVLNImage::FirstImage); });
        add({"RANDOMIMAGE"}, [](const MethodCall &m) { imageStep(m, &TVLNImage::RandomImage); });
        add({"PLAY"}, [](const MethodCall &m) { videoOperation(m, &TVLNVideo::Play); });
        add({"PAUSE"}, [](const MethodCall &m) { videoOperation(m, &TVLNVideo::Pause); });
        // Each of these names gets its own lambda, capturing that name, so the browser records
        // which operation was asked.
        for (const char *name : {"GOBACK", "GOHOME", "GOFORWORD", "GOSEARCH", "STOP", "QUIT", "REFRESH", "REFRESH2",
                                 "BROWSEPROPERTIES"}) {
            const QString operation = QString::fromLatin1(name);
            // Only STOP tries the video first. Otherwise, or when the control is no video, the
            // name is recorded on a browser, and any other control ignores it.
            add({name}, [operation](const MethodCall &m) {
                // A video stops; a browser does the operation of that name.
                if (operation != QLatin1String("STOP") || !videoOperation(m, &TVLNVideo::Stop))
                    browserOperation(m, operation);
            });
        }
        return t;
    }();
    return table;
}

} // namespace

// A null control, a control already freed and an unknown name all return quietly. The method name
// must match a table key exactly.
void VLNControls::RunControlMethod(QObject *control, const QString &method)
{
    if (!control || isFreedControl(control))
        return;
    const auto it = methods().find(method);
    if (it == methods().end())
        return;
    const ScriptEngine *e = currentEngine();
    it->second(MethodCall{*this, m_host, control, qobject_cast<QWidget *>(control), e ? e->currentCall() : CallRecord{}});
}

} // namespace vrl::script

// vrltool inspect [--program-dir DIR] PROJECTDIR FORM NAMES CONTROL VALUE: the designer started
// offscreen on the project, FORM shown, the objects NAMES selected (comma-separated, the first
// current), VALUE given to the inspector control CONTROL as a person gives it, the form saved
// as the save command does; prints the log lines from the first "Set property" on, without
// their time. The program folder is a temporary copy of the assembled one unless DIR is given.
//
// How VALUE is given: check boxes are clicked into 1 or 0; number edits get the text typed and
// a key released; up-downs get a click on "up" or "down"; choice lists the entry of that text;
// text fields the text confirmed in their editor; resource fields the file of that path (full
// or below Res) picked from their menu, picture fields that file confirmed in the picture
// viewer ("" clears them; the address field takes other text typed); colour fields and
// buttons the colour (a name, decimal or "$" hexadecimal) picked in the palette; event buttons
// and edits the script lines confirmed in the event editor.
#include "builder/prebuild.h"
#include "common/klvcolordialogbtn.h"
#include "common/klvcolorform.h"
#include "common/klvcombocolor.h"
#include "common/klveditcolor.h"
#include "common/klveditfiles.h"
#include "common/klvedittext.h"
#include "common/klvtextdialogfrm.h"
#include "common/modalhook.h"
#include "common/updown.h"
#include "designer/designerstate.h"
#include "designer/formio/formbridge.h"
#include "designer/inspector/inspector.h"
#include "designer/messages.h"
#include "designer/published.h"
#include "designer/resources/picview.h"
#include "designer/shell/application.h"
#include "designer/shell/mainwindow.h"
#include "designer/shell/startup.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "platform/paths.h"
#include "platform/shellfiles.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/strings.h"
#include "tools/command.h"
#include "tools/designersession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using vrl::tool::writeErr;

constexpr char kUsage[] = "usage: vrltool inspect [--program-dir DIR] PROJECTDIR FORM NAMES CONTROL VALUE\n";

using vrl::tool::Refusal;

void releaseKey(QLineEdit *edit)
{
    const QString text = edit->text();
    const QChar last = text.isEmpty() ? QChar() : text.back();
    const int key = last.isNull() ? int(Qt::Key_Backspace) : last.unicode() < 0x80 ? int(last.toUpper().unicode()) : int(Qt::Key_unknown);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, last.isNull() ? QString() : QString(last));
    QApplication::sendEvent(edit, &release);
}

void typeThenRelease(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    releaseKey(edit);
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Every modal window the action opens gets this answer.
void answerModals(std::function<void(QDialog &)> answer)
{
    vrl::modalHook = [answer = std::move(answer)](QDialog &dialog) {
        if (answer)
            answer(dialog);
    };
}

void answerPalette(vrl::TColor color)
{
    answerModals([color](QDialog &dialog) {
        if (auto *palette = qobject_cast<vrl::TKLVColorForm *>(&dialog)) {
            palette->SelectedColor = color;
            palette->done(QDialog::Accepted);
        }
    });
}

void giveCheckBox(QCheckBox *box, const QString &value)
{
    if (value != QLatin1String("1") && value != QLatin1String("0"))
        throw Refusal{QStringLiteral("the value of a check box is 1 or 0")};
    const bool wanted = value == QLatin1String("1");
    // The box shows the other state first, so that one click ends on the value.
    if (box->isChecked() == wanted) {
        const QSignalBlocker quiet(box);
        box->setChecked(!wanted);
    }
    box->click();
}

void giveUpDown(vrl::TUpDown *upDown, const QString &value)
{
    if (!vrl::sameText(value, QStringLiteral("up")) && !vrl::sameText(value, QStringLiteral("down")))
        throw Refusal{QStringLiteral("the value of an up-down is up or down")};
    const bool up = vrl::sameText(value, QStringLiteral("up"));
    const QPoint at(upDown->width() / 2, up ? upDown->height() / 4 : upDown->height() * 3 / 4);
    sendMouse(upDown, QEvent::MouseButtonPress, at);
    sendMouse(upDown, QEvent::MouseButtonRelease, at);
}

void giveChoice(QComboBox *choice, const QString &value)
{
    const int index = choice->findText(value);
    if (index < 0)
        throw Refusal{QStringLiteral("%1 has no entry \"%2\"").arg(choice->objectName(), value)};
    choice->setCurrentIndex(index);
    emit choice->activated(index);
}

void giveText(vrl::TKLVEditText *field, const QString &value)
{
    answerModals([value](QDialog &dialog) {
        if (auto *editor = qobject_cast<vrl::TKLVTextDialogFrm *>(&dialog)) {
            editor->Memo->setPlainText(value);
            editor->OkBtn->click();
        }
    });
    field->button()->click();
}

void giveFile(vrl::TKLVEditFiles *field, const QString &value, bool typedOtherwise)
{
    if (value.isEmpty()) {
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), field->edit()->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field->edit(), &twice);
        return;
    }
    const QString wanted = QDir::cleanPath(QDir::isAbsolutePath(value) ? value : vrl::joinPath(field->ResPath, value));
    if (field->getReadOnly()) {
        // A picture field: the picture viewer shows the file and OK makes it a resource.
        answerModals([wanted](QDialog &dialog) {
            if (auto *viewer = qobject_cast<vrl::TfmPicView *>(&dialog)) {
                viewer->PicturePath = wanted;
                viewer->b_Ok->click();
            }
        });
        return field->button()->click();
    }
    field->button()->click();
    const qsizetype tag = field->paths().indexOf(wanted);
    QMenu *menu = field->menu();
    if (tag >= 0 && menu) {
        for (QAction *item : menu->findChildren<QAction *>())
            if (item->data().isValid() && item->data().toInt() == tag) {
                item->trigger();
                menu->close();
                return;
            }
    }
    if (menu)
        menu->close();
    if (!typedOtherwise)
        throw Refusal{QStringLiteral("%1 offers no file \"%2\"").arg(field->objectName(), value)};
    typeThenRelease(field->edit(), value);
}

void giveScript(vrl::Inspector &inspector, QWidget *control, const QString &value)
{
    vrl::Form1->EventEditor = [value](const QString &, QStringList &) -> std::optional<QStringList> {
        return vrl::splitLines(value);
    };
    inspector.EventClick(control);
    vrl::Form1->EventEditor = nullptr;
}

// Gives the value to the control the way its kind takes it.
void giveValue(vrl::Inspector &inspector, QWidget *control, const QString &value)
{
    const bool eventControl = control->parentWidget() && control->parentWidget()->objectName().startsWith(QLatin1String("e_"));
    if (eventControl)
        return giveScript(inspector, control, value);
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return giveCheckBox(box, value);
    if (auto *upDown = qobject_cast<vrl::TUpDown *>(control))
        return giveUpDown(upDown, value);
    if (auto *colors = qobject_cast<vrl::TKLVComboColor *>(control)) {
        answerPalette(vrl::stringToColor(value));
        sendMouse(colors, QEvent::MouseButtonPress, QPoint(4, 4));
        return sendMouse(colors, QEvent::MouseButtonRelease, QPoint(4, 4));
    }
    if (auto *choice = qobject_cast<QComboBox *>(control))
        return giveChoice(choice, value);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return typeThenRelease(edit, value);
    if (auto *text = qobject_cast<vrl::TKLVEditText *>(control))
        return giveText(text, value);
    if (auto *files = qobject_cast<vrl::TKLVEditFiles *>(control)) {
        const vrl::inspector::Control *row = inspector.controlRow(control);
        return giveFile(files, value, row && row->kind == vrl::inspector::Kind::UrlField);
    }
    if (auto *color = qobject_cast<vrl::TKLVEditColor *>(control)) {
        answerPalette(vrl::stringToColor(value));
        return color->button()->click();
    }
    if (auto *swatch = qobject_cast<vrl::TKLVColorDialogBtn *>(control)) {
        answerPalette(vrl::stringToColor(value));
        return swatch->click();
    }
    throw Refusal{QStringLiteral("%1 is no inspector control").arg(control->objectName())};
}

// The control of that name on the inspector's pages or its form settings panel.
QWidget *inspectorControl(const QString &name)
{
    for (QWidget *area : {static_cast<QWidget *>(vrl::Form1->sPageControl1), vrl::Form1->p_Form})
        if (auto *found = area->findChild<QWidget *>(name))
            return found;
    return nullptr;
}

void selectObjects(const QStringList &names)
{
    vrl::TForm2 *surface = vrl::Form1->surface();
    QList<QWidget *> objects;
    for (const QString &name : names) {
        auto *object = qobject_cast<QWidget *>(surface->FindComponent(name));
        if (!object || vrl::componentTag(object) == vrl::kOwnComponentTag)
            throw Refusal{QStringLiteral("the form has no object \"%1\"").arg(name)};
        objects << object;
    }
    surface->ClearCTRL();
    for (QWidget *object : objects)
        surface->AddControl(object);
    vrl::SelectedObjectIndex = surface->ComponentIndex(objects.value(0));
    vrl::Form1->SetProp();
}

// The log lines from the first "Set property" on, without their time.
QByteArray logFrom(qsizetype mark)
{
    QByteArray out;
    bool started = false;
    for (qsizetype i = mark; i < vrl::SessionLog.size(); ++i) {
        const QString &line = vrl::SessionLog[i];
        const QString message = line.mid(line.indexOf(QStringLiteral(": ")) + 2);
        started = started || vrl::startsWithText(message, QStringLiteral("Set property"));
        if (started)
            out += message.toUtf8() + '\n';
    }
    return out;
}

int inspect(const QStringList &args)
{
    QString programDir;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--program-dir")) {
            if (i + 1 >= args.size()) {
                writeErr(QLatin1String(kUsage));
                return 2;
            }
            programDir = args[++i];
        } else {
            positional << args[i];
        }
    }
    if (positional.size() != 5) {
        writeErr(QLatin1String(kUsage));
        return 2;
    }
    const QString projectDir = vrl::withTrailingSlash(QDir(positional[0]).absolutePath());
    const QString form = positional[1];
    const QStringList names = positional[2].split(u',', Qt::SkipEmptyParts);
    const QString controlName = positional[3];
    const QString value = positional[4];
    if (!QFileInfo(projectDir).isDir()) {
        writeErr(QStringLiteral("vrltool inspect: no project folder \"%1\"\n").arg(positional[0]));
        return 1;
    }
    if (names.isEmpty()) {
        writeErr(QStringLiteral("vrltool inspect: no object named\n"));
        return 1;
    }

    // Nothing is written into the assembled program folder, nor into the user's registry.
    QTemporaryDir work;
    if (programDir.isEmpty()) {
        programDir = vrl::tool::scratchProgramFolder(work.path());
        if (programDir.isEmpty()) {
            writeErr(QStringLiteral("vrltool inspect: cannot copy the program folder %1\n").arg(QStringLiteral(VRL_DIST_DIR)));
            return 1;
        }
    }
    programDir = vrl::withTrailingSlash(QDir(programDir).absolutePath());
    if (qEnvironmentVariableIsEmpty("VRL_REGISTRY_FILE"))
        qputenv("VRL_REGISTRY_FILE", vrl::joinPath(work.path(), QStringLiteral("registry.json")).toUtf8());

    QStringList failures;
    vrl::messageBoxHook = [&failures](const QString &, const QString &text, QMessageBox::StandardButtons) {
        failures << text;
        return QMessageBox::No;
    };
    answerModals({});
    vrl::InstallBuildPrePass(programDir);

    const QString list = vrl::resolveCaseInsensitive(projectDir, vrl::kProjectFormListFile);
    if (vrl::runStartup(vrl::joinPath(programDir, QStringLiteral("Vorlane VRL")), {list})
        != vrl::StartupResult::Running) {
        writeErr(QStringLiteral("vrltool inspect: the designer did not start: %1\n").arg(failures.join(u' ')));
        return 1;
    }
    // Errors are reported on standard error, not in the designer's error dialog.
    vrl::ApplicationExceptionHandler = [&failures](const QString &message) { failures << message; };
    const int rc = vrl::tool::runRefusable(QStringLiteral("inspect"), [&] {
        if (!failures.isEmpty())
            throw Refusal{failures.join(u'\n')};
        vrl::tool::showProjectForm(form);
        selectObjects(names);
        vrl::Inspector &inspector = *vrl::Form1->inspector();
        QWidget *control = inspectorControl(controlName);
        if (!control)
            throw Refusal{QStringLiteral("%1 is no inspector control").arg(controlName)};
        // The control's page comes to the front, as when a person reaches it.
        if (vrl::Form1->inspector()->eventsPage()->isAncestorOf(control))
            vrl::Form1->sPageControl1->setCurrentWidget(vrl::Form1->inspector()->eventsPage());
        else if (vrl::Form1->p_Form->isAncestorOf(control))
            vrl::Form1->Frm_Panel_Show();
        // The window's first binding tick, which a person waits out before reaching a field.
        vrl::Form1->anyForm().BindResourceFields();
        QApplication::processEvents();
        const qsizetype mark = vrl::SessionLog.size();
        giveValue(inspector, control, value);
        QApplication::processEvents();
        if (!failures.isEmpty())
            throw Refusal{failures.join(u'\n')};
        vrl::tool::saveShownForm();
        vrl::tool::writeOut(logFrom(mark));
    });
    vrl::tool::endDesignerCommand();
    return rc;
}

} // namespace

VRL_TOOL_COMMAND("inspect", "[--program-dir DIR] PROJECTDIR FORM NAMES CONTROL VALUE  (VALUE given to an inspector "
                            "control on the selected objects, the form saved; prints the log from \"Set property\")",
                 vrl::tool::AppKind::Gui, inspect)

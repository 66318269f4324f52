/*
 * Implements the shared inspector fixture and the free helpers that drive the designer's widgets
 * the way a person would. SetUp starts the designer with the runtime module and a quiet config,
 * keeps its surface and inspector, and collects application exception messages in errors. make,
 * object and select create design objects, find them by name on the surface and make a group
 * current. chooseText and chooseColor set modalHook to answer the dialog before the click that
 * opens it, and clear the hook afterwards.
 */
#include "inspector_fixture.h"

#include "common/klvcolordialog.h"
#include "common/klvcolordialogbtn.h"
#include "common/klvcolorform.h"
#include "common/klveditcolor.h"
#include "common/klveditfiles.h"
#include "common/klvedittext.h"
#include "common/klvtextdialogfrm.h"
#include "common/modalhook.h"
#include "common/updown.h"
#include "designer/designerstate.h"
#include "designer/inspector/inspector.h"
#include "designer/shell/application.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vrl::test {

void InspectorTest::SetUp()
{
    ProgramFolderTest::SetUp();
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());
    surface = Form1->surface();
    inspector = Form1->inspector();
    ASSERT_NE(inspector, nullptr);
    // Reported exceptions land in errors instead of being shown, so tests can check that errors
    // stays empty.
    ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
}

void InspectorTest::TearDown()
{
    // Cleared first so that a hook capturing this fixture is not left behind for a later test.
    modalHook = nullptr;
    // Closing one popup, such as a resource submenu, can leave its parent menu active, so the loop
    // runs until no popup remains.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    ProgramFolderTest::TearDown();
}

QWidget *InspectorTest::make(const QString &className, const QString &name)
{
    QWidget *made = nullptr;
    runGuarded([&] { made = Form1->CreateDesignObject(className, name); });
    // On failure the expectation reports the class name, and null is still returned to the caller.
    EXPECT_NE(made, nullptr) << className.toStdString();
    return made;
}

QWidget *InspectorTest::object(const QString &name) const
{
    return qobject_cast<QWidget *>(surface->FindComponent(name));
}

void InspectorTest::select(const QStringList &names)
{
    surface->ClearCTRL();
    for (const QString &name : names)
        surface->AddControl(object(name));
    // The first name becomes the current object, and SetProp then refreshes the inspector's panels
    // for it. processEvents lets queued updates land before the test reads controls.
    SelectedObjectIndex = surface->ComponentIndex(object(names.value(0)));
    Form1->SetProp();
    QApplication::processEvents();
}

QStringList InspectorTest::loggedSince(qsizetype mark, const QString &prefix) const
{
    QStringList lines;
    for (qsizetype i = mark; i < SessionLog.size(); ++i) {
        // The message is the text after the first ": ", so "Info: Saved" gives "Saved". With no ":
        // ", indexOf gives -1 and mid(1) drops only the first character.
        const QString message = SessionLog[i].mid(SessionLog[i].indexOf(QStringLiteral(": ")) + 2);
        if (message.startsWith(prefix))
            lines << message;
    }
    return lines;
}

void click(QWidget *widget)
{
    // A check box takes clicks on its box and caption only.
    const QPoint at = qobject_cast<QCheckBox *>(widget) ? QPoint(8, widget->height() / 2) : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

void typeThenRelease(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->setText(text);
    const QChar last = text.isEmpty() ? QChar() : text.back();
    // Empty text sends Backspace. An ASCII last character sends its upper-case code, so "ab" gives
    // Qt::Key_B. Any other character sends Key_unknown with the character as its text.
    const int key = last.isNull() ? int(Qt::Key_Backspace) : last.unicode() < 0x80 ? int(last.toUpper().unicode()) : int(Qt::Key_unknown);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, last.isNull() ? QString() : QString(last));
    QApplication::sendEvent(edit, &release);
}

void chooseEntry(QComboBox *choice, const QString &text)
{
    const int index = choice->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    choice->showPopup();
    QApplication::processEvents();
    QAbstractItemView *view = choice->view();
    const QModelIndex item = choice->model()->index(index, 0);
    // Scrolling first gives the item a visible rect inside the popup, so the click lands on it as
    // a user's would.
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    QApplication::processEvents();
}

void chooseText(TKLVEditText *field, const QString &text)
{
    modalHook = [text](QDialog &dialog) {
        if (auto *editor = qobject_cast<TKLVTextDialogFrm *>(&dialog)) {
            editor->Memo->setPlainText(text);
            QTest::mouseClick(editor->OkBtn, Qt::LeftButton);
        }
    };
    click(field->button());
    modalHook = nullptr;
}

void chooseColor(QWidget *fieldOrButton, TColor swatch)
{
    modalHook = [swatch](QDialog &dialog) {
        auto *palette = qobject_cast<TKLVColorForm *>(&dialog);
        if (!palette)
            return;
        // Only an exact swatch match is clicked; when none matches, the hook clicks nothing.
        for (int i = 0; i < TKLVColorForm::SwatchCount; ++i)
            if (TKLVColorForm::SwatchColors[i] == swatch) {
                QTest::mouseClick(palette->Swatches.at(i), Qt::LeftButton);
                return;
            }
    };
    // Edit-with-button fields open the palette through their button; any other widget is clicked
    // directly.
    if (auto *field = qobject_cast<TKLVEditBtn *>(fieldOrButton))
        click(field->button());
    else
        click(fieldOrButton);
    modalHook = nullptr;
}

void chooseFile(TKLVEditFiles *field, const QString &relativePath)
{
    click(field->button());
    QMenu *menu = field->menu();
    ASSERT_NE(menu, nullptr);
    // "Sounds/beep.wav" opens the submenu "Sounds", then triggers "beep.wav". A menu text "&&"
    // stands for "&", so it is undone before comparing, and the last matching action wins.
    const QStringList parts = relativePath.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QAction *found = nullptr;
        for (QAction *a : menu->actions())
            if (QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == parts[i])
                found = a;
        ASSERT_NE(found, nullptr) << parts[i].toStdString();
        if (i + 1 < parts.size()) {
            menu = found->menu();
            ASSERT_NE(menu, nullptr);
        } else {
            found->trigger();
        }
    }
    field->menu()->close();
    QApplication::processEvents();
}

void clickArrow(TUpDown *upDown, bool up)
{
    // The upper quarter hits the up arrow and the lower quarter the down arrow; with a height of
    // 20 that is y=5 or y=15.
    const QPoint at(upDown->width() / 2, up ? upDown->height() / 4 : upDown->height() * 3 / 4);
    QTest::mouseClick(upDown, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

} // namespace vrl::test

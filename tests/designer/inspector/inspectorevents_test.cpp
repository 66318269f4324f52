// The events page: the event buttons open the event editor on the current object's script; OK
// gives every selected object the lines and saves them into the stores and the form's files.
#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/inspector/inspector.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "inspector_fixture.h"
#include "platform/files.h"
#include "projectfiles/inibox.h"
#include "scripteditors/codeeditor.h"
#include "scripteditors/easyeditor.h"
#include "scripteditors/scripttextedit.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace vrl;
using namespace vrl::test;

namespace {

class InspectorEvents : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        make(QStringLiteral("TVLNLabel"), QStringLiteral("Label_1"));
        make(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
        make(QStringLiteral("TVLNEdit"), QStringLiteral("Edit_1"));
        Form1->sPageControl1->setCurrentIndex(1);
    }

    // Answers the event editor: remembers its caption and lines, then types `text` in its code
    // editor and confirms both, or cancels when there is none.
    void answerEditor(std::optional<QString> text)
    {
        modalHook = [this, text](QDialog &dialog) {
            if (&dialog == CodEdit && text) {
                CodEdit->SynEdit1->setPlainText(*text);
                return QTest::mouseClick(CodEdit->b_Ok, Qt::LeftButton);
            }
            if (&dialog != EasyEditor)
                return;
            captions << EasyEditor->windowTitle();
            shownText = EasyEditor->EditorLines.join(u'\n');
            if (!text)
                return QTest::mouseClick(EasyEditor->Button4, Qt::LeftButton);
            QTest::mouseClick(EasyEditor->Button(QStringLiteral("SpeedButton9")), Qt::LeftButton);
            QTest::mouseClick(EasyEditor->Button3, Qt::LeftButton);
        };
    }

    QStringList lines(const QString &name, const char *event) const
    {
        return object(name)->property(event).toStringList();
    }

    // The design file of the current form, as text.
    QString designFile() const
    {
        return fromCp1251(readFileBytes(ProjectDir + Form1->CurrentFormName() + QStringLiteral(".vnf")));
    }

    QStringList captions;
    QString shownText;
};

TEST_F(InspectorEvents, OkGivesEverySelectedObjectTheLinesAndSavesThemAll)
{
    object(QStringLiteral("Label_1"))->setProperty("CodeList", QStringList{QStringLiteral("BEEP")});
    select({QStringLiteral("Label_1"), QStringLiteral("Button_1")});
    answerEditor(QStringLiteral("MESSAGE(\"Привет; мир\")\nBEEP"));
    click(control(QStringLiteral("btn_CodeList")));

    EXPECT_EQ(captions, QStringList{QStringLiteral("VLNScript ") + ScriptVersion + QStringLiteral(": CodeList - \"Label_1\"")});
    EXPECT_EQ(shownText, QStringLiteral("BEEP"));
    const QStringList expected{QStringLiteral("MESSAGE(\"Привет; мир\")"), QStringLiteral("BEEP")};
    EXPECT_EQ(lines(QStringLiteral("Label_1"), "CodeList"), expected);
    EXPECT_EQ(lines(QStringLiteral("Button_1"), "CodeList"), expected);
    EXPECT_TRUE(lines(QStringLiteral("Edit_1"), "CodeList").isEmpty());
    // Both objects reach the store and the file, the last selected one too.
    const TVirtualIniFile &store = DesignFormStore().ini(Form1->CurrentFormName());
    int saved = 0;
    for (const QString &section : store.readSections())
        if (store.readString(section, QStringLiteral("r2"), QString()) == QLatin1String("BEEP"))
            ++saved;
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(designFile().count(QStringLiteral("r1=\"MESSAGE(")), 2);
    EXPECT_TRUE(control(QStringLiteral("edt_CodeList"))->font().bold());
}

TEST_F(InspectorEvents, CancelChangesNothing)
{
    select({QStringLiteral("Label_1"), QStringLiteral("Button_1")});
    const QString file = ProjectDir + Form1->CurrentFormName() + QStringLiteral(".vnf");
    ASSERT_FALSE(QFile::exists(file));
    answerEditor(std::nullopt);
    click(control(QStringLiteral("btn_CodeMEnter")));
    EXPECT_EQ(captions.size(), 1);
    EXPECT_TRUE(lines(QStringLiteral("Label_1"), "CodeMEnter").isEmpty());
    EXPECT_TRUE(lines(QStringLiteral("Button_1"), "CodeMEnter").isEmpty());
    EXPECT_FALSE(QFile::exists(file)) << "nothing is saved";
    EXPECT_FALSE(control(QStringLiteral("edt_CodeMEnter"))->font().bold());
}

TEST_F(InspectorEvents, DoubleClickOnTheEditOpensTheSameEditorUnderThePanelsName)
{
    select({QStringLiteral("Edit_1")});
    answerEditor(QStringLiteral("BEEP"));
    QTest::mouseDClick(control(QStringLiteral("edt_CodeDbClick")), Qt::LeftButton);
    QApplication::processEvents();
    // The event name comes from the panel e_CodeDBClick; the list is found without regard to case.
    EXPECT_EQ(captions, QStringList{QStringLiteral("VLNScript ") + ScriptVersion + QStringLiteral(": CodeDBClick - \"Edit_1\"")});
    EXPECT_EQ(lines(QStringLiteral("Edit_1"), "CodeDbClick"), QStringList{QStringLiteral("BEEP")});
}

TEST_F(InspectorEvents, TheEventEditorHookGetsTheObjectsOwnList)
{
    object(QStringLiteral("Edit_1"))->setProperty("CodeChange", QStringList{QStringLiteral("A;B")});
    select({QStringLiteral("Edit_1"), QStringLiteral("Label_1")});
    QString seenCaption;
    std::optional<QStringList> answer;
    Form1->EventEditor = [&](const QString &caption, QStringList &editorLines) -> std::optional<QStringList> {
        seenCaption = caption;
        // The editor may rewrite the object's list in place, as it splits lines.
        editorLines = QStringList{QStringLiteral("A"), QStringLiteral("B")};
        return answer;
    };
    click(control(QStringLiteral("btn_CodeChange")));
    EXPECT_EQ(seenCaption, QStringLiteral("VLNScript ") + ScriptVersion + QStringLiteral(": CodeChange - \"Edit_1\""));
    EXPECT_EQ(lines(QStringLiteral("Edit_1"), "CodeChange"), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    answer = QStringList{QStringLiteral("C")};
    click(control(QStringLiteral("btn_CodeChange")));
    EXPECT_EQ(lines(QStringLiteral("Edit_1"), "CodeChange"), QStringList{QStringLiteral("C")});
    // The label has no change event: it keeps nothing of it.
    EXPECT_FALSE(object(QStringLiteral("Label_1"))->property("CodeChange").isValid());
    Form1->EventEditor = nullptr;
}

TEST_F(InspectorEvents, WithoutACurrentObjectTheButtonsDoNothing)
{
    select({QStringLiteral("Label_1")});
    surface->ClearCTRL();
    int shown = 0;
    modalHook = [&](QDialog &) { ++shown; };
    inspector->EventClick(control(QStringLiteral("btn_CodeList")));
    EXPECT_EQ(shown, 0);
    // A click on the empty form shows the form settings panel.
    surface->FormClick();
    EXPECT_EQ(Form1->FrontPanel(), Form1->p_Form);
}

TEST_F(InspectorEvents, HandCursorCheckBoxServesEveryObjectThatHasIt)
{
    select({QStringLiteral("Label_1"), QStringLiteral("Edit_1")});
    auto *hand = control<QCheckBox>(QStringLiteral("all_HandCursor"));
    click(hand);
    EXPECT_TRUE(object(QStringLiteral("Label_1"))->property("HandCursor").toBool());
    EXPECT_TRUE(object(QStringLiteral("Edit_1"))->property("HandCursor").toBool());
    select({QStringLiteral("Button_1")});
    EXPECT_FALSE(hand->isChecked());
    select({QStringLiteral("Edit_1")});
    EXPECT_TRUE(hand->isChecked());
}

TEST_F(InspectorEvents, RevertLeavesNoObjectsEventsShown)
{
    object(QStringLiteral("Button_1"))->setProperty("CodeList", QStringList{QStringLiteral("BEEP")});
    select({QStringLiteral("Button_1")});
    click(Form1->sPageControl1->tabBar());
    Form1->sPageControl1->setCurrentIndex(1);
    ASSERT_EQ(Form1->FrontPanel(), Form1->sPageControl1);
    ASSERT_TRUE(control<QLineEdit>(QStringLiteral("edt_CodeList"))->font().bold());

    // "Вернуть" by its keys: the form comes back from its store and no object is current.
    QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(SelectedObjectIndex, 0);
    EXPECT_TRUE(surface->SelectedObjectNames().isEmpty());
    EXPECT_EQ(Form1->FrontPanel(), Form1->p_Form);
}

} // namespace

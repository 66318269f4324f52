// The 38 fixed action dialogs: every one builds its line from controls set as a user sets
// them and opens that line again unchanged, with quoting on and off; the dialogs' own rules;
// and a screenshot of each, filled with its line.
#include "common/runstate.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/actionform.h"
#include "scripteditors/fixedactions.h"

#include "actions_fixture.h"
#include "waits.h"
#include "common_fixture.h"
#include "typical_lines_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QApplication>
#include <QTest>

#include <string_view>

using namespace vrl;
using namespace vrl::test;

namespace {

const QList<TypicalLine> &typicalLines()
{
    static const QList<TypicalLine> rows = readTypicalLines(QStringLiteral(VRL_TEST_DATA_DIR "/typical_lines.tsv"));
    return rows;
}

class FixedActions : public ActionDialogTest {
protected:
    std::unique_ptr<TTActionForm> make(const QString &form)
    {
        std::unique_ptr<TTActionForm> d(CreateFixedActionForm(form));
        EXPECT_NE(d, nullptr) << form.toStdString();
        return d;
    }
    template <typename T> static T *part(TTActionForm &d, const char *name)
    {
        return qobject_cast<T *>(d.FindComponent(QLatin1String(name)));
    }
    static QString shown(TTActionForm &d, const char *name)
    {
        return TTActionForm::RawControlValue(part<QWidget>(d, name));
    }
    // OK as the user presses it; the line it built.
    static QString ok(TTActionForm &d)
    {
        mouseClick(d.b_Ok);
        return d.CommandText;
    }
};

TEST_F(FixedActions, EveryDialogBuildsItsLineAndOpensItAgain)
{
    ASSERT_EQ(typicalLines().size(), 38);
    EXPECT_EQ(FixedActionFormNames().size(), 38);
    for (const TypicalLine &row : typicalLines()) {
        EXPECT_TRUE(FixedActionFormNames().contains(row.form)) << row.form.toStdString();
        for (bool magic : {true, false}) {
            MagicQuotes = magic;
            const QString expected = magic ? row.line : withoutBackQuotes(row.line);
            const std::string what = (row.form + (magic ? " quoted" : " plain")).toStdString();
            auto d = make(row.form);
            open(*d, QString());
            for (const auto &[name, value] : row.controls) {
                QWidget *control = part<QWidget>(*d, name.toLatin1().constData());
                ASSERT_NE(control, nullptr) << what << " " << name.toStdString();
                setAsUser(control, value);
            }
            EXPECT_EQ(ok(*d), expected) << what;
            EXPECT_EQ(d->result(), QDialog::Accepted) << what;

            // Opened on that line and confirmed, it comes back the same.
            open(*d, expected);
            EXPECT_EQ(ok(*d), expected) << what;
        }
    }
}

TEST_F(FixedActions, PartsExampleLinesComeBackTheSame)
{
    MagicQuotes = false;
    const struct { const char *form, *line; } cases[] = {
        {"f_CopyFile", "CopyFile(C:\\a.txt,D:\\b.txt,tcStream)"},
        {"f_IfThen", "If (a=b)"},
        {"f_IfThen", "If (!(a=b))"},
        {"f_SetProp", "Label_1.Text=$a"},
        {"f_SetProp", "Label_1.Text=\"a=b\""},
        {"f_SetVar", "$count=5"},
        {"f_XYWH", "Button_1.H=30"},
        {"f_XYWH", "Button_1.W=30"},
        {"f_Speed", "SetHSpeed(Button_1,5)"},
        {"f_Speed", "SetVSpeed(Button_1,-2)"},
        {"f_LineCode", "// note"},
        {"f_LineCode", "Image_1.NextImage"},
        {"f_LoadFile", "LoadFromFile(a.txt,Memo_1)"},
        {"f_Message", "Message(\"a, b\",mtConfir)"},
        {"f_WriteIni", "IniWrite(a.ini,S,K,V,STRING,TRUE)"},
        {"f_TaskMng", "DisableTaskMng(True)"},
    };
    for (const auto &c : cases) {
        auto d = make(QLatin1String(c.form));
        open(*d, QString::fromUtf8(c.line));
        EXPECT_EQ(ok(*d), QString::fromUtf8(c.line)) << c.form;
    }
}

TEST_F(FixedActions, InverseLogicOfTheCondition)
{
    auto d = make(QStringLiteral("f_IfThen"));
    auto *inverse = part<QCheckBox>(*d, "CheckBox1");
    EXPECT_EQ(inverse->text(), QStringLiteral("Обратная логика"));

    // The event editor hands in the whole line: the negation stays in the field.
    open(*d, QStringLiteral("If (!(a=b))"));
    EXPECT_FALSE(inverse->isChecked());
    EXPECT_EQ(shown(*d, "prms_dlg"), QStringLiteral("!(a=b)"));
    d->hide();

    // A bare negated condition sets the box; a second activation keeps what the user chose.
    open(*d, QStringLiteral("!(a=b)"));
    EXPECT_TRUE(inverse->isChecked());
    EXPECT_EQ(shown(*d, "prms_dlg"), QStringLiteral("a=b"));
    mouseClick(inverse, Qt::LeftButton, QPoint(6, inverse->height() / 2));
    d->FormActivate();
    EXPECT_FALSE(inverse->isChecked());
    EXPECT_EQ(ok(*d), QStringLiteral("If (a=b)"));

    // "!(a)>(b)" has its first ")" before the end: no inverse logic.
    d->hide();
    open(*d, QStringLiteral("!(a)>(b)"));
    EXPECT_FALSE(inverse->isChecked());
    d->hide();

    // Kept as it is: the box around a negated condition negates twice.
    open(*d, QStringLiteral("If (!(x))"));
    setAsUser(inverse, QStringLiteral("TRUE"));
    EXPECT_EQ(ok(*d), QStringLiteral("If (!(!(x)))"));
}

TEST_F(FixedActions, PositionAndSizeChoices)
{
    auto d = make(QStringLiteral("f_XYWH"));
    auto *ls = part<QListWidget>(*d, "ls");
    const struct { const char *line; const char *item; } cases[] = {
        {"Button_1.X=10", "Позиция по Х"},
        {"Button_1.Y=10", "Позиция по У"},
        {"Button_1.W=30", "Ширина"},
        {"Button_1.H=30", "Высота"},
        {"Button_1.H=Button_2.X", "Высота"},   // only the target counts
    };
    for (const auto &c : cases) {
        open(*d, QString::fromUtf8(c.line));
        ASSERT_NE(ls->currentItem(), nullptr) << c.line;
        EXPECT_EQ(ls->currentItem()->text(), QString::fromUtf8(c.item)) << c.line;
        EXPECT_EQ(shown(*d, "obj1_obj"), QStringLiteral("Button_1")) << c.line;
        d->hide();
    }

    // With no item chosen the line is not changed.
    auto fresh = make(QStringLiteral("f_XYWH"));
    open(*fresh, QString());
    setAsUser(part<QWidget>(*fresh, "obj1_obj"), QStringLiteral("Button_1"));
    EXPECT_EQ(ok(*fresh), QString());

    auto speed = make(QStringLiteral("f_Speed"));
    auto *direction = part<QComboBox>(*speed, "p3_list");
    const struct { const char *line; int item; } speeds[] = {
        {"SetHSpeed(Button_1,5)", 1}, {"SETHSPEED()", 1}, {"sethspeed(a,1)", 1}, {"SetVSpeed(Button_1,5)", 0}, {"", 0},
    };
    for (const auto &c : speeds) {
        direction->setCurrentIndex(c.item == 1 ? 0 : 1);
        open(*speed, QString::fromUtf8(c.line));
        EXPECT_EQ(direction->currentIndex(), c.item) << c.line;
        speed->hide();
    }
}

TEST_F(FixedActions, VariableNeedsANameBeforeTheDialogCloses)
{
    auto d = make(QStringLiteral("f_SetVar"));
    open(*d, QString());
    EXPECT_EQ(shown(*d, "pr1_null"), QStringLiteral("$"));
    setAsUser(part<QWidget>(*d, "pr2_dlg"), QStringLiteral("5"));
    mouseClick(d->b_Ok);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(caughtErrors(), QStringList{QStringLiteral("Please, enter the name of variable")});
    // The base part of OK ran before the refusal.
    EXPECT_TRUE(exists(QStringLiteral("Config/f_SetVar.ini")));

    setAsUser(part<QWidget>(*d, "pr1_null"), QStringLiteral("$n"));
    EXPECT_EQ(ok(*d), QStringLiteral("$n=5"));
    EXPECT_FALSE(d->isVisible());
}

TEST_F(FixedActions, ObjectOfTextFileCommandsComesFromTheLine)
{
    for (const char *form : {"f_LoadFile", "f_SaveFile"}) {
        auto d = make(QLatin1String(form));
        d->ObjectParam = QStringLiteral("Stale_1");
        open(*d, QStringLiteral("X(a.txt,Memo_1)"));
        EXPECT_EQ(shown(*d, "obj1_obj"), QStringLiteral("Memo_1")) << form;
        d->hide();
        // A line without a second parameter leaves the object of the last use.
        open(*d, QStringLiteral("X(b.txt)"));
        EXPECT_EQ(shown(*d, "obj1_obj"), QStringLiteral("Stale_1")) << form;
    }
}

TEST_F(FixedActions, DefaultsOfTheLists)
{
    const struct { const char *form, *control, *value; } cases[] = {
        {"f_AnimateWindow", "pr3_list", "600"},
        {"f_AnimateWindow", "pr2_list", "awNone"},
        {"f_DelVar", "pr2_list", "fvAliasFree"},
        {"f_LoadForm", "pr2_list", "LD_XY"},
        {"f_WriteIni", "pr6_check", "TRUE"},
        {"f_CopyFile", "pr3_list", "tcStream"},
        {"f_Message", "pr2_list", "mtEmpty"},   // no item chosen: the first one
        {"f_SetVar", "pr1_null", "$"},
    };
    for (const auto &c : cases) {
        auto d = make(QLatin1String(c.form));
        EXPECT_EQ(shown(*d, c.control), QLatin1String(c.value)) << c.form << " " << c.control;
    }
    auto animate = make(QStringLiteral("f_AnimateWindow"));
    EXPECT_TRUE(part<QComboBox>(*animate, "pr3_list")->isEditable());
    EXPECT_FALSE(part<QComboBox>(*animate, "pr2_list")->isEditable());
}

TEST_F(FixedActions, RealActivationFillsTheControls)
{
    auto d = make(QStringLiteral("f_CopyFile"));
    d->CommandText = QStringLiteral("CopyFile(`a`,`b`,tcShellApi)");
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get(), test::kWaitDeadlineMs)) << "the dialog did not become active";
    EXPECT_EQ(shown(*d, "pr1_dlg_cm"), QStringLiteral("a"));
    EXPECT_EQ(shown(*d, "pr3_list"), QStringLiteral("tcShellApi"));
}

// A dialog opens with the keyboard in its first field: what is typed at once goes there (an
// edited line's first value is selected, so that typing replaces it), not into a button.
TEST_F(FixedActions, WhatIsTypedAtOnceGoesIntoTheFirstField)
{
    const struct {
        const char *form, *line, *first;
        const char *typed;   // nullptr: only where the keyboard is
        const char *shown;
    } cases[] = {
        {"f_CopyFile", "", "pr1_dlg_cm", "C:\\a.txt", "C:\\a.txt"},
        {"f_CopyFile", "CopyFile(`old`,`b`,tcShellApi)", "pr1_dlg_cm", "new", "new"},
        {"f_WriteReg", "", "pr1_list", nullptr, nullptr},
        {"f_XYWH", "", "obj1_obj", "Image_1", "Image_1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.line);
        auto d = make(QLatin1String(c.form));
        d->CommandText = QLatin1String(c.line);
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get(), test::kWaitDeadlineMs)) << "the dialog did not become active";
        auto *first = part<QWidget>(*d, c.first);
        ASSERT_NE(first, nullptr);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == first || first->isAncestorOf(focus)) << focus->objectName().toStdString();
        if (!c.typed)
            continue;
        // Through the window, as the keyboard delivers keys.
        for (const char key : std::string_view(c.typed))
            QTest::keyClick(d->windowHandle(), key);
        EXPECT_EQ(shown(*d, c.first), QLatin1String(c.shown));
    }
}

TEST_F(FixedActions, ScreenshotOfEveryDialog)
{
    services.splash.clear();
    for (const TypicalLine &row : typicalLines()) {
        auto d = make(row.form);
        ASSERT_TRUE(d);
        EXPECT_EQ(services.splash, QStringList{QStringLiteral("Action: ") + row.form.mid(2) + QStringLiteral("...")});
        services.splash.clear();
        EXPECT_EQ(ActionDialogs::find(row.form.toUpper()), d.get());
        EXPECT_FALSE(d->windowTitle().isEmpty());
        open(*d, row.line);
        showAndWait(*d);
        // Everything lies inside the window, above the buttons.
        for (const QPointer<QObject> &c : d->Components())
            if (c && TTActionForm::IsInputControl(c)) {
                auto *w = static_cast<QWidget *>(c.data());
                const QRect r(w->mapTo(d.get(), QPoint(0, 0)), w->size());
                EXPECT_TRUE(d->rect().contains(r)) << row.form.toStdString() << " " << w->objectName().toStdString();
                EXPECT_LT(r.bottom(), d->b_Ok->y()) << row.form.toStdString() << " " << w->objectName().toStdString();
            }
        // Labels show their whole text.
        for (QLabel *label : d->findChildren<QLabel *>())
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        saveDialogScreenshot(*d, row.form);
    }

    // With its help page the dialog shows the help button at the bottom left.
    writeFile(QStringLiteral("Language/Russian (RU)/Help/f_CopyFile.html"), "<p>CopyFile</p>");
    auto d = make(QStringLiteral("f_CopyFile"));
    open(*d, typicalLines().at(2).line);
    showAndWait(*d);
    EXPECT_TRUE(d->b_Help->isVisible());
    EXPECT_EQ(d->b_Help->geometry(), QRect(8, d->b_Ok->y(), 33, 26));
    saveDialogScreenshot(*d, QStringLiteral("f_CopyFile_help"));
}

} // namespace

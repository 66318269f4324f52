// The action-line format and the naming rules of the dialogs' controls, as pure functions.
#include "scripteditors/actionline.h"

#include <gtest/gtest.h>

using namespace vrl;

namespace {

TEST(ActionLine, ControlNamesDesignateSlotsPickersAndQuoting)
{
    using S = ActionSlot;
    using P = ActionPicker;
    // "pr" plus a digit 1 to 9 names a parameter slot, with the prefix in any case ("Pr2_Prop").
    // "obj1" is the object slot, but "obj2" is none, while its _obj still picks the object picker.
    // "prms" names the whole parameter text and "comment" the comment. A picker suffix can stand
    // on a name with no slot, as "pr0_dlg" shows. "pr9x" is slot 9 with no picker.
    const struct { const char *name; S slot; int index; P picker; bool quoted; } cases[] = {
        {"pr1_dlg_cm", S::Param, 1, P::Value, true},
        {"pr3_list", S::Param, 3, P::None, false},
        {"pr9x", S::Param, 9, P::None, false},
        {"Pr2_Prop", S::Param, 2, P::Property, false},
        {"pr1_obj_cm", S::Param, 1, P::Object, true},
        {"pr4_", S::Param, 4, P::None, false},
        {"pr1_null", S::Param, 1, P::None, false},
        {"pr0_dlg", S::None, 0, P::Value, false},      // only the digits 1 to 9 name a slot
        {"pr", S::None, 0, P::None, false},
        {"obj1_obj", S::Object, 0, P::Object, false},
        {"OBJ1", S::Object, 0, P::None, false},
        {"obj2_obj", S::None, 0, P::Object, false},
        {"prms_dlg", S::ParamText, 0, P::Value, false},
        {"comment1", S::Comment, 0, P::None, false},
        {"Comment_cm", S::Comment, 0, P::None, true},
        {"PR1_DLG_CM", S::Param, 1, P::Value, false},  // the quoting sign is case-sensitive
        {"p3_list", S::None, 0, P::None, false},
        {"ls", S::None, 0, P::None, false},
        {"CheckBox1", S::None, 0, P::None, false},
    };
    for (const auto &c : cases) {
        const ActionDesignation d = DesignationOfName(QLatin1String(c.name));
        EXPECT_EQ(d.slot, c.slot) << c.name;
        EXPECT_EQ(d.index, c.index) << c.name;
        EXPECT_EQ(d.picker, c.picker) << c.name;
        EXPECT_EQ(d.quoted, c.quoted) << c.name;
    }
}

TEST(ActionLine, ShapesOfLines)
{
    using Sh = ActionLineParts::Shape;
    // An "=" is the assignment sign only outside brackets and quotes. "f(a=b)=c" splits at its
    // second "=", and "If (a=b)" is a call. The object of an assignment or plain line is
    // everything before the last dot, so "Form1.Button_1.H" gives "Form1.Button_1", and a target
    // with no dot gives none. Call fields split only at commas outside quotes and brackets. A
    // trailing comma adds an empty field, and an unclosed bracket gives no fields at all.
    const struct {
        const char *line;
        Sh shape;
        const char *target, *object, *value;
        const char *paramText;
        QStringList params;
    } cases[] = {
        {"CopyFile(C:\\a.txt,D:\\b.txt,tcStream)", Sh::Call, "", "", "", "C:\\a.txt,D:\\b.txt,tcStream",
         {"C:\\a.txt", "D:\\b.txt", "tcStream"}},
        // The "=" lies inside brackets: a call.
        {"If (a=b)", Sh::Call, "", "", "", "a=b", {"a=b"}},
        {"Label_1.Text=$a", Sh::Assignment, "Label_1.Text", "Label_1", "$a", "", {}},
        {"Label_1.Text=\"a=b\"", Sh::Assignment, "Label_1.Text", "Label_1", "\"a=b\"", "", {}},
        {"$count=5", Sh::Assignment, "$count", "", "5", "", {}},
        {"Form1.Button_1.H=Button_2.X", Sh::Assignment, "Form1.Button_1.H", "Form1.Button_1", "Button_2.X", "", {}},
        {"f(a=b)=c", Sh::Assignment, "f(a=b)", "", "c", "", {}},
        {"'x=y'=1", Sh::Assignment, "'x=y'", "", "1", "", {}},
        {"Message(\"a,b\",mtInfo)", Sh::Call, "", "", "", "\"a,b\",mtInfo", {"\"a,b\"", "mtInfo"}},
        {"f(a,(b,c),d)", Sh::Call, "", "", "", "a,(b,c),d", {"a", "(b,c)", "d"}},
        {"f(a,b,)", Sh::Call, "", "", "", "a,b,", {"a", "b", ""}},
        {"SETHSPEED()", Sh::Call, "", "", "", "", {}},
        {"Run(x", Sh::Call, "", "", "", "", {}},
        {"Close", Sh::Plain, "", "", "", "", {}},
        // A method line names its object.
        {"Image_1.NextImage", Sh::Plain, "", "Image_1", "", "", {}},
        {"MainForm.Video_1.Play", Sh::Plain, "", "MainForm.Video_1", "", "", {}},
        {"", Sh::Plain, "", "", "", "", {}},
    };
    for (const auto &c : cases) {
        const ActionLineParts p = ParseActionLine(QString::fromUtf8(c.line));
        EXPECT_EQ(p.shape, c.shape) << c.line;
        EXPECT_EQ(p.target, QString::fromUtf8(c.target)) << c.line;
        EXPECT_EQ(p.object, QString::fromUtf8(c.object)) << c.line;
        EXPECT_EQ(p.value, QString::fromUtf8(c.value)) << c.line;
        EXPECT_EQ(p.paramText, QString::fromUtf8(c.paramText)) << c.line;
        EXPECT_EQ(p.params, c.params) << c.line;
        EXPECT_FALSE(p.comment) << c.line;
    }
}

TEST(ActionLine, CommentsAndLongCalls)
{
    // The "//" and all white space around the rest, the tab included, are dropped from
    // commentText.
    ActionLineParts p = ParseActionLine(QStringLiteral("//  note \t"));
    EXPECT_TRUE(p.comment);
    EXPECT_EQ(p.commentText, QStringLiteral("note"));
    EXPECT_EQ(p.shape, ActionLineParts::Plain);

    // A comment holding an assignment is both.
    p = ParseActionLine(QStringLiteral("//a=b"));
    EXPECT_TRUE(p.comment);
    EXPECT_EQ(p.commentText, QStringLiteral("a=b"));
    EXPECT_EQ(p.shape, ActionLineParts::Assignment);
    EXPECT_EQ(p.target, QStringLiteral("//a"));

    // Eleven fields: all kept; the dialogs take nine.
    p = ParseActionLine(QStringLiteral("F(1,2,3,4,5,6,7,8,9,10,11)"));
    EXPECT_EQ(p.params.size(), 11);
    EXPECT_EQ(p.params.last(), QStringLiteral("11"));
    EXPECT_EQ(p.paramText, QStringLiteral("1,2,3,4,5,6,7,8,9,10,11"));
}

TEST(ActionLine, WrittenLineBreaksAndBackQuotes)
{
    // Each of \n, \r\n and \r becomes the written pair \n\r. Unescaping takes the pair in either
    // case and gives \r\n, but a lone "\n" before a space stays as written.
    EXPECT_EQ(EscapeLineBreaks(QStringLiteral("a\nb\r\nc\rd")), QStringLiteral("a\\n\\rb\\n\\rc\\n\\rd"));
    EXPECT_EQ(UnescapeLineBreaks(QStringLiteral("a\\n\\rb\\N\\Rc\\n d")), QStringLiteral("a\r\nb\r\nc\\n d"));

    // Back quotes are removed only when both ends are back quotes, and a single "`" gives "". A
    // "[]" after a final backslash is removed with them. "`a[]`" keeps its "[]" because no
    // backslash comes before it.
    const struct { const char *in, *out; } unquote[] = {
        {"`x`", "x"}, {"``", ""}, {"`", ""}, {"`x", "`x"}, {"x`", "x`"}, {"x", "x"}, {"``x``", "`x`"},
        // The marks that keep a final backslash off the closing quote go with the quotes.
        {"`C:\\Docs\\[]`", "C:\\Docs\\"}, {"`\\\\[]`", "\\\\"}, {"`a[]`", "a[]"}, {"C:\\Docs\\[]", "C:\\Docs\\[]"},
    };
    for (const auto &c : unquote)
        EXPECT_EQ(RemoveBackQuotes(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
    const struct { const char *in, *out; } quote[] = {
        {"C:\\x.txt", "`C:\\x.txt`"},
        {"C:\\Docs\\", "`C:\\Docs\\[]`"},    // a quote after a backslash would not close
        {"\\", "`\\[]`"},
        {"C:\\Docs\\[]", "`C:\\Docs\\[]`"},
        {"", "``"},
    };
    for (const auto &c : quote) {
        EXPECT_EQ(AddBackQuotes(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
        // A round trip gives back the input, except that a written "\[]" returns as "\". So
        // "C:\Docs\[]" is quoted as "`C:\Docs\[]`" and comes back as "C:\Docs\".
        EXPECT_EQ(RemoveBackQuotes(AddBackQuotes(QLatin1String(c.in))),
                  QString(QLatin1String(c.in)).replace(QLatin1String("\\[]"), QLatin1String("\\")))
            << c.in;
    }
}

TEST(ActionLine, AFolderVariableWrittenRightBeforeANameGetsASeparator)
{
    // A backslash is inserted after $Prog_Dir$, $ResDir$ or $CD_ROM$, in any case, when a name
    // character follows, "." included. $UserName$ is not treated as a folder and gets none.
    const struct { const char *in, *out; } cases[] = {
        {"$Prog_Dir$slides.ini", "$Prog_Dir$\\slides.ini"},
        {"$prog_dir$Docs\\a.txt и $ResDir$Sprites\\b.png", "$prog_dir$\\Docs\\a.txt и $ResDir$\\Sprites\\b.png"},
        {"$CD_ROM$.hidden", "$CD_ROM$\\.hidden"},
        // Already apart, alone, or no folder: as written.
        {"$Prog_Dir$\\slides.ini", "$Prog_Dir$\\slides.ini"},
        {"$Temp$", "$Temp$"},
        {"$UserName$.txt", "$UserName$.txt"},
        // Escaped, inside a word, or before a variable ("\\$" would escape it): as written.
        {"\\$Prog_Dir$x", "\\$Prog_Dir$x"},
        {"a$Prog_Dir$x", "a$Prog_Dir$x"},
        {"$Temp$$name", "$Temp$$name"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SeparateFolderVariables(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ActionLine, FormNamesThatMayNameFiles)
{
    // Only ASCII letters, digits and underscore pass, with no leading digit. Empty names, dots,
    // slashes, spaces, dashes and Cyrillic letters fail. This check decides whether a dialog name
    // may become a file name.
    for (const char *ok : {"f_CopyFile", "_x", "F1", "f_OnKeyUp2"})
        EXPECT_TRUE(IsFormIdentifier(QLatin1String(ok))) << ok;
    for (const char *bad : {"", "1f", "..", "f/x", "f\\x", "f x", "f.ini", "f-x", "Форма"})
        EXPECT_FALSE(IsFormIdentifier(QString::fromUtf8(bad))) << bad;
}

} // namespace

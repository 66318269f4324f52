/*
 * Tests the text formats of form files: font and anchor strings, type keys, event-list prefixes,
 * cursor numbers and colours. It also checks how FormSettings round-trips through TVirtualIniFile
 * with its key order, and how bytes that are not a form are diagnosed.
 */
#include "projectfiles/formfile.h"
#include "projectfiles/virtualinifile.h"
#include "text/exceptions.h"

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::formfile;

TEST(FormFile, FontText)
{
    struct Case {
        const char *text;
        FontRecord font;
    };
    // The text is name, size and colour, then optional flags. From the expected records, the four
    // booleans are b, i, u and s in that order. Colours may be signed decimal or $-prefixed hex,
    // so "$FF" gives 255. An empty name is accepted.
    const Case cases[] = {
        {"Verdana,10,0", FontRecord{}},
        {"Arial,12,255,b,u", {"Arial", 12, 255, true, false, true, false}},
        {"Times New Roman,14,-16777208,b,s", {"Times New Roman", 14, clWindowText, true, false, false, true}},
        {"Courier,8,$FF,i", {"Courier", 8, 255, false, true, false, false}},
        {"A,9,1,s,i,u,b", {"A", 9, 1, true, true, true, true}},
        {",9,1", {"", 9, 1, false, false, false, false}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(textToFont(c.text), c.font) << c.text;
    }
    EXPECT_EQ(fontToText(cases[1].font), "Arial,12,255,b,u");
    EXPECT_EQ(fontToText(cases[2].font), "Times New Roman,14,-16777208,b,s");
    // Flags are read in any order but always written in the fixed order b, i, u, s.
    EXPECT_EQ(fontToText(cases[4].font), "A,9,1,b,i,u,s");
    EXPECT_EQ(fontToText(FontRecord{}), kDefaultFont);

    // Fewer than three fields, or a size or colour that is not a number, raises EConvertError.
    for (const char *bad : {"Arial", "Arial,12", "Arial,big,0", "Arial,12,red,b", ""})
        EXPECT_THROW(textToFont(bad), EConvertError) << bad;
}

TEST(FormFile, Anchors)
{
    EXPECT_EQ(anchorsToText(Qt::LeftEdge | Qt::TopEdge), kDefaultAnchors);
    // Output follows a fixed edge order, with akLeft, akRight and akBottom in that order, whatever
    // order the flags were given in.
    EXPECT_EQ(anchorsToText(Qt::BottomEdge | Qt::RightEdge | Qt::LeftEdge), "akLeft,akRight,akBottom");
    EXPECT_EQ(anchorsToText({}), "");
    EXPECT_EQ(textToAnchors("akLeft,akTop,akRight"), Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    // Input may have brackets, spaces and any letter case, while an unknown anchor name raises an
    // error.
    EXPECT_EQ(textToAnchors("[akBottom, AKRIGHT]"), Qt::BottomEdge | Qt::RightEdge);
    EXPECT_EQ(textToAnchors(""), Qt::Edges());
    EXPECT_THROW(textToAnchors("akLeft,akMiddle"), EConvertError);
}

TEST(FormFile, TypeKeysEventListsAndCursors)
{
    EXPECT_EQ(classForTypeKey("sknk"), "TVLNSkinBtn");
    EXPECT_EQ(classForTypeKey("web"), "TVLNBrowser");
    // Some keys have no class, and some classes have no key, so each lookup returns an empty
    // string instead of failing.
    EXPECT_EQ(classForTypeKey("lab3d"), "");
    EXPECT_EQ(classForTypeKey("chk"), "");
    EXPECT_EQ(typeKeyForClass("TVLNImage"), "pic");
    EXPECT_EQ(typeKeyForClass("TVLNPanel"), "");
    // Each key in kTypeClasses must map to a class and back to the same key.
    for (const TypeClass &t : kTypeClasses)
        EXPECT_EQ(typeKeyForClass(classForTypeKey(t.typeKey)), t.typeKey);

    QString order;
    for (const EventList &e : kEventLists)
        order += e.prefix;
    // The table order is fixed, and prefixes are joined in that order.
    EXPECT_EQ(order, "rsdkchmuoelb");
    EXPECT_EQ(eventListPrefix("CodeMDown"), u'o');
    // An event name outside every list gives a null QChar.
    EXPECT_EQ(eventListPrefix("CodeKeyUp"), QChar());

    EXPECT_EQ(cursorShape(cursor::crHandPoint), Qt::PointingHandCursor);
    EXPECT_EQ(cursorShape(cursor::crSizeAll), Qt::SizeAllCursor);
    // An unknown cursor number falls back to the arrow. Going the other way, a shape with no
    // number gives nullopt instead of a default.
    EXPECT_EQ(cursorShape(5), Qt::ArrowCursor);
    EXPECT_EQ(cursorNumber(Qt::PointingHandCursor), -21);
    EXPECT_EQ(cursorNumber(Qt::ArrowCursor), 0);
    EXPECT_EQ(cursorNumber(Qt::BitmapCursor), std::nullopt);
    EXPECT_EQ(objectSection(3), "obj_3");
    // Colours are written as signed decimal, so system colours come out negative.
    EXPECT_EQ(colorToText(clNone), "536870911");
    EXPECT_EQ(colorToText(clBtnFace), "-16777201");
}

TEST(FormFile, FormSettingsDefaultsAndKeyOrder)
{
    TVirtualIniFile empty;
    // With no [main] section, every field takes its default, and the caption is built from the
    // second argument.
    const FormSettings d = readFormSettings(empty, "example.org");
    EXPECT_EQ(d.caption, "Project from example.org");
    EXPECT_EQ(d.color, 15987697);
    EXPECT_EQ(d.w, 200);
    EXPECT_EQ(d.alpha_blend, 255);
    EXPECT_EQ(d.window, 1);
    EXPECT_TRUE(d.i_sys && d.i_min && !d.i_max && d.SkinFull && d.SkinColor && d.DoubleBuffer);
    EXPECT_EQ(d.SnapValue, "10");
    EXPECT_EQ(d.transparent_color, 16777215);

    FormSettings s = d;
    s.caption = "Line 1\r\nLine 2";
    s.color = clBtnFace;
    s.ws = int(StartPosition::Designed);
    s.left = 100;
    s.top = 50;
    s.ver = "4.0.0.0";
    TVirtualIniFile ini;
    writeFormSettings(ini, s, false);
    // A short write gives these 14 keys in this exact order.
    EXPECT_EQ(ini.readSection("main"),
              QStringList({"caption", "color", "w", "h", "left", "top", "transparent", "transparent_color",
                           "alpha_blend", "ws", "fr", "ver", "animation", "window"}));
    // The full write goes onto the same store. The extra keys are checked only from position 14
    // on, after the 14 keys of the short write.
    writeFormSettings(ini, s, true);
    EXPECT_EQ(ini.readSection("main").mid(14),
              QStringList({"auto_size", "auto_scroll", "move", "i_sys", "i_min", "i_max", "err", "Snap",
                           "SnapValue", "SkinFull", "SkinFont", "SkinColor", "DoubleBuffer"}));
    // Values are quoted when written, and CR and LF are written as ~#13 and ~#10.
    EXPECT_EQ(ini.readSectionValues("main").mid(0, 2),
              QStringList({"caption=\"Line 1~#13~#10Line 2\"", "color=\"-16777201\""}));

    const FormSettings back = readFormSettings(ini, "x");
    EXPECT_EQ(back.caption, "Line 1\rLine 2"); // a CR LF pair reads back as CR
    EXPECT_EQ(back.color, clBtnFace);
    // StartPosition::Designed is written as 10.
    EXPECT_EQ(back.ws, 10);
    EXPECT_EQ(back.left, 100);
    EXPECT_EQ(back.top, 50);
    EXPECT_EQ(back.ver, "4.0.0.0");
    EXPECT_TRUE(back.fr);
}

TEST(FormFile, BytesThatAreNoForm)
{
    const struct {
        QByteArray bytes;
        const char *fault;
    } cases[] = {
        {"[main]\r\nobj_count=\"0\"\r\n", ""},
        {"[Main]\r\n", ""},                                          // sections match without case
        {"[obj_1]\r\nName=\"Button_1\"\r\n[main2]\r\n", "в нем нет раздела [main]"},
        {"", "в нем нет раздела [main]"},
        {QByteArray("[main]\r\n\0\x01\x02", 11), "в нем двоичные данные, а не текст"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        // An empty fault means the bytes are accepted as a form. The section must be exactly
        // [main] in any case, so [main2] does not count. The last case has a [main] section but is
        // still refused for its NUL bytes.
        EXPECT_EQ(formFileFault(c.bytes), QString::fromUtf8(c.fault));
    }
    // The fault text follows the quoted path and ends with a full stop.
    EXPECT_EQ(notAFormMessage("/p/A.vnf", QStringLiteral("в нем нет раздела [main]")),
              QStringLiteral("Файл \"/p/A.vnf\" не является файлом формы: в нем нет раздела [main]."));
}

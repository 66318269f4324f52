// Control properties by name and by dotted path, and the lookups of forms and controls.
#include "controls_fixture.h"

#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "objects/vlnbrowser.h"
#include "script/engine.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

namespace vrl::script::test {
namespace {

class PropertiesTest : public ControlsTest {
protected:
    // Builds two forms that each hold a control named Button1 and makes Main the active window, so
    // a bare name must resolve through the active form. Label1's caption "Hello" and List1's two
    // items are the values that later reads expect, for example ITEMS.COUNT giving 2 and TEXT
    // giving "one\r\ntwo\r\n".
    PropertiesTest()
    {
        main = form(QStringLiteral("Main"));
        second = form(QStringLiteral("Second"));
        button = object(main, QStringLiteral("TVLNButton"), QStringLiteral("Button1"), QRect(10, 10, 100, 30));
        label = object(main, QStringLiteral("TVLNLabel"), QStringLiteral("Label1"), QRect(10, 50, 150, 20));
        list = object<QListWidget>(main, QStringLiteral("TVLNList"), QStringLiteral("List1"), QRect(10, 80, 150, 80));
        // Second's button shares Main's button's name. The path tests tell the two apart only by
        // the form prefix or by which form is active.
        secondButton = object(second, QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
        edit = object<QLineEdit>(second, QStringLiteral("TVLNEdit"), QStringLiteral("Edit1"), QRect(10, 60, 100, 24));
        // Single-name lookups follow the active window, and the path test switches it and switches
        // it back.
        QApplication::setActiveWindow(main);
        label->setProperty("Caption", QStringLiteral("Hello"));
        list->setProperty("Items", QStringList{QStringLiteral("one"), QStringLiteral("two")});
    }
    // The error of setting a property, or "" when it was set.
    QString setError(QObject *control, const QString &path, const QString &value)
    {
        // Each call into controls() runs inside a CurrentEngineScope on the fixture's script
        // engine, so every helper opens one.
        CurrentEngineScope current(script.engine());
        try {
            controls().SetPropertyPath(control, path, value);
        } catch (const Exception &e) {
            return e.message();
        }
        // An empty string means success, which is why the tests compare the result with QString().
        return {};
    }
    // Reads a property or a dotted path as script text. For a name the control lacks, the tests
    // expect the control's reference instead of an error.
    QString get(QObject *control, const QString &path)
    {
        CurrentEngineScope current(script.engine());
        return controls().GetObjectValue(control, path);
    }

    // main and second are the forms and the others are controls placed on them in the constructor.
    // The cases compare these pointers with what the lookups return.
    QWidget *main, *second, *button, *label, *secondButton;
    // Typed as the concrete widgets so the tests can fill them through Qt's own API (setProperty,
    // setText) and read back through the script side.
    QListWidget *list;
    QLineEdit *edit;
};

TEST_F(PropertiesTest, SettingByNameTakesTheSpecialNamesAndRefusesWhatDoesNotFit)
{
    // Created only for this test. Its Shape and FillDirection are captured first so the end of the
    // test can check that refused numbers left them unchanged.
    QWidget *shape = object(main, QStringLiteral("TVLNShape"), QStringLiteral("Shape1"), QRect(200, 10, 50, 50));
    const QVariant shapeBefore = shape->property("Shape"), fillBefore = shape->property("FillDirection");
    // Each case sets one name. readName reads back through another alias when it is given, e.g.
    // setting X and reading LEFT, or setting TEXT on a form and reading CAPTION.
    struct Case {
        const char *object;
        const char *name;
        const char *value;
        const char *readBack;   // the property read back by that name; nullptr: refused
        const char *readName = nullptr;
    };
    // Worked cases: "$1F" is hex, 1*16+15 = 31; "-3.7" truncates toward zero to -3; ALIGNMENT "2"
    // reads back as taCenter, while "9" and LAYOUT "7" lie outside their enumerations and are
    // refused.
    const Case cases[] = {
        {"Button1", "X", "10", "10", "LEFT"},
        {"Button1", "X", "12.9", "12", "LEFT"},     // truncated, "." whatever the locale
        {"Button1", "Y", "-3.7", "-3", "TOP"},
        {"Button1", "W", "55.5", "55", "WIDTH"},
        {"Button1", "H", "12", "12", "HEIGHT"},
        {"Button1", "X", "ten", nullptr},
        {"Button1", "CAPTION", "Go", "Go"},
        {"Button1", "TEXT", "Via text", "Via text", "CAPTION"},
        {"Button1", "Tag", "$1F", "31"},
        {"Button1", "ENABLED", "FALSE", "FALSE"},
        {"Button1", "ENABLED", "maybe", nullptr},
        {"Button1", "NOSUCH", "1", nullptr},
        {"Button1", "ITEMINDEX", "1", nullptr},     // no list: an unknown property
        {"Button1", "GLYPH", "picture.bmp", nullptr},   // a picture takes no text
        {"Label1", "ALIGNMENT", "taCenter", "taCenter"},
        {"Label1", "ALIGNMENT", "0", "taLeftJustify"},
        {"Label1", "ALIGNMENT", "taNowhere", nullptr},
        // A number is a value of the enumeration only when the type has it.
        {"Label1", "ALIGNMENT", "2", "taCenter"},
        {"Label1", "ALIGNMENT", "9", nullptr},
        {"Label1", "LAYOUT", "7", nullptr},
        {"Label1", "LAYOUT", "tlCenter", "tlCenter"},
        {"Shape1", "SHAPE", "99", nullptr},
        {"Shape1", "SHAPE", "-1", nullptr},
        {"Shape1", "FILLDIRECTION", "-5", nullptr},
        {"Label1", "ANCHORS", "[akLeft,akRight]", "akLeft,akRight"},
        {"Label1", "VISIBLE", "0", "FALSE"},
        {"Label1", "URL", "http://x", nullptr},      // no browser
        {"List1", "ITEMINDEX", "1", "1"},
        {"List1", "ITEMS", "a\r\nb\r\nc", "a\r\nb\r\nc\r\n"},
        {"Main", "TEXT", "Main caption", "Main caption", "CAPTION"},
        {"Main", "CAPTION", "Other caption", "Other caption", "TEXT"},
        {"Main", "NAME", "Renamed", "Renamed"},
    };
    // The text "Object.NAME=value" serves both as the trace label and as the tail of the expected
    // refusal message.
    for (const Case &c : cases) {
        const QString what = QStringLiteral("%1.%2=%3").arg(QLatin1String(c.object), QLatin1String(c.name),
                                                            QString::fromUtf8(c.value));
        SCOPED_TRACE(what.toStdString());
        // A single name such as "Main" yields the form, and "Button1" yields Main's button because
        // Main is active.
        QObject *control = controls().FindComponentByPath(QLatin1String(c.object));
        ASSERT_NE(control, nullptr);
        const QString error = setError(control, QLatin1String(c.name), QString::fromUtf8(c.value));
        // A null readBack marks a refusal, which must produce exactly the fixed prefix followed by
        // object.name=value.
        if (!c.readBack) {
            EXPECT_EQ(error, QStringLiteral("Unsuccessful change of property of object: ") + what);
            continue;
        }
        EXPECT_EQ(error, QString());
        EXPECT_EQ(get(control, QLatin1String(c.readName ? c.readName : c.name)), QString::fromUtf8(c.readBack));
        // The NAME case renamed the form to "Renamed", so the old name is restored to keep later
        // lookups by "Main" working.
        if (QLatin1String(c.name) == QLatin1String("NAME"))
            control->setObjectName(QStringLiteral("Main"));
    }
    // Both the TEXT case and the CAPTION case wrote the form's title, and the later CAPTION case
    // wins.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Other caption"));
    // VISIBLE "0" hid the label. isVisibleTo checks it against the form whether or not the form
    // itself is shown.
    EXPECT_FALSE(label->isVisibleTo(main));
    // What was refused was not stored.
    EXPECT_EQ(shape->property("Shape"), shapeBefore);
    EXPECT_EQ(shape->property("FillDirection"), fillBefore);
}

// Reads cover text from several widget kinds, geometry through long and short names, truth values,
// enumerations, and the control reference returned for unknown names.
TEST_F(PropertiesTest, ReadingByNameGivesTextNumbersTruthValuesAndTheControlForUnknownNames)
{
    // These extra controls are made only here. Their content is set through Qt so the script reads
    // can be checked against it.
    auto *memo = object<QTextEdit>(main, QStringLiteral("TVLNMemo"), QStringLiteral("Memo1"));
    memo->setPlainText(QStringLiteral("line 1\nline 2"));
    auto *combo = object<QComboBox>(main, QStringLiteral("TVLNCombo"), QStringLiteral("Combo1"));
    combo->addItems({QStringLiteral("x"), QStringLiteral("y")});
    combo->setCurrentIndex(1);
    auto *browser = object<TVLNBrowser>(main, QStringLiteral("TVLNBrowser"), QStringLiteral("Web1"));
    edit->setText(QStringLiteral("typed"));
    main->setWindowTitle(QStringLiteral("Title"));
    // reference(label) is the expected result both for a name the control lacks and for ITEMINDEX
    // on a control with no list. TIMER gives a reference to the label's own timer object.
    const struct {
        QObject *control;
        const char *name;
        QString expected;
    } cases[] = {
        {label, "TEXT", QStringLiteral("Hello")},
        {edit, "TEXT", QStringLiteral("typed")},
        {memo, "TEXT", QStringLiteral("line 1\nline 2")},
        {list, "TEXT", QStringLiteral("one\r\ntwo\r\n")},
        {combo, "TEXT", QStringLiteral("x\r\ny\r\n")},   // a combo box gives its items
        {main, "TEXT", QStringLiteral("Title")},
        {button, "LEFT", QStringLiteral("10")},
        {button, "Y", QStringLiteral("10")},
        {button, "W", QStringLiteral("100")},
        {button, "HEIGHT", QStringLiteral("30")},
        {button, "VISIBLE", QStringLiteral("TRUE")},
        {button, "ENABLED", QStringLiteral("TRUE")},
        {combo, "ITEMINDEX", QStringLiteral("1")},
        {label, "ITEMINDEX", reference(label)},       // no list: the control itself
        {label, "WORDWRAP", QStringLiteral("False")},
        {label, "ALIGNMENT", QStringLiteral("taLeftJustify")},
        {label, "NOSUCH", reference(label)},
        {browser, "URL", QString()},
        {label, "TIMER", reference(asDesignObject(label)->getTimer())},
    };
    // Each read opens its own engine scope because GetControlProperty is called directly, not
    // through the get helper.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString() + "." + c.name);
        CurrentEngineScope current(script.engine());
        EXPECT_EQ(controls().GetControlProperty(c.control, QLatin1String(c.name)), c.expected);
    }
    // In C++ the literal holds doubled backslashes (c:\\site\\index.htm). The stored URL has
    // single ones, so a doubled backslash in the set value collapses to one.
    ASSERT_EQ(setError(browser, QStringLiteral("URL"), QStringLiteral("c:\\\\site\\\\index.htm")), QString());
    EXPECT_EQ(browser->getUrl(), QStringLiteral("c:\\site\\index.htm"));
}

// Font text reads as name, size, color, then style letters. "Arial,12,255,b" is Arial, size 12,
// color 255, bold.
TEST_F(PropertiesTest, PathsGoIntoTheFontAndTheStringLists)
{
    // The sub-paths below read this font back piece by piece. HEIGHT -16 pairs with size 12, and
    // later -20 pairs with size 15, a ratio of 96 to 72.
    ASSERT_EQ(setError(label, QStringLiteral("FONT"), QStringLiteral("Arial,12,255,b")), QString());
    const struct {
        const char *path;
        const char *expected;
    } reads[] = {
        {"FONT", "Arial,12,255,b"},      {"FONT.NAME", "Arial"},   {"FONT.SIZE", "12"},
        {"FONT.COLOR", "255"},           {"FONT.STYLE", "[fsBold]"}, {"FONT.HEIGHT", "-16"},
        {"FONT.CHARSET", "1"},           {"CAPTION", "Hello"},      {"CAPTION.MORE", "Hello"},
    };
    for (const auto &r : reads)
        EXPECT_EQ(get(label, QLatin1String(r.path)), QLatin1String(r.expected)) << r.path;
    // An unknown font member behaves like an unknown name and gives the control's reference. A
    // path past a plain text property, such as CAPTION.MORE, still gives that text.
    EXPECT_EQ(get(label, QStringLiteral("FONT.NOSUCH")), reference(label));

    // Each member set separately must show up in the combined text. Italic and underline become
    // the letters i and u after size 14 and color 65280.
    EXPECT_EQ(setError(label, QStringLiteral("FONT.SIZE"), QStringLiteral("14")), QString());
    EXPECT_EQ(setError(label, QStringLiteral("FONT.STYLE"), QStringLiteral("[fsItalic,fsUnderline]")), QString());
    EXPECT_EQ(setError(label, QStringLiteral("FONT.COLOR"), QStringLiteral("65280")), QString());
    EXPECT_EQ(setError(label, QStringLiteral("FONT.NAME"), QStringLiteral("Courier New")), QString());
    EXPECT_EQ(get(label, QStringLiteral("FONT")), QStringLiteral("Courier New,14,65280,i,u"));
    // The colour set through the path also reaches the design object's own colour field, not just
    // the text form.
    EXPECT_EQ(asDesignObject(label)->fontColor(), 65280);
    EXPECT_EQ(setError(label, QStringLiteral("FONT.HEIGHT"), QStringLiteral("-20")), QString());
    EXPECT_EQ(get(label, QStringLiteral("FONT.SIZE")), QStringLiteral("15"));
    // Refusals through a path report the whole dotted path in the message: a non-numeric size, an
    // unknown style, or a font text whose size is not a number.
    EXPECT_EQ(setError(label, QStringLiteral("FONT.SIZE"), QStringLiteral("big")),
              QStringLiteral("Unsuccessful change of property of object: Label1.FONT.SIZE=big"));
    EXPECT_EQ(setError(label, QStringLiteral("FONT.STYLE"), QStringLiteral("[fsShiny]")),
              QStringLiteral("Unsuccessful change of property of object: Label1.FONT.STYLE=[fsShiny]"));
    EXPECT_EQ(setError(label, QStringLiteral("FONT"), QStringLiteral("Arial,large")),
              QStringLiteral("Unsuccessful change of property of object: Label1.FONT=Arial,large"));

    EXPECT_EQ(get(list, QStringLiteral("ITEMS.COUNT")), QStringLiteral("2"));
    EXPECT_EQ(get(list, QStringLiteral("ITEMS.TEXT")), QStringLiteral("one\r\ntwo\r\n"));
    // Lines split on a bare "\n" are also taken, so three items replace the two set in the
    // constructor.
    EXPECT_EQ(setError(list, QStringLiteral("ITEMS.TEXT"), QStringLiteral("a\nb\nc")), QString());
    EXPECT_EQ(get(list, QStringLiteral("ITEMS.COUNT")), QStringLiteral("3"));
    // COUNT can be read but not set, so only a non-empty error is required and its exact text is
    // not fixed.
    EXPECT_FALSE(setError(list, QStringLiteral("ITEMS.COUNT"), QStringLiteral("1")).isEmpty());
    // A button answers CODELIST.COUNT with 0 rather than the reference given for unknown names.
    EXPECT_EQ(get(button, QStringLiteral("CODELIST.COUNT")), QStringLiteral("0"));

    // The same paths from a script, through a variable and through the form.
    run(QStringLiteral("$L = #FIND_OBJECT('Label1')\n$L.FONT.SIZE = 9\n$F = #FIND_OBJECT('Main')\n"
                       "message($L.FONT.SIZE . \"/\" . $F.LABEL1.FONT.SIZE . \"/\" . MAIN.LABEL1.FONT.SIZE . \"/\" . LABEL1.FONT.NAME)"));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("9/9/9/Courier New")});
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
}

// Numbers that decide how much a paint draws stay sane whatever a script sets: font sizes and
// heights, a label's shadow, a progress bar's range (on a form too, which is no design object).
TEST_F(PropertiesTest, ScriptsSetFontSizesShadowsAndRangesWithinBounds)
{
    // Progress bar used for the MIN, MAX and POSITIONPROCENT bounds.
    QWidget *bar = object(main, QStringLiteral("TVLNProgress"), QStringLiteral("Bar1"), QRect(10, 170, 150, 20));
    // Every value here is accepted without error but stored clamped. For example, a font size of
    // 2147483647 reads 1000 and a shadow blur of 2147483647 reads 32.
    const struct {
        QObject *control;
        const char *path, *value, *read;
    } cases[] = {
        {label, "FONT", "Arial,-2147483648,0", "Arial,-1000,0"},
        {label, "FONT.SIZE", "2147483647", "1000"},
        {label, "FONT.HEIGHT", "-2147483648", "-1000"},
        {main, "FONT.SIZE", "2147483647", "1000"},
        {label, "SHADOWDISTANCE", "-2147483648", "-1000"},
        {label, "SHADOWDISTANCE", "30000", "1000"},
        {label, "SHADOWBLUR", "2147483647", "32"},
        {bar, "MIN", "-2147483648", "-1000000000"},
        {bar, "MAX", "2147483647", "1000000000"},
        {bar, "POSITIONPROCENT", "2147483647", "100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + "=" + c.value);
        EXPECT_EQ(setError(c.control, QLatin1String(c.path), QLatin1String(c.value)), QString());
        const QString read = get(c.control, QLatin1String(c.path));
        // The FONT text goes on with the style letters after the colour, so only its start is
        // compared.
        if (qstrcmp(c.path, "FONT") == 0)
            EXPECT_TRUE(read.startsWith(QLatin1String(c.read))) << read.toStdString();
        else
            EXPECT_EQ(read, QLatin1String(c.read));
    }
    // With MIN at -1000000000 and MAX at 1000000000, a percentage clamped to 100 puts Position at
    // the maximum, 1000000000.
    EXPECT_EQ(bar->property("Position").toInt(), 1000000000);
}

// Sizes and positions set by script lines, by their published names or by the short ones,
// stay within the bound on an object of every class, as they do from a form file; a form is
// no object and keeps a size beyond an object's.
TEST_F(PropertiesTest, ScriptLinesSetSizesAndPositionsWithinTheBound)
{
    // One object of each class is made per case so the same bound is checked on all of them.
    const QStringList classes = {"TVLNButton", "TVLNBtn",  "TVLNSkinBtn", "TVLNLabel",    "TVLNImage",
                                 "TVLNShape",  "TVLNEdit", "TVLNList",    "TVLNCombo",    "TVLNMemo",
                                 "TVLNProgress", "TVLNBrowser", "TVLNVideo", "TVLNTimer"};
    // extent and coordinate are the expected width/height and left; the expected top is
    // -coordinate. In the third case a coordinate of 20000 is kept while a width of 20000 is
    // expected to come back as kMaxExtent.
    const struct {
        const char *width, *height, *left, *top;
        int extent, coordinate;
    } cases[] = {
        {"WIDTH = 2147483647", "HEIGHT = 2147483647", "LEFT = 2147483647", "TOP = -2147483648", kMaxExtent, kMaxCoordinate},
        {"W = 2147483647", "H = 99999999999", "X = 99999999999", "Y = -2147483648", kMaxExtent, kMaxCoordinate},
        {"WIDTH = 20000", "H = 20000", "LEFT = 20000", "Y = -20000", kMaxExtent, 20000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        QList<QWidget *> objects;
        QString source;
        for (const QString &className : classes) {
            // Names run Sized1, Sized2 and so on in class order, so index i in objects matches
            // classes[i].
            const QString name = QStringLiteral("Sized%1").arg(objects.size() + 1);
            objects << object(main, className, name, QRect(10, 10, 50, 20));
            // Four assignment lines per object go into one script, so all objects are sized by a
            // single run.
            for (const char *line : {c.width, c.height, c.left, c.top})
                source += name + u'.' + QLatin1String(line) + u'\n';
        }
        run(source);
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
        for (int i = 0; i < classes.size(); ++i) {
            // A timer's size stays at 25 by 25 whatever is set; only its position follows the
            // bound.
            const int extent = classes[i] == QLatin1String("TVLNTimer") ? 25 : c.extent;
            EXPECT_EQ(objects[i]->geometry(), QRect(c.coordinate, -c.coordinate, extent, extent)) << classes[i].toStdString();
            // Deleted after each case so the next case can reuse the same Sized names without
            // finding the old objects.
            delete objects[i];
        }
    }
    // The form is sized by a script line as well, and its width of 5000 is expected to be kept as
    // given.
    run(QStringLiteral("MAIN.W = 5000"));
    EXPECT_EQ(main->width(), 5000);
}

// SetPropertyPathFromValue copies the same property from the control a reference names. A plain
// value is converted to text instead, so 42 becomes the caption "42".
TEST_F(PropertiesTest, AClassPropertyTakesTheSamePropertyOfTheControlAValueRefersTo)
{
    QWidget *other = object(main, QStringLiteral("TVLNLabel"), QStringLiteral("Label2"));
    ASSERT_EQ(setError(other, QStringLiteral("FONT"), QStringLiteral("Tahoma,20,255,s")), QString());
    auto *otherList = object<QListWidget>(main, QStringLiteral("TVLNList"), QStringLiteral("List2"));
    otherList->setProperty("Items", QStringList{QStringLiteral("copied")});
    // One scope covers all the direct calls. The get helper opens its own scope inside it.
    CurrentEngineScope current(script.engine());
    controls().SetPropertyPathFromValue(label, QStringLiteral("FONT"), reference(other));
    controls().SetPropertyPathFromValue(list, QStringLiteral("ITEMS"), reference(otherList));
    controls().SetPropertyPathFromValue(button, QStringLiteral("CAPTION"), QVariant(42));
    EXPECT_EQ(get(label, QStringLiteral("FONT")), QStringLiteral("Tahoma,20,255,s"));
    EXPECT_EQ(get(list, QStringLiteral("ITEMS.TEXT")), QStringLiteral("copied\r\n"));
    EXPECT_EQ(get(button, QStringLiteral("CAPTION")), QStringLiteral("42"));
    // A reference to a label has no list to copy into ITEMS, so the call throws instead of storing
    // anything.
    EXPECT_THROW(controls().SetPropertyPathFromValue(list, QStringLiteral("ITEMS"), reference(other)), Exception);
}

TEST_F(PropertiesTest, ParentTakesALiveWidgetThatIsNeitherTheControlNorInsideIt)
{
    QWidget *panel = object(main, QStringLiteral("TVLNPanel"), QStringLiteral("Panel1"), QRect(200, 10, 150, 150));
    QWidget *inner = object(panel, QStringLiteral("TVLNLabel"), QStringLiteral("Inner"));
    // The widget is destroyed right after its reference is taken, which leaves a reference that
    // names no live object.
    auto gone = std::make_unique<QWidget>(main);
    const QString stale = reference(gone.get());
    gone.reset();
    const struct {
        const char *name;
        QString value;
    } refused[] = {
        {"nothing", NilReference},
        {"a number that names no object", QStringLiteral("~999999999")},
        {"a widget that is gone", stale},
        {"the control itself", reference(panel)},
        {"a widget inside it", reference(inner)},
        {"a script object", QString(QChar(ScriptObjectMark)) + stale.mid(1)},
        {"plain text", QStringLiteral("Main")},
    };
    // Each refusal gives the standard message and leaves the panel under Main.
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(setError(panel, QStringLiteral("PARENT"), r.value),
                  QStringLiteral("Unsuccessful change of property of object: Panel1.PARENT=") + r.value);
        EXPECT_EQ(panel->parentWidget(), main);
    }
    // Reparenting keeps the button's position and leaves it visible.
    const QPoint at = button->pos();
    EXPECT_EQ(setError(button, QStringLiteral("PARENT"), reference(panel)), QString());
    EXPECT_EQ(button->parentWidget(), panel);
    EXPECT_EQ(button->pos(), at);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(setError(button, QStringLiteral("PARENT"), reference(second).mid(1)), QString());   // "~" is optional
    EXPECT_EQ(button->parentWidget(), second);
}

// FindObjectByPath returns the object the path reaches and hands the rest of the path back in
// property.
TEST_F(PropertiesTest, ObjectPathsFindFormsAndControlsStepByStep)
{
    // Bare names always give the active form. "SECOND.NOSUCH.X" stops at the first unknown name,
    // giving the form with property "NOSUCH" and dropping "X"; an empty path gives null.
    const struct {
        const char *path;
        QObject *object;
        const char *property;
    } cases[] = {
        {"MAIN", main, ""},
        {"second", second, ""},
        {"BUTTON1", main, ""},               // a single name always gives a form: the active one
        {"NOSUCH", main, ""},
        {"", nullptr, ""},
        {"MAIN.BUTTON1.CAPTION", button, "CAPTION"},
        {"SECOND.BUTTON1.CAPTION", secondButton, "CAPTION"},
        {"BUTTON1.CAPTION", button, "CAPTION"},
        {"MAIN.LABEL1.FONT.SIZE", label, "FONT.SIZE"},
        {"EDIT1.TEXT", nullptr, "TEXT"},     // Edit1 is not on the active form
        {"SECOND.CAPTION", second, "CAPTION"},
        {"SECOND.NOSUCH.X", second, "NOSUCH"},
        {"SECOND.EDIT1", edit, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        QString property;
        EXPECT_EQ(controls().FindObjectByPath(QLatin1String(c.path), property), c.object);
        EXPECT_EQ(property, QLatin1String(c.property));
    }
    // Unlike FindObjectByPath, FindComponentByPath gives the control for a bare name and ignores a
    // trailing property, so "SECOND.EDIT1.TEXT" still gives Edit1.
    const struct {
        const char *path;
        QObject *object;
    } components[] = {
        {"BUTTON1", button},    {"SECOND", second},       {"SECOND.EDIT1", edit}, {"SECOND.EDIT1.TEXT", edit},
        {"EDIT1", nullptr},     {"NOSUCH", nullptr},      {"MAIN.NOSUCH", nullptr}, {"", nullptr},
    };
    for (const auto &c : components)
        EXPECT_EQ(controls().FindComponentByPath(QLatin1String(c.path)), c.object) << c.path;

    // The active form decides where single names are looked up.
    QApplication::setActiveWindow(second);
    QString property;
    EXPECT_EQ(controls().FindObjectByPath(QStringLiteral("EDIT1.TEXT"), property), edit);
    EXPECT_EQ(controls().FindComponentByPath(QStringLiteral("BUTTON1")), secondButton);
    QApplication::setActiveWindow(main);

    CurrentEngineScope current(script.engine());
    EXPECT_EQ(controls().GetObjectPathValue(QStringLiteral("MAIN.LABEL1.CAPTION")), QStringLiteral("Hello"));
    // "%%none%%" comes back when the path ends at an object with no property, or when its first
    // name matches no form.
    EXPECT_EQ(controls().GetObjectPathValue(QStringLiteral("MAIN")), QStringLiteral("%%none%%"));
    EXPECT_EQ(controls().GetObjectPathValue(QStringLiteral("NOSUCH.CAPTION")), QStringLiteral("%%none%%"));
    EXPECT_EQ(controls().GetObjectPathValue(QStringLiteral("MAIN.LABEL1")), QStringLiteral("%%none%%"));
    second->setWindowTitle(QStringLiteral("Second caption"));
    EXPECT_EQ(controls().GetObjectPathValue(QStringLiteral("SECOND.CAPTION")), QStringLiteral("Second caption"));
    // A null control reads as "@0000" through GetObjectValue but as NilReference through
    // GetPropertyPath. An empty path gives the control's own reference.
    EXPECT_EQ(controls().GetObjectValue(nullptr, QStringLiteral("X")), QStringLiteral("@0000"));
    EXPECT_EQ(controls().GetPropertyPath(nullptr, QStringLiteral("X")), NilReference);
    EXPECT_EQ(controls().GetPropertyPath(label, QString()), reference(label));
}

TEST_F(PropertiesTest, ScriptsMakeControlsAndFormsByClassName)
{
    // A control made by NEW is owned by the form but stays hidden until PARENT places it.
    run(QStringLiteral("$F = #FIND_OBJECT('Main')\n$B = NEW TVLNBUTTON($F)\n$B.NAME = 'Made'"));
    QWidget *made = qobject_cast<QWidget *>(controls().FindComponentByPath(QStringLiteral("MAIN.MADE")));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isVisible());   // owned by the form, shown once it has a parent
    // NEW TEDIT gives a QLineEdit and NEW TVLNTIMER a design object of class TVLNTimer. NEW TFORM
    // adds a third form, and an unknown class only reports an error without stopping the lines
    // before it.
    run(QStringLiteral("$B.PARENT = $F\n$B.CAPTION = 'Made by a script'\n$E = NEW TEDIT($F)\n$T = NEW TVLNTIMER($F)\n"
                       "$W = NEW TFORM\n$W.NAME = 'Extra'\n$X = NEW TNOSUCHCLASS($F)"));
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(made->property("Caption").toString(), QStringLiteral("Made by a script"));
    EXPECT_EQ(designObjectClassName(script.engine().rootScope()->GetObject(QStringLiteral("$T"))), QStringLiteral("TVLNTimer"));
    auto *edit = qobject_cast<QLineEdit *>(script.engine().rootScope()->GetObject(QStringLiteral("$E")));
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isVisible());
    run(QStringLiteral("$E.PARENT = $F"));   // placed: shown, as the class library shows it
    EXPECT_TRUE(edit->isVisible());
    QWidget *extra = controls().FindFormByName(QStringLiteral("EXTRA"));
    ASSERT_NE(extra, nullptr);
    // Index 2 puts the new form after Main and Second.
    EXPECT_EQ(controls().forms().indexOf(extra), 2);   // forms in creation order
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("Class TNOSUCHCLASS not found")});
    // Deleted so the extra form does not outlive this test.
    delete extra;
}

TEST_F(PropertiesTest, ScriptsReachControlsThroughPathsTheLookupBuiltInsAndTheGroupBuiltIns)
{
    // An unresolved path such as NOSUCH.THING reads as its own text, and Edit1's empty text leaves
    // the middle field empty. #OBJ_EXISTS(EDIT1) gives FALSE because Edit1 is not on the active
    // form. The group sets Button1's caption, and ITEMINDEX on it raises no error.
    run(QStringLiteral(
        "MAIN.LABEL1.CAPTION = \"Set by path\"\n"
        "message(LABEL1.CAPTION . \"|\" . SECOND.EDIT1.TEXT . \"|\" . NOSUCH.THING)\n"
        "message(#OBJ_EXISTS(SECOND) . \" \" . #OBJ_EXISTS(BUTTON1) . \" \" . #OBJ_EXISTS(EDIT1) . \" \" . #ISSET(#FIND_OBJECT('Nothing')))\n"
        "$G = #GROUP('Button1')\n$G.CAPTION = \"grouped\"\n$G.ITEMINDEX = 3\nmessage(BUTTON1.CAPTION)\n"
        "$T = #TAG(0)\n$T.HIDE\nmessage(LABEL1.VISIBLE . \" \" . SECOND.BUTTON1.VISIBLE)"));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
    // After #TAG(0) and HIDE, Label1 reads FALSE while Second's Button1 still reads TRUE.
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("Set by path||NOSUCH.THING"), QStringLiteral("TRUE TRUE FALSE FALSE"),
                                          QStringLiteral("grouped"), QStringLiteral("FALSE TRUE")}));
}

} // namespace
} // namespace vrl::script::test

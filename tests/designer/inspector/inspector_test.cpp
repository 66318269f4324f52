// The property inspector driven through its controls: every kind of control pushes to each
// selected object, refused values push nothing, a refresh fills without pushing, the panels
// follow the current object's class.
#include "common/klvcolordialogbtn.h"
#include "common/klveditcolor.h"
#include "common/klveditfiles.h"
#include "common/klvedittext.h"
#include "common/updown.h"
#include "designer/designerstate.h"
#include "designer/inspector/inspector.h"
#include "objects/objectregistry.h"
#include "designer/published.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "designer_fixture.h"
#include "inspector_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace vrl;
using namespace vrl::test;

namespace {

using Action = std::function<void(QWidget *control)>;

// One row of the parameterised push test: which objects to make and select, which inspector
// control to drive and how, and what the log and the property must show afterwards.
struct PushCase {
    const char *what;
    QStringList objects;   // "Class Name": made in order, selected in order, the first current
    const char *control;
    Action act;
    const char *property;
    QVariant expected;     // as readPublishedValue gives it; none: the logged value
    const char *logged;    // the value's text in the log line ("*" stands for the project folder)
};

// Lets gtest print a failing parameter as its description instead of as the raw bytes of the
// struct.
void PrintTo(const PushCase &c, std::ostream *out)
{
    *out << c.what;
}

// Runs each PushCase on the inspector fixture.
class InspectorPush : public InspectorTest, public ::testing::WithParamInterface<PushCase> {};

// Each factory below returns a lambda that drives a control through the helper for its kind. The
// qobject_cast variants give null when the control is of another kind.
Action clicked()
{
    return [](QWidget *c) { click(c); };
}
Action typed(const QString &text)
{
    return [text](QWidget *c) { typeThenRelease(qobject_cast<QLineEdit *>(c), text); };
}
Action typedInField(const QString &text)
{
    // static_cast performs no check, so this factory must only be used on controls that really are
    // TKLVEditBtn or derive from it.
    return [text](QWidget *c) { typeThenRelease(static_cast<TKLVEditBtn *>(c)->edit(), text); };
}
Action entry(const QString &text)
{
    return [text](QWidget *c) { chooseEntry(qobject_cast<QComboBox *>(c), text); };
}
Action textChosen(const QString &text)
{
    return [text](QWidget *c) { chooseText(qobject_cast<TKLVEditText *>(c), text); };
}
Action colorChosen(TColor color)
{
    return [color](QWidget *c) { chooseColor(c, color); };
}
// Creates the file before choosing it, making any missing folders. A name ending in ".png" gets a
// 4x4 green picture and any other name an empty file. A failed ASSERT here returns only from the
// lambda.
Action fileChosen(const QString &relative)
{
    return [relative](QWidget *c) {
        // The path must match the "*Res/..." form of the expected log text, where "*" is replaced
        // by ProjectDir.
        const QString file = ProjectDir + QStringLiteral("Res/") + relative;
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (file.endsWith(QLatin1String(".png"))) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::green);
            ASSERT_TRUE(picture.save(file, "PNG"));
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        chooseFile(qobject_cast<TKLVEditFiles *>(c), relative);
    };
}
Action arrow(bool up)
{
    return [up](QWidget *c) { clickArrow(qobject_cast<TUpDown *>(c), up); };
}

// Colours are logged as their integer value: clRed as "255", clBlue as "16711680". An empty
// expected value makes the read-back compare against the logged text, as the file fields do. An
// index list logs the entry's position: "Целые числа" becomes 1.
const PushCase kPushCases[] = {
    {"check box, a button among labels", {"TVLNLabel A", "TVLNLabel B", "TVLNButton C"}, "lab_AutoSize", clicked(),
     "AutoSize", true, "True"},
    {"number edit", {"TVLNLabel A", "TVLNLabel B"}, "txt_ShadowBlur", typed(QStringLiteral("7")), "ShadowBlur", 7, "7"},
    {"number edit of a text property keeps the text", {"TVLNTimer A", "TVLNTimer B"}, "tim_Interval",
     typed(QStringLiteral(" 25")), "Interval", QStringLiteral(" 25"), " 25"},
    {"number edit with a sign", {"TVLNTimer A"}, "tim_Interval", typed(QStringLiteral("-5")), "Interval",
     QStringLiteral("-5"), "-5"},
    {"up-down of the shadow pair, on its click", {"TVLNLabel A", "TVLNLabel B"}, "lab2_ShadowDistance", arrow(true),
     "ShadowDistance", 1, "1"},
    {"up-down, on mouse up", {"TVLNProgress A", "TVLNProgress B"}, "prg2_Max", arrow(true), "Max", 101, "101"},
    {"up-down down", {"TVLNShape A", "TVLNShape B"}, "img2_OutlineWidth", arrow(false), "OutlineWidth", 1, "1"},
    {"choice pushes the entry's name", {"TVLNLabel A", "TVLNSkinBtn B"}, "lab_Alignment",
     entry(QStringLiteral("taCenter")), "Alignment", QStringLiteral("taCenter"), "taCenter"},
    {"shape list", {"TVLNShape A", "TVLNShape B"}, "shp_Shape", entry(QStringLiteral("jstCircle")), "Shape",
     QStringLiteral("jstCircle"), "jstCircle"},
    {"video mode", {"TVLNVideo A", "TVLNVideo B"}, "vd_Mode", entry(QStringLiteral("vmNormal")), "Mode",
     QStringLiteral("vmNormal"), "vmNormal"},
    {"video mixing renderer's mode", {"TVLNVideo A"}, "vd_VMRMode", entry(QStringLiteral("vmrWindowless")), "VMRMode",
     QStringLiteral("vmrWindowless"), "vmrWindowless"},
    {"index choice pushes the index", {"TVLNEdit A", "TVLNEdit B"}, "edt_Filter",
     entry(QStringLiteral("Целые числа")), "Filter", 1, "1"},
    {"text field through the editor", {"TVLNLabel A", "TVLNButton B"}, "lab_Caption",
     textChosen(QStringLiteral("Первая\nвторая")), "Caption", QStringLiteral("Первая\r\nвторая"), "Первая\r\nвторая"},
    {"text field typed", {"TVLNEdit A", "TVLNEdit B"}, "edt_Text", typedInField(QStringLiteral("a{#13}{#10}b")),
     "Text", QStringLiteral("a\r\nb"), "a\r\nb"},
    {"file field", {"TVLNMemo A", "TVLNMemo B"}, "mem_ResFile", fileChosen(QStringLiteral("Texts/a&b.txt")),
     "ResFile", QString(), "*Res/Texts/a&b.txt"},
    {"address typed", {"TVLNBrowser A", "TVLNBrowser B"}, "web_Url", typedInField(QStringLiteral("http://example.org")),
     "Url", QStringLiteral("http://example.org"), "http://example.org"},
    {"address chosen", {"TVLNBrowser A"}, "web_Url", fileChosen(QStringLiteral("index.html")), "Url", QString(),
     "*Res/index.html"},
    {"colour field", {"TVLNEdit A", "TVLNList B"}, "edt_Color", colorChosen(clRed), "Color", int(clRed), "255"},
    {"colour field typed", {"TVLNMemo A"}, "mem_Color", typedInField(QStringLiteral("$0000FF")), "Color", 255, "255"},
    {"colour button", {"TVLNLabel A", "TVLNLabel B"}, "lab_ShadowColor", colorChosen(clBlue), "ShadowColor",
     int(clBlue), "16711680"},
    {"check box of the events page", {"TVLNButton A", "TVLNLabel B"}, "all_HandCursor", clicked(), "HandCursor", true,
     "True"},
};

// Makes and selects the row's objects, drives one control, then checks that there is exactly one
// log line per selected object, in selection order. For each object that publishes the property,
// it also checks the read-back value.
TEST_P(InspectorPush, ReachesEverySelectedObjectOnceEach)
{
    const PushCase &c = GetParam();
    QStringList names, classes;
    for (const QString &entry : c.objects) {
        // Splits "Class Name" at its space: part 0 is the class and part 1 the object name.
        classes << entry.section(u' ', 0, 0);
        names << entry.section(u' ', 1, 1);
        ASSERT_NE(make(classes.last(), names.last()), nullptr);
    }
    select(names);
    // Controls named "all_" sit on the events page, index 1, which must be shown for the
    // visibility check below to pass.
    if (QString::fromLatin1(c.control).startsWith(QLatin1String("all_")))
        Form1->sPageControl1->setCurrentIndex(1);
    QWidget *control = this->control(QLatin1String(c.control));
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << "the current object's panel is in front";

    // Only log lines added after this mark count as pushes made by the action.
    const qsizetype mark = SessionLog.size();
    c.act(control);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    const QStringList pushed = loggedSince(mark);
    ASSERT_EQ(pushed.size(), names.size()) << pushed.join(u'\n').toStdString();
    const QString property = QLatin1String(c.property);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Worked example: the line "Set property - AutoSize=True of A is TVLNLabel" has head "Set
        // property - AutoSize=" and tail " of A is TVLNLabel", so the value cut out between them
        // is "True".
        const QString head = QStringLiteral("Set property - ") + property + u'=';
        const QString tail = QStringLiteral(" of ") + names[i] + QStringLiteral(" is ") + classes[i];
        EXPECT_TRUE(pushed[i].startsWith(head) && pushed[i].endsWith(tail)) << pushed[i].toStdString();
        const QString value = pushed[i].mid(head.size(), pushed[i].size() - head.size() - tail.size());
        const QString logged = QString::fromUtf8(c.logged);
        if (logged.startsWith(u'*'))
            EXPECT_EQ(value, ProjectDir + logged.mid(1));
        else
            EXPECT_EQ(value, logged);
        QObject *o = object(names[i]);
        // An object that does not publish the property is checked only through its log line.
        if (!hasPublishedProperty(o, property))
            continue;
        // Uses the row's expected value when it is valid and its text is non-empty, and the logged
        // text otherwise. Both sides go through variantText so that an int 7 and a text "7"
        // compare equal.
        const QVariant expected = c.expected.isValid() && !c.expected.toString().isEmpty() ? c.expected : QVariant(value);
        EXPECT_EQ(variantText(readPublishedValue(o, property)), variantText(expected)) << names[i].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InspectorPush, ::testing::ValuesIn(kPushCases),
                         [](const ::testing::TestParamInfo<PushCase> &info) {
                             // Cases are named by index because the descriptions contain spaces,
                             // which gtest does not allow in parameter names.
                             return "Case" + std::to_string(info.index);
                         });

// --- refused values -----------------------------------------------------------------------------

TEST_F(InspectorTest, NumberEditsPushOnlyWholeNumbersInRange)
{
    // Interval is a text property, so an accepted value is stored as typed, keeping its sign,
    // spaces or "$".
    make(QStringLiteral("TVLNTimer"), QStringLiteral("T"));
    auto *interval = control<QLineEdit>(QStringLiteral("tim_Interval"));
    // A number too long for 32 bits becomes the largest one.
    const struct {
        const char *typed;
        bool pushed;
        // Letters, an empty text and a decimal push nothing. "99999999999" is pushed as
        // 2147483647. The remaining rows are pushed unchanged.
        const char *applied = nullptr;   // nullptr: as typed
    } cases[] = {{"12a", false}, {"", false}, {"1.5", false}, {"99999999999", true, "2147483647"},
                 {"2147483647", true}, {"-5", true}, {"  8", true}, {"$10", true}};
    for (const auto &c : cases) {
        // Read again each round, so a refused value is compared with whatever the previous case
        // left behind.
        const QString before = object(QStringLiteral("T"))->property("Interval").toString();
        const qsizetype mark = SessionLog.size();
        typeThenRelease(interval, QLatin1String(c.typed));
        EXPECT_EQ(loggedSince(mark).size(), c.pushed ? 1 : 0) << c.typed;
        EXPECT_EQ(object(QStringLiteral("T"))->property("Interval").toString(),
                  c.pushed ? QString::fromLatin1(c.applied ? c.applied : c.typed) : before)
            << c.typed;
    }
}

TEST_F(InspectorTest, NumberFieldsRefuseKeysTheyCannotApply)
{
    // "Выбранный" of the list and the combo, and the other number fields.
    const struct {
        const char *className, *control, *property;
    } fields[] = {{"TVLNList", "lst_ItemIndex", "ItemIndex"}, {"TVLNCombo", "cmb_ItemIndex", "ItemIndex"},
                  {"TVLNTimer", "tim_Interval", "Interval"},  {"TVLNProgress", "prg_Max", "Max"},
                  {"TVLNLabel", "txt_ShadowBlur", "ShadowBlur"}, {"TVLNShape", "shp_OutlineWidth", "OutlineWidth"}};
    int n = 0;
    for (const auto &f : fields) {
        SCOPED_TRACE(f.control);
        // The objects are named O1 to O6 in table order, so O3 is the timer and O4 the progress
        // bar, which are checked after the loop.
        QWidget *made = make(QLatin1String(f.className), QStringLiteral("O%1").arg(++n));
        auto *edit = control<QLineEdit>(QLatin1String(f.control));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        const QString before = edit->text();
        const QVariant value = made->property(f.property);
        edit->selectAll();
        // All three letters are refused, so neither the text nor the property may change.
        QTest::keyClicks(edit, QStringLiteral("abc"));
        // Nothing is shown that was not applied.
        EXPECT_EQ(edit->text(), before);
        EXPECT_EQ(made->property(f.property), value);
        edit->selectAll();
        // The "x" is dropped and both digits kept, giving 25.
        QTest::keyClicks(edit, QStringLiteral("2x5"));
        EXPECT_EQ(edit->text(), QStringLiteral("25"));
    }
    // The last keys typed into each field were "2x5", so the timer and the progress bar should
    // both hold 25.
    EXPECT_EQ(object(QStringLiteral("O3"))->property("Interval").toInt(), 25);
    EXPECT_EQ(object(QStringLiteral("O4"))->property("Max").toInt(), 25);
}

TEST_F(InspectorTest, KeysTypedOneByOnePushTheTextBeforeAndAfterEachKey)
{
    make(QStringLiteral("TVLNLabel"), QStringLiteral("L"));
    auto *blur = control<QLineEdit>(QStringLiteral("txt_ShadowBlur"));
    blur->selectAll();
    const qsizetype mark = SessionLog.size();
    // Worked example: starting from "0" with everything selected, pressing "1" pushes 0 and its
    // release pushes 1. Pressing "2" pushes 1 and its release pushes 12, which gives the four
    // lines below.
    QTest::keyClicks(blur, QStringLiteral("12"));
    // Key press pushes what the edit holds before the key, key up what it holds after it.
    EXPECT_EQ(loggedSince(mark), (QStringList{QStringLiteral("Set property - ShadowBlur=0 of L is TVLNLabel"),
                                               QStringLiteral("Set property - ShadowBlur=1 of L is TVLNLabel"),
                                               QStringLiteral("Set property - ShadowBlur=1 of L is TVLNLabel"),
                                               QStringLiteral("Set property - ShadowBlur=12 of L is TVLNLabel")}));
    EXPECT_EQ(object(QStringLiteral("L"))->property("ShadowBlur").toInt(), 12);
}

// What is typed into a number edit reaches the objects within what they hold: a shadow far
// off or a progress range beyond 32 bits would make every paint slow or overflow.
TEST_F(InspectorTest, NumbersTypedReachTheObjectsWithinTheirBounds)
{
    make(QStringLiteral("TVLNLabel"), QStringLiteral("L"));
    auto *distance = control<QLineEdit>(QStringLiteral("lab_ShadowDistance"));
    distance->selectAll();
    // The largest int is held to kMaxShadowDistance, and -30000 to its negative.
    QTest::keyClicks(distance, QStringLiteral("2147483647"));
    EXPECT_EQ(object(QStringLiteral("L"))->property("ShadowDistance").toInt(), kMaxShadowDistance);
    distance->selectAll();
    QTest::keyClicks(distance, QStringLiteral("-30000"));
    EXPECT_EQ(object(QStringLiteral("L"))->property("ShadowDistance").toInt(), -kMaxShadowDistance);
    // Leaving the field shows what the object took.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // A focus-out event is enough to make the edit rewrite its text to the value the object kept.
    QCoreApplication::sendEvent(distance, &leave);
    EXPECT_EQ(distance->text(), QString::number(-kMaxShadowDistance));

    make(QStringLiteral("TVLNProgress"), QStringLiteral("P"));
    auto *min = control<QLineEdit>(QStringLiteral("prg_Min"));
    min->selectAll();
    // The smallest int is held to the negative of kMaxProgressValue.
    QTest::keyClicks(min, QStringLiteral("-2147483648"));
    EXPECT_EQ(object(QStringLiteral("P"))->property("Min").toInt(), -kMaxProgressValue);
}

// A size or a position set on the selection through the inspector's one door reaches every
// object of every class within the bound: a button or a drop-down list as large as the
// number allows would take minutes and gigabytes to paint.
TEST_F(InspectorTest, SizesAndPositionsSetOnTheSelectionStayWithinTheBound)
{
    // One object of every design class is made and all of them are selected, so each SetProperty
    // call below goes to all of them at once.
    const QStringList classes = designObjectClassNames();
    QStringList names;
    for (const QString &className : classes) {
        names << QStringLiteral("O%1").arg(names.size() + 1);
        ASSERT_TRUE(make(className, names.constLast()));
    }
    select(names);
    const struct {
        int value, extent, coordinate;
    } cases[] = {{2147483647, kMaxExtent, kMaxCoordinate}, {20000, kMaxExtent, 20000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        Form1->SetProperty(QStringLiteral("Width"), c.value);
        Form1->SetProperty(QStringLiteral("Height"), c.value);
        Form1->SetProperty(QStringLiteral("Left"), c.value);
        // Top is set negative, so the expected y is the negated coordinate.
        Form1->SetProperty(QStringLiteral("Top"), -c.value);
        for (int i = 0; i < classes.size(); ++i) {
            const QWidget *o = object(names[i]);
            // A timer keeps a 25 by 25 size whatever is set.
            const int extent = classes[i] == QLatin1String("TVLNTimer") ? 25 : c.extent;
            EXPECT_EQ(o->geometry(), QRect(c.coordinate, -c.coordinate, extent, extent)) << classes[i].toStdString();
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(InspectorTest, AnUpDownStepsFromWhatItsEditHolds)
{
    make(QStringLiteral("TVLNLabel"), QStringLiteral("L"));
    auto *blur = control<QLineEdit>(QStringLiteral("txt_ShadowBlur"));
    auto *arrows = control<TUpDown>(QStringLiteral("lab2_ShadowBlur"));
    // setText pushes nothing. It only gives the up-down a starting point of 30, so the three
    // clicks go to 31, 32 and then stay at 32.
    blur->setText(QStringLiteral("30"));
    clickArrow(arrows, true);
    clickArrow(arrows, true);
    clickArrow(arrows, true);
    // Held to the range 0..32 and written back into the edit.
    EXPECT_EQ(blur->text(), QStringLiteral("32"));
    EXPECT_EQ(object(QStringLiteral("L"))->property("ShadowBlur").toInt(), 32);
    // An unreadable edit text leaves the up-down stepping from its own position: 32 down to 31.
    blur->setText(QStringLiteral("abc"));
    clickArrow(arrows, false);
    EXPECT_EQ(blur->text(), QStringLiteral("31"));
}

TEST_F(InspectorTest, AChoiceAnotherSelectedObjectCannotTakeIsAWarning)
{
    make(QStringLiteral("TVLNLabel"), QStringLiteral("L"));
    make(QStringLiteral("TVLNButton"), QStringLiteral("B"));
    select({QStringLiteral("L"), QStringLiteral("B")});
    const qsizetype mark = SessionLog.size();
    messages.clear();
    chooseEntry(control<QComboBox>(QStringLiteral("lab_Layout")), QStringLiteral("tlCenter"));
    // The label takes tlCenter as Layout 1, and one log line is expected for each of the two
    // selected objects.
    EXPECT_EQ(object(QStringLiteral("L"))->property("Layout").toInt(), 1);
    // The user's choice, not a fault of the program: no error dialog.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Недопустимое значение свойства: tlCenter")});
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(loggedSince(mark).size(), 2);
}

TEST_F(InspectorTest, ColourTypedInLowerCaseIsNoColourYet)
{
    make(QStringLiteral("TVLNEdit"), QStringLiteral("E"));
    const int before = object(QStringLiteral("E"))->property("Color").toInt();
    const qsizetype mark = SessionLog.size();
    // Lower-case hex digits are not read as a colour. Upper-case "$0000FF" is pushed in the push
    // cases.
    typeThenRelease(control<TKLVEditColor>(QStringLiteral("edt_Color"))->edit(), QStringLiteral("$00ff00"));
    EXPECT_TRUE(loggedSince(mark).isEmpty());
    EXPECT_EQ(object(QStringLiteral("E"))->property("Color").toInt(), before);
}

// --- refresh -------------------------------------------------------------------------------------

TEST_F(InspectorTest, RefreshFillsTheControlsAndPushesNothing)
{
    QWidget *a = make(QStringLiteral("TVLNLabel"), QStringLiteral("A"));
    QWidget *b = make(QStringLiteral("TVLNLabel"), QStringLiteral("B"));
    a->setProperty("AutoSize", true);
    a->setProperty("Caption", QStringLiteral("one\r\ntwo"));
    a->setProperty("Layout", QStringLiteral("tlBottom"));
    a->setProperty("ShadowBlur", 5);
    a->setProperty("HotColorValue", int(clRed));
    b->setProperty("AutoSize", false);
    auto *autoSize = control<QCheckBox>(QStringLiteral("lab_AutoSize"));
    const qsizetype mark = SessionLog.size();
    // Two rounds of selecting A then B, and B then A. Each time the controls must show the current
    // object's values, and no refresh may push anything.
    for (int round = 0; round < 2; ++round) {
        select({QStringLiteral("A"), QStringLiteral("B")});
        EXPECT_TRUE(autoSize->isChecked());
        // The caption's CR LF is shown as escapes, and the colour property is shown by its name.
        EXPECT_EQ(control<TKLVEditText>(QStringLiteral("lab_Caption"))->getText(), QStringLiteral("one{#13}{#10}two"));
        EXPECT_EQ(control<QComboBox>(QStringLiteral("lab_Layout"))->currentText(), QStringLiteral("tlBottom"));
        EXPECT_EQ(control<QLineEdit>(QStringLiteral("txt_ShadowBlur"))->text(), QStringLiteral("5"));
        EXPECT_EQ(control<TKLVEditColor>(QStringLiteral("lab_HotColorValue"))->getText(), QStringLiteral("clRed"));
        select({QStringLiteral("B"), QStringLiteral("A")});
        EXPECT_FALSE(autoSize->isChecked());
        EXPECT_EQ(control<QLineEdit>(QStringLiteral("txt_ShadowBlur"))->text(), QStringLiteral("0"));
    }
    EXPECT_TRUE(loggedSince(mark).isEmpty());
    EXPECT_TRUE(a->property("AutoSize").toBool());
    EXPECT_FALSE(b->property("AutoSize").toBool());
    // Counts lines with the capitalised "Set Property " prefix, expecting four, the same number as
    // the select calls in the loop.
    EXPECT_EQ(loggedSince(mark, QStringLiteral("Set Property ")).size(), 4);
}

TEST_F(InspectorTest, RefreshFillsEveryControlOfThePropertyWhateverItsPanel)
{
    QWidget *picture = make(QStringLiteral("TVLNImage"), QStringLiteral("P"));
    picture->setProperty("Mosaic", true);
    picture->setProperty("ResFile", ProjectDir + QStringLiteral("Res/Pics/photo.jpg"));
    QWidget *skin = make(QStringLiteral("TVLNSkinBtn"), QStringLiteral("S"));
    skin->setProperty("Proportional", true);
    skin->setProperty("AutoSize", true);

    select({QStringLiteral("P")});
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("img_Mosaic"))->isChecked());
    // A picture field shows the kind of the object's picture; this one names no file.
    EXPECT_EQ(control<TKLVEditFiles>(QStringLiteral("img_ResFile"))->getText(), QStringLiteral("(None)"));
    EXPECT_EQ(inspector->classPanels()->currentWidget()->objectName(), QStringLiteral("p_TVLNImage"));
    select({QStringLiteral("S")});
    EXPECT_EQ(inspector->classPanels()->currentWidget()->objectName(), QStringLiteral("p_TVLNSkinBtn"));
    // The skin button's values reach the picture panel's boxes and the label's too.
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("img_Proportional"))->isChecked());
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("sknk_AutoSize"))->isChecked());
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("img_AutoSize"))->isChecked());
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("lab_AutoSize"))->isChecked());
    // The refresh leaves img_Mosaic as the picture set it, because the skin button has no Mosaic
    // property.
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("img_Mosaic"))->isChecked()) << "Mosaic is no skin-button property";
}

TEST_F(InspectorTest, EachVideoShowsBackTheRendererModesChosenForIt)
{
    make(QStringLiteral("TVLNVideo"), QStringLiteral("A"));
    make(QStringLiteral("TVLNVideo"), QStringLiteral("B"));
    auto *mode = control<QComboBox>(QStringLiteral("vd_Mode"));
    auto *vmrMode = control<QComboBox>(QStringLiteral("vd_VMRMode"));
    select({QStringLiteral("A")});
    chooseEntry(mode, QStringLiteral("vmNormal"));
    chooseEntry(vmrMode, QStringLiteral("vmrRenderless"));
    // A new video renders through the mixing renderer, windowed.
    select({QStringLiteral("B")});
    EXPECT_EQ(mode->currentText(), QStringLiteral("vmVMR"));
    EXPECT_EQ(vmrMode->currentText(), QStringLiteral("vmrWindowed"));
    select({QStringLiteral("A")});
    EXPECT_EQ(mode->currentText(), QStringLiteral("vmNormal"));
    EXPECT_EQ(vmrMode->currentText(), QStringLiteral("vmrRenderless"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(InspectorTest, NoCurrentObjectBringsTheFormPanelForward)
{
    make(QStringLiteral("TVLNButton"), QStringLiteral("B"));
    // With an object current, the property pages are in front. Clearing the selection and
    // refreshing must bring p_Form forward.
    EXPECT_EQ(Form1->FrontPanel(), Form1->sPageControl1);
    surface->ClearCTRL();
    Form1->SetProp();
    EXPECT_EQ(Form1->FrontPanel(), Form1->p_Form);
}

// --- events --------------------------------------------------------------------------------------

TEST_F(InspectorTest, EventPanelsFollowTheClassAndShowFilledScriptsInBold)
{
    // The twelve event names, each of which is an e_Code control on the events page.
    const QString all = QStringLiteral("MLeave MEnter Key Destroy DBClick MUp MMove MDown Change Stay Create List");
    const struct {
        const char *className;
        const char *enabled;
    } cases[] = {
        {"TVLNEdit", "MLeave MEnter Key Destroy DBClick MUp MMove MDown Change Stay Create List"},
        {"TVLNButton", "MLeave MEnter Key Destroy MUp MMove MDown Stay Create List"},
        {"TVLNMemo", "MLeave MEnter Key Destroy DBClick MUp MMove MDown Change Stay Create"},
        {"TVLNProgress", "MLeave MEnter MUp MMove MDown"},
        {"TVLNBrowser", ""},
        {"TVLNTimer", "Key Destroy Stay Create List"},
        {"TVLNVideo", "MLeave MEnter Destroy DBClick MUp MMove MDown Stay Create List"},
    };
    int n = 0;
    for (const auto &c : cases) {
        make(QLatin1String(c.className), QStringLiteral("O%1").arg(++n));
        // SkipEmptyParts makes the browser's empty text give no enabled events.
        const QStringList enabled = QString::fromLatin1(c.enabled).split(u' ', Qt::SkipEmptyParts);
        for (const QString &event : all.split(u' '))
            EXPECT_EQ(control(QStringLiteral("e_Code") + event)->isEnabled(), enabled.contains(event))
                << c.className << " " << event.toStdString();
    }
    QWidget *edit = make(QStringLiteral("TVLNEdit"), QStringLiteral("E"));
    EXPECT_FALSE(control(QStringLiteral("edt_CodeChange"))->font().bold());
    // Setting the script directly does not refresh the inspector, so SetProp is called before
    // checking for bold.
    edit->setProperty("CodeChange", QStringList{QStringLiteral("BEEP")});
    Form1->SetProp();
    EXPECT_TRUE(control(QStringLiteral("edt_CodeChange"))->font().bold());
    // CodeList is still empty, so its control stays in normal weight.
    EXPECT_FALSE(control(QStringLiteral("edt_CodeList"))->font().bold());
}

} // namespace

// --- pictures ------------------------------------------------------------------------------------

TEST_F(InspectorTest, ScreenshotsOfEveryPanel)
{
    // Tall enough for the longest panel without scrolling.
    Form1->resize(1000, 760);
    QApplication::processEvents();
    const QStringList classes = {QStringLiteral("TVLNButton"), QStringLiteral("TVLNBtn"), QStringLiteral("TVLNSkinBtn"),
                                 QStringLiteral("TVLNLabel"),  QStringLiteral("TVLNImage"), QStringLiteral("TVLNShape"),
                                 QStringLiteral("TVLNEdit"),   QStringLiteral("TVLNMemo"), QStringLiteral("TVLNList"),
                                 QStringLiteral("TVLNCombo"),  QStringLiteral("TVLNProgress"), QStringLiteral("TVLNBrowser"),
                                 QStringLiteral("TVLNVideo"),  QStringLiteral("TVLNTimer")};
    int n = 0;
    for (const QString &className : classes) {
        QWidget *o = make(className, QStringLiteral("Object%1").arg(++n));
        // A filled CodeList makes at least one event show in bold in the pictures.
        o->setProperty("CodeList", QStringList{QStringLiteral("BEEP")});
        Form1->SetProp();
        QApplication::processEvents();
        EXPECT_EQ(inspector->classPanels()->currentWidget()->objectName(), QStringLiteral("p_") + className);
        // saveAreaScreenshot returns the file's path, and the check only confirms that the file
        // was written.
        EXPECT_TRUE(QFile::exists(saveAreaScreenshot(Form1->Panel3, QStringLiteral("inspector"), QStringLiteral("p_%1.png").arg(className))));
    }
    // Switches to the events page, index 1, for its own picture.
    Form1->sPageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(saveAreaScreenshot(Form1->Panel3, QStringLiteral("inspector"), QStringLiteral("events.png"))));
    // Gives the form panel a caption to show in its picture.
    surface->setWindowTitle(QStringLiteral("Моя программа"));
    Form1->Frm_Panel_Show();
    QApplication::processEvents();
    EXPECT_EQ(Form1->FrontPanel(), Form1->p_Form);
    EXPECT_TRUE(QFile::exists(saveAreaScreenshot(Form1->Panel3, QStringLiteral("inspector"), QStringLiteral("p_Form.png"))));
    EXPECT_TRUE(QFile::exists(saveAreaScreenshot(Form1, QStringLiteral("inspector"), QStringLiteral("mainwindow.png"))));
}

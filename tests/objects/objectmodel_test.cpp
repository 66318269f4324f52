// The object model: creation by class name, the members each class has, and every published
// property set and read back by name.
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "objects/vlnlabel.h"
#include "objects_fixture.h"

using namespace vrl;

namespace {

// The fifteen class names in the exact order the registry must list them; the registry test
// compares whole lists, so a change in order fails it as surely as a missing or extra name.
const QStringList kClasses = {"TVLNEdit", "TVLNList", "TVLNPanel", "TVLNCombo", "TVLNMemo",
                              "TVLNBrowser", "TVLNButton", "TVLNBtn", "TVLNLabel", "TVLNProgress",
                              "TVLNImage", "TVLNShape", "TVLNSkinBtn", "TVLNVideo", "TVLNTimer"};

// The members checked on every class, both for presence and absence; a member left out of this
// list is not checked anywhere.
const QStringList kCommonMembers = {
    "CodeList", "CodeCreate", "CodeStay", "CodeDestroy", "CodeKey", "CodeKeyUp", "CodeKeyDown",
    "CodeChange", "CodeDbClick", "CodeMMove", "CodeMDown", "CodeMUp", "CodeMEnter", "CodeMLeave",
    "MusicMove", "MusicDown", "PicFile", "ResFile", "Hand", "HandCursor", "Fix", "FixMove",
    "AVisible", "Group", "Timer"};

// Which common members each class has.
QStringList expand(const QString &lists, const QString &others)
{
    // Short keys for script members, so the table below stays one line per class; "Mouse" stands
    // for all five mouse scripts. at() throws on an unknown key, so a mistyped key stops the test
    // run instead of quietly dropping a member.
    static const std::map<QString, QStringList> shortNames = {
        {"Li", {"CodeList"}}, {"Cr", {"CodeCreate"}}, {"St", {"CodeStay"}},
        {"De", {"CodeDestroy"}}, {"Ke", {"CodeKey"}}, {"Db", {"CodeDbClick"}},
        {"Ch", {"CodeChange"}}, {"KeyUp", {"CodeKeyUp"}}, {"KeyDown", {"CodeKeyDown"}},
        {"Mouse", {"CodeMMove", "CodeMDown", "CodeMUp", "CodeMEnter", "CodeMLeave"}}};
    // "Li Cr Mouse" gives CodeList, CodeCreate, then the five mouse scripts; SkipEmptyParts makes
    // an empty list, like TVLNBrowser's, give nothing.
    QStringList out;
    for (const QString &s : lists.split(' ', Qt::SkipEmptyParts))
        out << shortNames.at(s);
    // The second list holds full member names taken as they stand, with no expansion.
    out << others.split(' ', Qt::SkipEmptyParts);
    return out;
}

// Builds the expected members of each class once, on first call, and hands back the same table
// after that.
const std::map<QString, QStringList> &membership()
{
    // Order inside each list does not matter, since the test only asks whether a member is
    // contained.
    static const std::map<QString, QStringList> table = {
        {"TVLNEdit", expand("Li Cr St De Ke Db Ch Mouse", "MusicMove MusicDown Hand HandCursor Fix AVisible Group Timer")},
        {"TVLNButton", expand("Li Cr St De Ke Mouse", "MusicMove MusicDown PicFile ResFile Hand HandCursor Fix AVisible Group Timer")},
        {"TVLNProgress", expand("Mouse", "MusicMove MusicDown Hand HandCursor Fix FixMove AVisible Group")},
        {"TVLNImage", expand("Li Cr St De Db Mouse", "MusicMove MusicDown PicFile ResFile Hand HandCursor Fix FixMove AVisible Group Timer")},
        {"TVLNLabel", expand("Li Cr St De Ke Db Mouse", "MusicMove MusicDown PicFile Hand HandCursor Fix FixMove AVisible Group Timer")},
        {"TVLNShape", expand("Li Cr St De Mouse", "MusicMove MusicDown PicFile Hand HandCursor Fix FixMove AVisible Group Timer")},
        {"TVLNList", expand("Li Cr St De Ke Db Mouse", "MusicMove MusicDown PicFile Hand HandCursor Fix AVisible Group Timer")},
        {"TVLNPanel", expand("Li Cr St De Ke Db Mouse", "Fix AVisible Group Timer")},
        {"TVLNBtn", expand("Li Cr St De Ke Mouse", "MusicMove MusicDown PicFile ResFile Hand HandCursor Fix FixMove AVisible Group Timer")},
        {"TVLNCombo", expand("Li Cr St De Ke Db Ch Mouse", "MusicMove MusicDown Hand HandCursor Fix AVisible Group Timer")},
        {"TVLNBrowser", expand("", "MusicDown ResFile Fix AVisible")},
        {"TVLNSkinBtn", expand("Li Cr St De Ke Mouse", "MusicMove MusicDown PicFile ResFile HandCursor Fix FixMove AVisible Group Timer")},
        {"TVLNMemo", expand("Cr St De Ke Db Ch Mouse", "MusicMove MusicDown PicFile ResFile Hand HandCursor Fix AVisible Group Timer")},
        {"TVLNVideo", expand("Li Cr St De Db Mouse", "ResFile Hand HandCursor Fix AVisible Group Timer")},
        {"TVLNTimer", expand("Li Cr St De Ke KeyUp KeyDown", "MusicMove MusicDown Fix Group")},
    };
    return table;
}

// The object gets no parent, so the unique_ptr alone owns and deletes it; an unknown name gives a
// null pointer, which the tests below rely on.
std::unique_ptr<QWidget> create(const QString &className)
{
    return std::unique_ptr<QWidget>(createDesignObject(className, nullptr));
}

// Looks the name up among the object's properties, inherited ones included; the name is converted
// to Latin-1 because property names are plain byte strings.
bool has(QObject *o, const QString &name)
{
    return o->metaObject()->indexOfProperty(name.toLatin1().constData()) >= 0;
}

} // namespace

// The registry knows exactly the fifteen classes, each object reports the name it was made from
// and carries Tag, lookup ignores case, and unknown or empty names make nothing.
TEST(ObjectRegistry, CreatesEveryClassByNameAndNothingElse)
{
    EXPECT_EQ(designObjectClassNames(), kClasses);
    for (const QString &name : kClasses) {
        auto o = create(name);
        ASSERT_TRUE(o) << name.toStdString();
        EXPECT_EQ(designObjectClassName(o.get()), name);
        EXPECT_TRUE(asDesignObject(o.get()));
        EXPECT_TRUE(has(o.get(), "Tag")) << name.toStdString();
    }
    EXPECT_TRUE(create("tvlnpanel")) << "class names are found without regard to case";
    EXPECT_FALSE(create("TVLNCheck"));
    EXPECT_FALSE(create(""));
}

// An object created on a shown parent is shown; one given a parent afterwards stays hidden if its
// Visible was cleared, and a plain one shows at its default place of (20, 20).
TEST(ObjectRegistry, ObjectsAppearOnTheirParentUnlessHidden)
{
    QWidget surface;
    surface.show();
    std::unique_ptr<QWidget> shown(createDesignObject("TVLNButton", &surface));
    EXPECT_TRUE(shown->isVisible());
    auto hidden = create("TVLNLabel");
    hidden->setProperty("Visible", false);
    auto plain = create("TVLNEdit");
    setDesignObjectParent(hidden.get(), &surface);
    setDesignObjectParent(plain.get(), &surface);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(plain->pos(), QPoint(20, 20));
}

// Checks both ways: a member the table lists must exist, and a common member it leaves out must
// not.
TEST(ObjectRegistry, EachClassHasExactlyItsCommonMembers)
{
    for (const auto &[className, expected] : membership()) {
        auto o = create(className);
        for (const QString &member : kCommonMembers)
            EXPECT_EQ(has(o.get(), member), expected.contains(member))
                << className.toStdString() << "." << member.toStdString();
    }
}

// Every class in this table starts at (20, 20); only the size differs.
TEST(ObjectRegistry, ConstructorDefaults)
{
    struct Case { const char *cls; int left, top, width, height; };
    const Case cases[] = {{"TVLNButton", 20, 20, 153, 30}, {"TVLNBtn", 20, 20, 153, 30},
                          {"TVLNProgress", 20, 20, 160, 30}, {"TVLNImage", 20, 20, 60, 60},
                          {"TVLNShape", 20, 20, 60, 60}, {"TVLNSkinBtn", 20, 20, 153, 30},
                          {"TVLNBrowser", 20, 20, 275, 225}, {"TVLNTimer", 20, 20, 25, 25}};
    for (const Case &c : cases) {
        auto o = create(c.cls);
        EXPECT_EQ(o->property("Left").toInt(), c.left) << c.cls;
        EXPECT_EQ(o->property("Top").toInt(), c.top) << c.cls;
        EXPECT_EQ(o->property("Width").toInt(), c.width) << c.cls;
        EXPECT_EQ(o->property("Height").toInt(), c.height) << c.cls;
    }
    // AVisible is on for every class but the panel, and the timer has no such member at all.
    for (const QString &name : kClasses) {
        auto o = create(name);
        if (name == "TVLNTimer")
            EXPECT_FALSE(has(o.get(), "AVisible"));
        else
            EXPECT_EQ(o->property("AVisible").toBool(), name != "TVLNPanel") << name.toStdString();
        // The Timer member must hold a real timer at 100 ms that is not running.
        if (has(o.get(), "Timer")) {
            auto *t = o->property("Timer").value<QTimer *>();
            ASSERT_TRUE(t) << name.toStdString();
            EXPECT_EQ(t->interval(), 100);
            EXPECT_FALSE(t->isActive()) << "the object's timer never fires in the designer";
        }
    }
    auto progress = create("TVLNProgress");
    EXPECT_EQ(progress->property("Position").toInt(), 50);
    EXPECT_FALSE(progress->property("DragPosition").toBool());
    auto timer = create("TVLNTimer");
    EXPECT_EQ(timer->property("Caption").toString(), "T");
    EXPECT_EQ(timer->property("Interval").toString(), "1000");
    EXPECT_TRUE(timer->property("TimerEnabled").toBool());
    auto memo = create("TVLNMemo");
    EXPECT_EQ(memo->property("Lines").toStringList(), QStringList{" "});
    EXPECT_EQ(memo->property("Font").value<QFont>().family(), "Verdana");
    auto label = create("TVLNLabel");
    EXPECT_EQ(label->property("HotColorValue").toInt(), clNone);
    EXPECT_EQ(label->property("DownColorValue").toInt(), clNone);
    EXPECT_EQ(label->property("Font").value<QFont>().pointSize(), 8);
    auto combo = create("TVLNCombo");
    EXPECT_FALSE(combo->property("TextStyle").toBool());
    auto image = create("TVLNImage");
    EXPECT_TRUE(image->property("Stretch").toBool());
    EXPECT_TRUE(image->property("AntiAlias").toBool());
    EXPECT_EQ(image->property("FileIndex").toInt(), -1);
    EXPECT_EQ(image->property("FileName").toString(), "");
    auto browser = create("TVLNBrowser");
    EXPECT_EQ(browser->property("Caption").toString(), "Web Browser");
}

// Writing a script list stores a copy, so changing the caller's list afterwards leaves the
// object's at two entries; scriptListByName instead gives the object's own list, so appending
// through it shows on the next read.
TEST(ObjectModel, ScriptListsAreCopiedOnWriteAndReachableByName)
{
    auto o = create("TVLNButton");
    QStringList given = {"MESSAGE(1)", "MESSAGE(2)"};
    o->setProperty("CodeList", given);
    given << "changed";
    EXPECT_EQ(o->property("CodeList").toStringList().size(), 2);
    QStringList *own = scriptListByName(o.get(), "CodeList");
    ASSERT_TRUE(own);
    own->append("MESSAGE(3)");
    EXPECT_EQ(o->property("CodeList").toStringList().size(), 3);
    EXPECT_FALSE(scriptListByName(o.get(), "CodeChange")) << "a button has no change script";
}

// For classes marked follows, an empty caption (Text on an edit) is replaced by the new name; a
// caption set to something else, here "Press me", survives a second rename.
TEST(ObjectModel, NamingSetsACaptionThatEqualsTheOldName)
{
    struct Case { const char *cls; const char *caption; bool follows; };
    const Case cases[] = {{"TVLNButton", "Caption", true}, {"TVLNLabel", "Caption", true},
                          {"TVLNEdit", "Text", true},      {"TVLNPanel", "Caption", true},
                          {"TVLNTimer", "Caption", false}, {"TVLNBrowser", "Caption", false},
                          {"TVLNBtn", "Caption", false},   {"TVLNSkinBtn", "Caption", false}};
    for (const Case &c : cases) {
        auto o = create(c.cls);
        const QString before = o->property(c.caption).toString();
        o->setProperty("Caption", QVariant());   // no-op for classes without it
        o->setProperty(c.caption, QString());
        o->setProperty("Name", "Button1");
        EXPECT_EQ(o->property(c.caption).toString(), c.follows ? "Button1" : "") << c.cls;
        o->setProperty(c.caption, "Press me");
        o->setProperty("Name", "Button2");
        EXPECT_EQ(o->property(c.caption).toString(), "Press me") << c.cls;
        EXPECT_EQ(o->property("Name").toString(), "Button2");
        (void)before;
    }
}

namespace {

// A value to write into a property, and what reading it back must give.
struct Probe {
    // The value written into the property.
    QVariant write;
    // What reading back must give; it differs from write where the object clamps, keeps or refuses
    // the value.
    QVariant expect;
};

// Chooses a test value for one property in a fixed order: named exceptions first, then text, file
// and folder properties, then flags, enumerations and finally the plain meta type. Any other type
// gives an invalid Probe, which the caller treats as a failure.
Probe probeFor(QObject *o, const QMetaProperty &p, const QString &folder)
{
    const QString cls = designObjectClassName(o);
    const QString name = QString::fromLatin1(p.name());
    const QString key = cls + "." + name;
    // Keyed by "Class.Property"; each entry names a write the object alters, e.g. TVLNVideo.Volume
    // written as 20000 reads back as 10000, and a timer's width of 80 reads back as 25.
    static const std::map<QString, Probe> special = {
        {"TVLNCombo.Text", {"Value", ""}},                 // a drop-down list shows items only
        {"TVLNList.ItemIndex", {3, -1}},                   // no items: nothing selected
        {"TVLNCombo.ItemIndex", {3, -1}},
        {"TVLNList.Select", {"none", ""}},
        {"TVLNImage.FileIndex", {3, -1}},                  // no folder list
        {"TVLNVideo.DVDName", {"D:", ""}},                 // no DVD playback: the name stays
        {"TVLNTimer.Width", {80, 25}},                     // fixed size
        {"TVLNTimer.Height", {80, 25}},
        {"TVLNEdit.PasswordChar", {"#", "#"}},
        {"TVLNSkinBtn.SkinImageNum", {2, 2}},
        {"TVLNVideo.Volume", {20000, 10000}},
        {"TVLNVideo.Balance", {-20000, -10000}},
    };
    if (auto it = special.find(key); it != special.end())
        return it->second;
    // List text reads back with a line break after every line: "one\r\ntwo" comes back as
    // "one\r\ntwo\r\n".
    if (name == "ItemsText" || key == "TVLNMemo.Text")
        return {"one\r\ntwo", "one\r\ntwo\r\n"};
    // Writes a small file first, so these properties are given a file that exists.
    if (key == "TVLNMemo.FileName" || key == "TVLNMemo.ResFile") {
        const QString file = folder + "/memo.txt";
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("text");
        return {file, file};
    }
    // Folder properties are given the scratch folder, which exists.
    if (name == "PicPath" || name == "ImageDir")
        return {folder, folder};
    // Read before choosing, so a bool can be flipped away from its current value.
    const QVariant current = p.read(o);
    // Flags are tested before enumerations, so a flag property gets a combination of two bits
    // rather than a single value.
    if (p.isFlagType())
        return {int(vcl::akLeft | vcl::akBottom), int(vcl::akLeft | vcl::akBottom)};
    if (p.isEnumType()) {
        const QMetaEnum e = p.enumerator();
        // Writes the value of the enumeration's last key as a plain int and expects it back
        // unchanged.
        const int last = e.value(e.keyCount() - 1);
        return {last, last};
    }
    switch (p.metaType().id()) {
    // Flipping the current value means a setter that ignores writes cannot pass.
    case QMetaType::Bool: return {!current.toBool(), !current.toBool()};
    case QMetaType::Int: return {7, 7};
    case QMetaType::QString: return {"Value_" + name, "Value_" + name};
    case QMetaType::QStringList: return {QStringList{"a", "b"}, QStringList{"a", "b"}};
    case QMetaType::QFont: {
        QFont f("Arial");
        f.setPointSize(13);
        f.setBold(true);
        return {f, f};
    }
    case QMetaType::QPixmap: {
        QPixmap pm(4, 3);
        pm.fill(Qt::red);
        return {pm, pm};
    }
    // Types not handled above get an invalid Probe.
    default: return {};
    }
}

// Compares a read value with the expected one by what the probe set: pixmaps pixel by pixel, fonts
// only by family, point size and bold, and an int expectation by converting the read value, so an
// enum or flag read back in its own type still matches.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.metaType().id() == QMetaType::QPixmap || b.metaType().id() == QMetaType::QPixmap)
        return a.value<QPixmap>().toImage() == b.value<QPixmap>().toImage();
    if (a.metaType().id() == QMetaType::QFont) {
        const QFont fa = a.value<QFont>(), fb = b.value<QFont>();
        return fa.family() == fb.family() && fa.pointSize() == fb.pointSize() && fa.bold() == fb.bold();
    }
    if (b.metaType().id() == QMetaType::Int)
        return a.toInt() == b.toInt();
    return a == b;
}

} // namespace

// Walks the properties each class adds beyond the Qt base classes, skipping read-only ones, and
// checks each on a fresh object, so one write cannot disturb the next.
TEST(ObjectModel, EveryPublishedPropertyIsSetAndReadBackByName)
{
    const QString folder = test::scratchFolder("properties");
    int checked = 0;
    for (const QString &className : kClasses) {
        auto proto = create(className);
        const QMetaObject *mo = proto->metaObject();
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (!p.isWritable())
                continue;
            auto o = create(className);   // each property on a fresh object
            const std::string where = (className + "." + p.name()).toStdString();
            // Timer pointers are checked by identity: the object must hand back the very timer it
            // was given.
            if (p.metaType().id() == qMetaTypeId<QTimer *>()) {
                QTimer other;
                EXPECT_TRUE(o->setProperty(p.name(), QVariant::fromValue(&other))) << where;
                EXPECT_EQ(o->property(p.name()).value<QTimer *>(), &other) << where;
                // Cleared before the loop iteration ends, because `other` is destroyed before `o`,
                // and the object should not be left holding it.
                o->setProperty(p.name(), QVariant::fromValue<QTimer *>(nullptr));
                continue;
            }
            const Probe probe = probeFor(o.get(), p, folder);
            ASSERT_TRUE(probe.write.isValid()) << where << " has a type the test does not know";
            EXPECT_TRUE(o->setProperty(p.name(), probe.write)) << where;
            EXPECT_TRUE(sameValue(o->property(p.name()), probe.expect))
                << where << " read " << o->property(p.name()).toString().toStdString();
            ++checked;
        }
    }
    // Guards against the loop passing by checking too little, e.g. if classes lost their published
    // properties.
    EXPECT_GT(checked, 200);
}

// Enumerations take either a key name or an ordinal; a name that is no key is refused and leaves
// the value as it was.
TEST(ObjectModel, EnumerationsAreSetByOrdinalAndByName)
{
    auto label = create("TVLNLabel");
    EXPECT_TRUE(label->setProperty("Alignment", "taCenter"));
    EXPECT_EQ(label->property("Alignment").toInt(), int(vcl::taCenter));
    EXPECT_TRUE(label->setProperty("Layout", 2));
    EXPECT_EQ(label->property("Layout").toInt(), int(vcl::tlBottom));
    auto shape = create("TVLNShape");
    EXPECT_TRUE(shape->setProperty("Shape", "jstflower"));
    EXPECT_EQ(shape->property("Shape").toInt(), 68);
    EXPECT_TRUE(shape->setProperty("FillDirection", "jgdLeftRight"));
    EXPECT_EQ(shape->property("FillDirection").toInt(), 25);
    // A name that is no value of the enumeration is refused.
    EXPECT_FALSE(shape->setProperty("Shape", "jstNothing"));
    EXPECT_EQ(shape->property("Shape").toInt(), 68);
}

#include "designer/surface/designglobals.h"
#include "designer/formio/formio.h"
#include "designer/published.h"
#include "designer/surface/designsurface.h"
#include "designer_fixture.h"
#include "peakmemory.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "objects/vlnlabel.h"
#include "projectfiles/inibox.h"
#include "projectfiles/projectconfig.h"
#include "projectfiles/virtualinifile.h"
#include "text/exceptions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace vrl;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QWidget *addObject(TForm2 &s, const char *className, const char *name, QRect bounds)
{
    QWidget *o = createDesignObject(QLatin1String(className), &s);
    asDesignObject(o)->putName(QLatin1String(name));
    o->setGeometry(bounds);
    return o;
}

class FormIoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DesignFormStore().clear();
        BuildFormStore().clear();
        dir = tmp.path() + "/";
        io.projectDir = dir;
        io.programVersion = QStringLiteral("4.0.1.7");
        QImage glyph(16, 12, QImage::Format_RGB32);
        glyph.fill(Qt::red);
        QDir().mkpath(dir + "Res/pics");
        ASSERT_TRUE(glyph.save(dir + "Res/pics/glyph.png"));
        putFile(dir + "Res/text.rtf", "{\\rtf1\\ansi Hello}");
        putFile(dir + "Res/movie.avi", "not really a movie");
    }
    void TearDown() override { SetPrepareBuildCodeList({}); }

    std::unique_ptr<TForm2> newSurface()
    {
        auto s = std::make_unique<TForm2>(nullptr);
        s->move(30, 40);
        s->resize(402, 302);
        return s;
    }
    QWidget *add(TForm2 &s, const char *className, const char *name, QRect bounds)
    {
        return addObject(s, className, name, bounds);
    }
    static void set(QObject *o, const char *name, const QVariant &value)
    {
        ASSERT_TRUE(setPublishedProperty(o, QLatin1String(name), value)) << name;
    }
    void save(TForm2 &s, RecordFormIoAdapter &a)
    {
        SaveFormToStores(s, a, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
        SaveFormFiles(QStringLiteral("MainForm"), dir);
    }

    QTemporaryDir tmp;
    QString dir;
    RecordFormIoAdapter io;
};

// A form with an object of every class and every option that the format stores.
void buildFullForm(TForm2 &s, const QString &dir)
{
    auto set = [](QObject *o, const char *n, const QVariant &v) {
        EXPECT_TRUE(setPublishedProperty(o, QLatin1String(n), v)) << n;
    };
    setSurfaceColor(s, 0x00C0FFEE & 0xFFFFFF);
    s.setWindowTitle(QStringLiteral("Моя форма"));
    s.setProperty("TransparentColor", true);
    s.setProperty("TransparentColorValue", 255);
    s.setProperty("AlphaBlendValue", 200);
    s.SizeCtrl1->setGridSize(6);

    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    arial.setBold(true);
    arial.setUnderline(true);

    QWidget *btn = addObject(s, "TVLNButton", "Button1", {10, 10, 90, 30});
    set(btn, "Caption", QStringLiteral("Жми \"сюда\""));
    asDesignObject(btn)->putFont(arial);
    asDesignObject(btn)->setFontColor(255);
    set(btn, "Layout", 2);
    set(btn, "ResFile", dir + "Res/pics/glyph.png");
    set(btn, "HandCursor", true);
    asDesignObject(btn)->putCursor(-21);
    asDesignObject(btn)->putAnchors(vcl::akLeft | vcl::akTop | vcl::akRight);
    set(btn, "CodeList", QStringList{"MESSAGE(Привет)", "IF 1=1", "ENDIF"});
    set(btn, "CodeMDown", QStringList{"mouse down"});
    set(btn, "CodeMEnter", QStringList{"mouse enter"});
    set(btn, "MusicMove", QStringLiteral("move.wav"));
    set(btn, "MusicDown", QStringLiteral("down.wav"));

    QWidget *knk = addObject(s, "TVLNBtn", "Btn1", {10, 50, 90, 30});
    set(knk, "Caption", QStringLiteral("Tool"));
    set(knk, "Layout", 1);
    set(knk, "FixMove", true);
    knk->setEnabled(false);

    QWidget *sknk = addObject(s, "TVLNSkinBtn", "SkinBtn1", {10, 90, 60, 40});
    set(sknk, "Caption", QStringLiteral("Skin"));
    set(sknk, "ResFile", dir + "Res/pics/glyph.png");
    set(sknk, "HotFontColor", 65280);
    set(sknk, "DownFontColor", -16777208);
    set(sknk, "UrlStyle", true);
    set(sknk, "BoldStyle", true);
    set(sknk, "Alignment", 2);
    set(sknk, "FixMove", true);

    QWidget *vd = addObject(s, "TVLNVideo", "Video1", {120, 10, 100, 80});
    set(vd, "Color", 0);
    set(vd, "ResFile", dir + "Res/movie.avi");

    QWidget *lab = addObject(s, "TVLNLabel", "Label1", {120, 100, 100, 20});
    set(lab, "Caption", QStringLiteral("Line1\rLine2"));
    set(lab, "Color", 12345);
    set(lab, "HotColorValue", 255);
    set(lab, "DownColorValue", 65535);
    set(lab, "UrlStyle", true);
    set(lab, "Alignment", 2);
    set(lab, "Layout", 1);
    set(lab, "ShadowStyle", true);
    set(lab, "ShadowColor", 8421504);
    set(lab, "ShadowDistance", 3);
    set(lab, "ShadowBlur", 2);
    set(lab, "WordWrap", true);
    set(lab, "Transparent", true);
    set(lab, "AVisible", false);
    set(lab, "Visible", false);
    set(lab, "FixMove", true);

    QWidget *lab2 = addObject(s, "TVLNLabel", "Label2", {120, 130, 100, 20});
    set(lab2, "Caption", QStringLiteral("auto"));
    set(lab2, "AutoSize", true);
    set(lab2, "BoldStyle", true);
    set(lab2, "ShadowStyle", true); // a label without a shadow comes back with one

    QWidget *pic = addObject(s, "TVLNImage", "Image1", {230, 10, 50, 50});
    set(pic, "ResFile", dir + "Res/pics/glyph.png");
    for (const char *p : {"Center", "Stretch", "Proportional", "Transparent", "Mosaic", "FixMove"})
        set(pic, p, true);

    QWidget *shp = addObject(s, "TVLNShape", "Shape1", {230, 70, 50, 50});
    set(shp, "Color", 255);
    set(shp, "Shape", 4);
    set(shp, "OutlineColor", 16711680);
    set(shp, "OutlineWidth", 3);
    set(shp, "Gradient", true);
    set(shp, "GradientColor", 65280);
    set(shp, "FillDirection", 5);

    QWidget *edt = addObject(s, "TVLNEdit", "Edit1", {10, 140, 100, 24});
    asDesignObject(edt)->putFont(arial); // the auto size follows the font
    set(edt, "Text", QStringLiteral("text ~#13 kept"));
    set(edt, "Filter", 3);
    set(edt, "ReadOnly", true);
    set(edt, "CharCase", 1);
    set(edt, "Color", 14540253);
    set(edt, "CodeChange", QStringList{"changed"});

    QWidget *lst = addObject(s, "TVLNList", "List1", {10, 170, 100, 60});
    set(lst, "Items", QStringList{"one", "two", "three"});
    set(lst, "ItemIndex", 1);
    set(lst, "MultiSelect", true);
    set(lst, "CodeDbClick", QStringList{"dbl"});

    QWidget *lst2 = addObject(s, "TVLNList", "List2", {10, 240, 100, 40});
    set(lst2, "Sorted", true);
    set(lst2, "Items", QStringList{"b", "a"});

    QWidget *cmb = addObject(s, "TVLNCombo", "Combo1", {120, 170, 100, 24});
    set(cmb, "Sorted", true); // before the items: sorting a list again drops the choice
    set(cmb, "Items", QStringList{"x", "y", "z"});
    set(cmb, "ItemIndex", 2);
    set(cmb, "DropDownCount", 5);
    set(cmb, "TextStyle", true);
    set(cmb, "AutoCloseUp", true);
    set(cmb, "ReadOnly", true);

    QWidget *prg = addObject(s, "TVLNProgress", "Progress1", {120, 200, 100, 20});
    set(prg, "Min", 10);
    set(prg, "Max", 50);
    set(prg, "Position", 20);
    set(prg, "Smooth", true);
    set(prg, "Orientation", 1);
    set(prg, "DragPosition", true);
    set(prg, "FixMove", true);

    QWidget *memo = addObject(s, "TVLNMemo", "Memo1", {230, 130, 100, 60});
    set(memo, "ResFile", dir + "Res/text.rtf");
    set(memo, "Color", 15790320);
    set(memo, "ScrollBars", 3);
    set(memo, "WordWrap", true);
    set(memo, "ReadOnly", true);

    QWidget *tim = addObject(s, "TVLNTimer", "Timer1", {300, 10, 28, 28});
    set(tim, "TimerEnabled", false);
    set(tim, "Interval", QStringLiteral("250"));
    set(tim, "CodeList", QStringList{"tick"});

    QWidget *web = addObject(s, "TVLNBrowser", "Browser1", {300, 200, 90, 90});
    set(web, "Silent", false);
    set(web, "Url", QStringLiteral("http://example.com/"));

    s.ZOrderList = {"Image1", "@Image1", "Ghost", "Shape1"};
}

} // namespace

TEST_F(FormIoTest, RoundTripOfEveryClassIsByteIdentical)
{
    auto a = newSurface();
    buildFullForm(*a, dir);
    io.form.ws = 10;
    io.form.animation = 3;
    io.form.window = 2;
    io.form.auto_size = io.form.auto_scroll = io.form.move = io.form.i_max = io.form.Snap = true;
    io.form.i_sys = io.form.i_min = false;
    io.form.SnapValue = QStringLiteral("15");
    io.form.SkinFull = io.form.SkinColor = io.form.DoubleBuffer = false;
    io.form.SkinFont = true;
    io.form.err = true;
    SetPrepareBuildCodeList([](QStringList &lines) {
        lines.prepend(QStringLiteral("// build"));
        script::PreprocessScript(lines);
    });
    save(*a, io);
    const QByteArray vnf1 = fileBytes(dir + "MainForm.vnf"), vnb1 = fileBytes(dir + "MainForm.vnb");
    ASSERT_FALSE(vnf1.isEmpty());
    ASSERT_NE(vnf1, vnb1); // the build copy holds compiled lines

    DesignFormStore().clear();
    BuildFormStore().clear();
    LoadFormFiles(QStringLiteral("MainForm"), dir);
    RecordFormIoAdapter io2;
    io2.projectDir = dir;
    io2.programVersion = io.programVersion;
    io2.form.window = 0; // what the dialogs showed before: the load must replace it
    auto b = newSurface();
    b->move(0, 0);
    LoadForm(*b, io2, QStringLiteral("DEF"), true, false, true);
    EXPECT_EQ(b->ComponentCount() - SurfaceOwnComponentCount, 16);
    EXPECT_EQ(io2.form.window, 2);
    EXPECT_EQ(b->ZOrderList, (QStringList{"Image1", "@Image1", "Shape1"}));
    b->SizeCtrl1->setGridSize(6);
    save(*b, io2);
    EXPECT_EQ(fileBytes(dir + "MainForm.vnf"), vnf1);
    if (fileBytes(dir + "MainForm.vnf") != vnf1) {
        putFile(QStringLiteral(VRL_BUILD_DIR "/roundtrip.first.vnf"), vnf1);
        putFile(QStringLiteral(VRL_BUILD_DIR "/roundtrip.second.vnf"), fileBytes(dir + "MainForm.vnf"));
    }
    EXPECT_EQ(fileBytes(dir + "MainForm.vnb"), vnb1);
    EXPECT_EQ(readProjectConfigFile(dir + "Temp/Project.cfg").Editor.GridSize, 6);
    EXPECT_EQ(readProjectFormList(dir + "Project.vlnpr"), QStringList{"MainForm"});
    test::showWindow(b.get());
    EXPECT_TRUE(QFile::exists(test::saveScreenshot(b.get(), QStringLiteral("formio_loaded.png"))));
}

TEST_F(FormIoTest, WhatTheWriterStoresPerKey)
{
    auto a = newSurface();
    buildFullForm(*a, dir);
    // The build's compile sees the source lines of the build copy only.
    QStringList seen;
    SetPrepareBuildCodeList([&seen](QStringList &lines) {
        seen += lines;
        script::PreprocessScript(lines);
    });
    save(*a, io);
    EXPECT_TRUE(seen.contains(QStringLiteral("MESSAGE(Привет)")));
    EXPECT_TRUE(seen.contains(QStringLiteral("tick")));
    EXPECT_EQ(seen.count(QStringLiteral("mouse down")), 1);
    TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
    TVirtualIniFile &bld = BuildFormStore().ini(QStringLiteral("MainForm"));
    auto at = [&](const char *section, const char *key) { return d.readString(section, key, QStringLiteral("<none>")); };
    EXPECT_EQ(at("main", "obj_count"), "16");
    EXPECT_EQ(at("obj_1", "Type"), "btn");
    EXPECT_EQ(at("obj_1", "ResFile"), "pics\\glyph.png");
    EXPECT_EQ(at("obj_1", "Font"), "Arial,12,255,b,u");
    EXPECT_EQ(at("obj_1", "Anchors"), "akLeft,akTop,akRight");
    EXPECT_EQ(at("obj_1", "Hand"), "1");
    EXPECT_EQ(at("obj_1", "Cursor"), "-21");
    // Mouse-down and mouse-enter scripts keep their own prefixes.
    EXPECT_EQ(at("obj_1", "o1"), "mouse down");
    EXPECT_EQ(at("obj_1", "e1"), "mouse enter");
    EXPECT_EQ(at("obj_2", "Enabled"), "0");
    EXPECT_EQ(at("obj_5", "Visible"), "0");
    EXPECT_EQ(at("obj_5", "Shadow.BlurCount"), "2");
    EXPECT_EQ(at("obj_6", "ShadowStyle"), "1");
    EXPECT_EQ(at("obj_7", "Mozaic"), "1");
    EXPECT_EQ(at("obj_13", "Min"), "10");
    EXPECT_EQ(at("obj_12", "ItemIndex"), "2");
    EXPECT_EQ(at("obj_15", "TimerInterval"), "250");
    EXPECT_EQ(at("obj_15", "mmove"), "");
    EXPECT_EQ(at("obj_16", "ResFile"), "http://example.com/");
    EXPECT_EQ(at("obj_16", "Silent"), "0");
    // The build copy's lists went through the preprocessor; the design copy's did not.
    EXPECT_EQ(at("obj_1", "r1"), QStringLiteral("MESSAGE(Привет)"));
    EXPECT_NE(bld.readString("obj_1", "r1", ""), at("obj_1", "r1"));
    EXPECT_EQ(bld.readSection("obj_1").mid(0, 12), d.readSection("obj_1").mid(0, 12));
    // Sections in the order main, zindex, objects.
    EXPECT_EQ(d.readSections().mid(0, 3), (QStringList{"main", "zindex", "obj_1"}));
}

// A new label shows the form's colour; the file stores the colour shown, and the reload shows
// the label as it was: still following the form, or in its own colour.
TEST_F(FormIoTest, ALabelComesBackWithTheBackgroundItShowed)
{
    const TColor formColour = 0x00E0F0D0;
    auto a = newSurface();
    setSurfaceColor(*a, formColour);
    struct Case {
        const char *name;
        std::function<void(QWidget *)> apply;
        TColor stored;
        bool follows;
    };
    const Case cases[] = {
        {"Plain", [](QWidget *) {}, formColour, true},
        {"RedText", [](QWidget *l) { asDesignObject(l)->setFontColor(clRed); }, formColour, true},
        {"Yellow", [](QWidget *l) { set(l, "Color", clYellow); }, clYellow, false},
        // The file cannot tell a chosen form colour from a followed one: both follow the form.
        {"FormColoured", [formColour](QWidget *l) { set(l, "Color", formColour); }, formColour, true},
    };
    int left = 10;
    for (const Case &c : cases) {
        c.apply(add(*a, "TVLNLabel", c.name, {left, 10, 60, 20}));
        left += 70;
    }
    save(*a, io);

    auto b = newSurface();
    LoadForm(*b, io, QStringLiteral("DEF"), true, false, true);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesignFormStore().ini(QStringLiteral("MainForm")).readInteger(QStringLiteral("obj_%1").arg(i + 1), "Color", 0),
                  c.stored);
        auto *label = qobject_cast<TVLNLabel *>(b->FindComponent(QLatin1String(c.name)));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->followsParentColor(), c.follows);
        EXPECT_EQ(label->property("Color").toInt(), c.stored);
    }
    // The form's colour changed later: the labels that follow it take the new colour.
    setSurfaceColor(*b, clWhite);
    EXPECT_EQ(b->FindComponent(QStringLiteral("Plain"))->property("Color").toInt(), clWhite);
    EXPECT_EQ(b->FindComponent(QStringLiteral("Yellow"))->property("Color").toInt(), clYellow);
}

TEST_F(FormIoTest, FilterRewritesOnlyNamedObjectsAndObjCountStillCountsAll)
{
    auto a = newSurface();
    QWidget *b1 = add(*a, "TVLNButton", "Button1", {0, 0, 10, 10});
    QWidget *l1 = add(*a, "TVLNLabel", "Label1", {0, 0, 10, 10});
    add(*a, "TVLNLabel", "MyButton1", {0, 0, 10, 10});
    save(*a, io);
    set(b1, "Caption", QStringLiteral("changed"));
    set(l1, "Caption", QStringLiteral("changed too"));
    TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
    d.writeInteger(QStringLiteral("main"), QStringLiteral("obj_count"), 99);
    SaveFormToStores(*a, io, QStringLiteral("DEF"), false, QStringLiteral("Label1,"), true);
    EXPECT_EQ(d.readString("obj_1", "Caption", ""), QStringLiteral("Button1"));
    EXPECT_EQ(d.readString("obj_2", "Caption", ""), QStringLiteral("changed too"));
    EXPECT_EQ(d.readInteger("main", "obj_count", 0), 3);
    // "MyButton1," also selects Button1: a plain substring test.
    SaveFormToStores(*a, io, QStringLiteral("DEF"), false, QStringLiteral("MyButton1,"), true);
    EXPECT_EQ(d.readString("obj_1", "Caption", ""), QStringLiteral("changed"));
}

TEST_F(FormIoTest, StaleSectionsAreErasedUpToTheFirstGap)
{
    auto a = newSurface();
    for (int i = 1; i <= 5; ++i)
        add(*a, "TVLNShape", QStringLiteral("Shape%1").arg(i).toLatin1().constData(), {0, 0, 10, 10});
    save(*a, io);
    TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
    d.writeString(QStringLiteral("obj_6"), QStringLiteral("Name"), QStringLiteral("old"));
    d.writeString(QStringLiteral("obj_8"), QStringLiteral("Name"), QStringLiteral("beyond the gap"));
    delete a->FindComponent(QStringLiteral("Shape2"));
    delete a->FindComponent(QStringLiteral("Shape4"));
    save(*a, io);
    const QStringList sections = d.readSections();
    for (const char *gone : {"obj_4", "obj_5", "obj_6"})
        EXPECT_FALSE(sections.contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(sections.contains(QStringLiteral("obj_8")));
    EXPECT_EQ(d.readString("obj_2", "Name", ""), QStringLiteral("Shape3"));
}

TEST_F(FormIoTest, ResourcePathsOutsideResAreWrittenUnchanged)
{
    auto a = newSurface();
    QWidget *pic = add(*a, "TVLNImage", "Image1", {0, 0, 10, 10});
    QWidget *pic2 = add(*a, "TVLNImage", "Image2", {0, 0, 10, 10});
    // The same folder spelt with another case and a doubled separator still counts as Res.
    set(pic, "ResFile", dir.toUpper().left(0) + dir + "/res//pics/glyph.png");
    const QString outside = tmp.path() + "/Resources/glyph.png";
    putFile(outside, fileBytes(dir + "Res/pics/glyph.png"));
    set(pic2, "ResFile", outside);
    save(*a, io);
    TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
    EXPECT_EQ(d.readString("obj_1", "ResFile", ""), QStringLiteral("pics\\glyph.png"));
    EXPECT_EQ(d.readString("obj_2", "ResFile", ""), outside);
}

TEST_F(FormIoTest, LoaderSpecialCases)
{
    TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
    d.loadFromBytes("[main]\r\nobj_count=\"4\"\r\nws=\"10\"\r\nleft=\"100\"\r\ntop=\"50\"\r\nw=\"300\"\r\nh=\"100\"\r\n"
                    "[obj_1]\r\nName=\"Label1\"\r\ntype=\"lab\"\r\nHand=\"0\"\r\nVisible=\"0\"\r\n"
                    "[obj_2]\r\nName=\"Combo1\"\r\ntype=\"cmb\"\r\ni1=\"a\"\r\ni2=\"b\"\r\ni3=\"c\"\r\nItemIndex=\"1\"\r\n"
                    "[obj_3]\r\nName=\"Combo2\"\r\ntype=\"cmb\"\r\ni1=\"a\"\r\n"
                    "[obj_4]\r\nName=\"Button1\"\r\ntype=\"btn\"\r\nAnchors=\"akLeft,akTop,akRight\"\r\nLeft=\"oops\"\r\n"
                    "[obj_5]\r\nName=\"Beyond\"\r\ntype=\"btn\"\r\n");
    auto s = newSurface();
    LoadForm(*s, io, QStringLiteral("DEF"), true, false, true);
    EXPECT_EQ(s->pos(), QPoint(100, 50));
    EXPECT_EQ(s->size(), QSize(302, 102));
    EXPECT_FALSE(s->FindComponent(QStringLiteral("Beyond")));
    QObject *lab = s->FindComponent(QStringLiteral("Label1"));
    ASSERT_TRUE(lab);
    EXPECT_EQ(asDesignObject(lab)->getCursor(), -21); // the key exists, whatever its value
    EXPECT_FALSE(lab->property("HandCursor").toBool());
    EXPECT_FALSE(lab->property("AVisible").toBool());
    EXPECT_TRUE(lab->property("ShadowStyle").toBool()); // no shadow keys: on at 0/0
    EXPECT_EQ(lab->property("ShadowDistance").toInt(), 0);
    EXPECT_EQ(s->FindComponent(QStringLiteral("Combo1"))->property("Text").toString(), QStringLiteral("b"));
    EXPECT_EQ(s->FindComponent(QStringLiteral("Combo2"))->property("ItemIndex").toInt(), -1);
    QObject *btn = s->FindComponent(QStringLiteral("Button1"));
    EXPECT_EQ(asDesignObject(btn)->getAnchors(), vcl::akLeft | vcl::akTop | vcl::akRight);
    EXPECT_EQ(static_cast<QWidget *>(btn)->x(), 0); // a bad number reads as the default
    EXPECT_EQ(s->SizeCtrl1->RegisteredCount(), 3); // the grips take no hidden object

    // LoadMain off leaves the surface as it is; the menu style keeps the size.
    s->move(1, 2);
    LoadForm(*s, io, QStringLiteral("DEF"), true, false, false);
    EXPECT_EQ(s->pos(), QPoint(1, 2));
    s->MenuStyle = true;
    s->resize(50, 60);
    LoadForm(*s, io, QStringLiteral("DEF"), false, false, true);
    EXPECT_EQ(s->size(), QSize(50, 60));
    EXPECT_EQ(s->ComponentCount(), SurfaceOwnComponentCount); // objects not loaded: none left
}

TEST_F(FormIoTest, HostileSectionsAreSkippedOrStopTheLoadCleanly)
{
    TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
    d.loadFromBytes("[main]\r\nobj_count=\"2147483647\"\r\n"
                    "[obj_1]\r\nName=\"Shape1\"\r\ntype=\"shp\"\r\n"
                    "[obj_2]\r\nName=\"Unknown\"\r\ntype=\"xyz\"\r\n"
                    "[obj_3]\r\nName=\"Old\"\r\ntype=\"lab3d\"\r\n"
                    "[obj_4]\r\nName=\"NoType\"\r\n"
                    "[obj_5]\r\nName=\"Label1\"\r\ntype=\"lab\"\r\nFont=\"Arial,big,0\"\r\n"
                    "[obj_6]\r\nName=\"Never\"\r\ntype=\"shp\"\r\n");
    auto s = newSurface();
    try {
        LoadForm(*s, io, QStringLiteral("DEF"), true, false, true);
        FAIL() << "a bad font must stop the load";
    } catch (const EConvertError &) {
    }
    EXPECT_EQ(io.loadingPanelShown, 1);
    // The objects made before the error are there, registered and listed.
    EXPECT_TRUE(s->FindComponent(QStringLiteral("Shape1")));
    QObject *label = s->FindComponent(QStringLiteral("Label1"));
    ASSERT_TRUE(label);
    EXPECT_EQ(static_cast<QWidget *>(label)->parentWidget(), s.get());
    EXPECT_FALSE(s->FindComponent(QStringLiteral("Never")));
    EXPECT_EQ(s->SizeCtrl1->RegisteredCount(), 2);
}

// A number that an object's enumeration does not have leaves the class default in place, and
// the load logs such values once for the file; a value inside the range is taken.
TEST_F(FormIoTest, OutOfRangeEnumerationsKeepTheClassDefault)
{
    struct Case {
        const char *type, *className, *key, *property;
        int value;
    };
    const Case cases[] = {
        {"btn", "TVLNButton", "Layout", "Layout", 4},     {"knk", "TVLNBtn", "Layout", "Layout", -1},
        {"sknk", "TVLNSkinBtn", "Alignment", "Alignment", 3}, {"lab", "TVLNLabel", "Alignment", "Alignment", 7},
        {"lab", "TVLNLabel", "Layout", "Layout", 3},       {"edt", "TVLNEdit", "CharCase", "CharCase", 9},
        {"memo", "TVLNMemo", "ScrollBars", "ScrollBars", 4}, {"prg", "TVLNProgress", "Orientation", "Orientation", 2},
        {"shp", "TVLNShape", "Shape", "Shape", 99},        {"shp", "TVLNShape", "FillDirection", "FillDirection", -5},
    };
    QByteArray form = "[main]\r\nobj_count=\"" + QByteArray::number(2 * std::size(cases)) + "\"\r\n";
    int n = 0;
    for (const Case &c : cases)
        for (const int value : {c.value, 1}) {
            ++n;
            form += "[obj_" + QByteArray::number(n) + "]\r\nName=\"O" + QByteArray::number(n) + "\"\r\ntype=\"" + c.type
                    + "\"\r\n" + c.key + "=\"" + QByteArray::number(value) + "\"\r\n";
            if (qstrcmp(c.key, "FillDirection") == 0)
                form += "Gradient=\"1\"\r\n";
        }
    DesignFormStore().ini(QStringLiteral("MainForm")).loadFromBytes(form);
    auto s = newSurface();
    LoadForm(*s, io, QStringLiteral("DEF"), true, false, true);
    n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.key);
        const std::unique_ptr<QWidget> fresh(createDesignObject(QLatin1String(c.className), nullptr));
        QObject *kept = s->FindComponent(QStringLiteral("O%1").arg(++n));
        QObject *taken = s->FindComponent(QStringLiteral("O%1").arg(++n));
        ASSERT_TRUE(kept && taken);
        EXPECT_EQ(kept->property(c.property).toInt(), fresh->property(c.property).toInt());
        EXPECT_EQ(taken->property(c.property).toInt(), 1);
    }
    EXPECT_EQ(io.log, QStringList({"Form MainForm: 10 value(s) out of range replaced by what an object can hold, "
                                   "the first: obj_1 Layout=4"}));
}

// Positions and sizes beyond what a surface holds are brought within it, so that a position
// plus a size still fits 32 bits, and the next save writes what the object holds.
TEST_F(FormIoTest, GeometryIsKeptWithinTheSurfaceRange)
{
    DesignFormStore().ini(QStringLiteral("MainForm")).loadFromBytes(
        "[main]\r\nobj_count=\"2\"\r\n"
        "[obj_1]\r\nName=\"Far\"\r\ntype=\"pic\"\r\nLeft=\"2147483600\"\r\nTop=\"-2147483648\"\r\nWidth=\"100\"\r\n"
        "Height=\"2147483647\"\r\n"
        "[obj_2]\r\nName=\"Near\"\r\ntype=\"pic\"\r\nLeft=\"-30\"\r\nTop=\"40\"\r\nWidth=\"50\"\r\nHeight=\"60\"\r\n");
    auto s = newSurface();
    LoadForm(*s, io, QStringLiteral("DEF"), true, false, true);
    auto *far = static_cast<QWidget *>(s->FindComponent(QStringLiteral("Far")));
    ASSERT_TRUE(far);
    EXPECT_EQ(far->geometry(), QRect(kMaxCoordinate, -kMaxCoordinate, 100, kMaxExtent));
    EXPECT_EQ(static_cast<QWidget *>(s->FindComponent(QStringLiteral("Near")))->geometry(), QRect(-30, 40, 50, 60));
    EXPECT_EQ(io.log, QStringList({"Form MainForm: 3 value(s) out of range replaced by what an object can hold, "
                                   "the first: obj_1 Left=2147483600"}));
    save(*s, io);
    const TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
    EXPECT_EQ(d.readInteger(QStringLiteral("obj_1"), QStringLiteral("Left"), 0), kMaxCoordinate);
    EXPECT_EQ(d.readInteger(QStringLiteral("obj_1"), QStringLiteral("Top"), 0), -kMaxCoordinate);
    EXPECT_EQ(d.readInteger(QStringLiteral("obj_1"), QStringLiteral("Height"), 0), kMaxExtent);
}

// A resource file that is there but is no picture (a text chosen as a button's picture, a
// damaged picture) does not end the load: the objects after it come too, the object keeps the
// file's name, the load logs it once, and the next save writes the whole form again.
TEST_F(FormIoTest, AResourceThatDoesNotLoadKeepsTheRestOfTheForm)
{
    putFile(dir + "Res/Readme.txt", "Welcome to the menu.\r\n");
    putFile(dir + "Res/broken.png", "\x89PNG\r\n\x1a\n not a picture after all");
    DesignFormStore().ini(QStringLiteral("MainForm")).loadFromBytes(
        "[main]\r\nobj_count=\"5\"\r\n"
        "[obj_1]\r\nName=\"Readme\"\r\ntype=\"btn\"\r\nCaption=\"Readme\"\r\nResFile=\"Readme.txt\"\r\n"
        "[obj_2]\r\nName=\"Fast\"\r\ntype=\"knk\"\r\nResFile=\"broken.png\"\r\n"
        "[obj_3]\r\nName=\"Skin\"\r\ntype=\"sknk\"\r\nResFile=\"Readme.txt\"\r\n"
        "[obj_4]\r\nName=\"Logo\"\r\ntype=\"pic\"\r\nResFile=\"broken.png\"\r\n"
        "[obj_5]\r\nName=\"Next\"\r\ntype=\"btn\"\r\nCaption=\"Next\"\r\nr1=\"Close\"\r\n");
    auto s = newSurface();
    LoadForm(*s, io, QStringLiteral("DEF"), true, false, true);
    const struct {
        const char *name, *file;
    } kept[] = {{"Readme", "Readme.txt"}, {"Fast", "broken.png"}, {"Skin", "Readme.txt"}, {"Logo", "broken.png"}};
    for (const auto &k : kept) {
        SCOPED_TRACE(k.name);
        QObject *o = s->FindComponent(QLatin1String(k.name));
        ASSERT_TRUE(o);
        EXPECT_EQ(readPublishedValue(o, QStringLiteral("ResFile")).toString(), dir + "Res/" + k.file);
    }
    QObject *next = s->FindComponent(QStringLiteral("Next"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->property("CodeList").toStringList(), QStringList{QStringLiteral("Close")});
    ASSERT_EQ(io.log.size(), 1);
    EXPECT_TRUE(io.log[0].startsWith(QStringLiteral("Form MainForm: 4 resource file(s) that do not load kept by name "
                                                    "only, the first: obj_1 ResFile=Readme.txt: ")))
        << io.log[0].toStdString();
    save(*s, io);
    const TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
    EXPECT_EQ(d.readInteger(QStringLiteral("main"), QStringLiteral("obj_count"), 0), 5);
    EXPECT_EQ(d.readString(QStringLiteral("obj_1"), QStringLiteral("ResFile"), QString()), QStringLiteral("Readme.txt"));
    EXPECT_EQ(d.readString(QStringLiteral("obj_5"), QStringLiteral("Name"), QString()), QStringLiteral("Next"));
}

// A ResFile written in another letter case than its file (by hand, or on a system that does
// not tell cases apart) shows the file, as the build finds it; the next save writes the
// file's own name.
TEST_F(FormIoTest, AResFileInAnotherCaseShowsItsFile)
{
    for (const char *stored : {"pics\\glyph.png", "PICS\\GLYPH.PNG", "Pics/Glyph.png"}) {
        SCOPED_TRACE(stored);
        DesignFormStore().ini(QStringLiteral("MainForm")).loadFromBytes(
            QByteArray("[main]\r\nobj_count=\"1\"\r\n[obj_1]\r\nName=\"Logo\"\r\ntype=\"pic\"\r\nWidth=\"40\"\r\n"
                       "Height=\"40\"\r\nResFile=\"")
            + stored + "\"\r\n");
        auto s = newSurface();
        LoadForm(*s, io, QStringLiteral("DEF"), true, false, true);
        QObject *logo = s->FindComponent(QStringLiteral("Logo"));
        ASSERT_TRUE(logo);
        EXPECT_EQ(readPublishedValue(logo, QStringLiteral("Picture")).value<QPixmap>().size(), QSize(16, 12));
        save(*s, io);
        EXPECT_EQ(DesignFormStore().ini(QStringLiteral("MainForm")).readString(QStringLiteral("obj_1"), QStringLiteral("ResFile"), QString()),
                  QStringLiteral("pics\\glyph.png"));
    }
}

TEST_F(FormIoTest, StackingListIsReplayedInOrder)
{
    TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
    d.loadFromBytes("[main]\r\nobj_count=\"3\"\r\n"
                    "[zindex]\r\ni1=\"Image1\"\r\ni2=\"@Image1\"\r\ni3=\"ghost\"\r\ni4=\"timer1\"\r\n"
                    "[obj_1]\r\nName=\"Image1\"\r\ntype=\"pic\"\r\n"
                    "[obj_2]\r\nName=\"Shape1\"\r\ntype=\"shp\"\r\n"
                    "[obj_3]\r\nName=\"Timer1\"\r\ntype=\"tim\"\r\n");
    auto s = newSurface();
    LoadForm(*s, io, QStringLiteral("DEF"), true, false, true);
    QWidgetList stacked;
    for (QObject *c : s->children())
        if (c->isWidgetType() && asDesignObject(c))
            stacked << static_cast<QWidget *>(c);
    ASSERT_EQ(stacked.size(), 3);
    EXPECT_EQ(stacked.first()->objectName(), QStringLiteral("Image1")); // at the back
    EXPECT_EQ(stacked.last()->objectName(), QStringLiteral("Timer1"));  // the user's timer, not the surface's
    EXPECT_EQ(s->ZOrderList.size(), 4);
}

TEST_F(FormIoTest, FontText)
{
    const FontWithColor f = TextToFont(QStringLiteral("Times New Roman,14,-16777208,b,s"));
    EXPECT_EQ(f.font.family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(f.font.pointSize(), 14);
    EXPECT_TRUE(f.font.bold());
    EXPECT_TRUE(f.font.strikeOut());
    EXPECT_FALSE(f.font.italic());
    EXPECT_EQ(f.color, -16777208);
    EXPECT_EQ(FontToText(f.font, f.color), QStringLiteral("Times New Roman,14,-16777208,b,s"));
    const FontWithColor pixels = TextToFont(QStringLiteral("Tahoma,-11,0,i"));
    EXPECT_EQ(pixels.font.pixelSize(), 11);
    EXPECT_EQ(FontToText(pixels.font, pixels.color), QStringLiteral("Tahoma,-11,0,i"));
    for (const char *bad : {"Arial", "Arial,x,0", "Arial,10,red", ""})
        EXPECT_THROW(TextToFont(QLatin1String(bad)), EConvertError) << bad;
}

// A timer alone: the key order of main, the zindex section and the timer's section.
TEST_F(FormIoTest, TimerFormMatchesTheGoldenFile)
{
    auto a = newSurface();
    setSurfaceColor(*a, 15987697);
    a->setWindowTitle(QStringLiteral("Project from example"));
    QWidget *tim = add(*a, "TVLNTimer", "Timer1", {16, 16, 25, 25});
    set(tim, "TimerEnabled", false);
    set(tim, "Interval", QStringLiteral("500"));
    set(tim, "CodeList", QStringList{"MESSAGE(tick)"});
    set(tim, "CodeKeyUp", QStringList{"never written"});
    a->ZOrderList = {"@Timer1"};
    save(*a, io);
    const QByteArray written = fileBytes(dir + "MainForm.vnf");
    EXPECT_EQ(written, fileBytes(QStringLiteral(VRL_TEST_DATA_DIR "/formio/golden/timer.vnf")));
    putFile(QStringLiteral(VRL_BUILD_DIR "/timer.written.vnf"), written);
}

TEST_F(FormIoTest, NoProjectFolderWritesNoProjectFiles)
{
    auto a = newSurface();
    io.projectDir.clear();
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    SaveFormToStores(*a, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
    QDir::setCurrent(cwd);
    EXPECT_FALSE(QFile::exists(tmp.path() + "/Project.vlnpr"));
    EXPECT_FALSE(QFile::exists(tmp.path() + "/Temp"));
    EXPECT_EQ(DesignFormStore().ini(QStringLiteral("MainForm")).readString("main", "obj_count", ""), "0");
}

TEST_F(FormIoTest, ConfigErrorReachesTheCallerAndKeepsTheOldFile)
{
    auto a = newSurface();
    save(*a, io);
    const QByteArray before = fileBytes(dir + "Temp/Project.cfg");
    ASSERT_FALSE(before.isEmpty());
    struct Failing : RecordFormIoAdapter {
        ProjectSettings ProjectSettingsFromControls() override
        {
            ProjectSettings p;
            p.Loading.Color = loadingColorFromText(QStringLiteral("no colour"));
            return p;
        }
    } failing;
    failing.projectDir = dir;
    EXPECT_THROW(SaveFormToStores(*a, failing, QStringLiteral("DEF"), true, QStringLiteral("null"), true),
                 EConvertError);
    EXPECT_EQ(fileBytes(dir + "Temp/Project.cfg"), before);
}

TEST_F(FormIoTest, RandomMutationsOfAFormFileNeverCrashTheReader)
{
    auto a = newSurface();
    buildFullForm(*a, dir);
    save(*a, io);
    const QByteArray seed = fileBytes(dir + "MainForm.vnf");
    auto s = newSurface();
    QRandomGenerator rng(1212);
    const QByteArray tokens[] = {"\"", "=", "\r\n", "[", "]", ",", "obj_", "-1", "99999999999", "~#13", "type=\"lab\""};
    for (int round = 0; round < 150; ++round) {
        QByteArray bytes = seed;
        for (int e = 0, n = 1 + int(rng.bounded(6)); e < n; ++e) {
            const int at = int(rng.bounded(int(bytes.size())));
            switch (rng.bounded(3)) {
            case 0: bytes[at] = char(rng.bounded(256)); break;
            case 1: bytes.remove(at, int(rng.bounded(20))); break;
            default: bytes.insert(at, tokens[rng.bounded(int(std::size(tokens)))]); break;
            }
        }
        DesignFormStore().ini(QStringLiteral("MainForm")).loadFromBytes(bytes);
        try {
            LoadForm(*s, io, QStringLiteral("DEF"), true, false, true);
        } catch (const Exception &) {
        }
        // Whatever was read can be written again.
        SaveFormToStores(*s, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
    }
}

using vrl::test::peakMemoryKb;
using vrl::test::resetPeakMemory;

// Numbers that decide how much a paint draws, at their type's limits in a form file: each is
// kept within what an object holds (and logged), the next save writes what the object holds,
// and one paint of the form takes a small share of memory and little time.
TEST_F(FormIoTest, ExtremeValuesAreKeptSaneAndEveryFormPaintsCheaply)
{
    constexpr const char *kMin = "-2147483648", *kMax = "2147483647";
    struct Case {
        const char *type;
        QList<std::pair<const char *, QByteArray>> keys;
        const char *property;   // checked after the load (a font's size for "Font")
        int held;
    };
    const QByteArray shadowOn = "1";
    const Case cases[] = {
        {"lab", {{"AutoSize", "1"}, {"ShadowStyle", shadowOn}, {"Shadow.Distance", "30000"}, {"Shadow.BlurCount", "4"}},
         "ShadowDistance", kMaxShadowDistance},
        {"lab", {{"AutoSize", "1"}, {"ShadowStyle", shadowOn}, {"Shadow.Distance", kMax}, {"Shadow.BlurCount", kMax}},
         "ShadowDistance", kMaxShadowDistance},
        {"lab", {{"AutoSize", "1"}, {"ShadowStyle", shadowOn}, {"Shadow.Distance", kMin}, {"Shadow.BlurCount", kMin}},
         "ShadowDistance", -kMaxShadowDistance},
        {"lab", {{"AutoSize", "1"}, {"ShadowStyle", shadowOn}, {"Shadow.Distance", "3"}, {"Shadow.BlurCount", kMax}},
         "ShadowBlur", kMaxShadowBlur},
        {"lab", {{"AutoSize", "1"}, {"Font", "Arial,2000,0"}, {"ShadowStyle", shadowOn}, {"Shadow.BlurCount", "32"}},
         "Font", kMaxFontSize},
        {"lab", {{"AutoSize", "1"}, {"Font", QByteArray("Arial,") + kMin + ",0"}}, "Font", kMaxFontSize},
        {"lab", {{"AutoSize", "1"}, {"Font", QByteArray("Arial,") + kMax + ",0"}}, "Font", kMaxFontSize},
        // Far larger than the window, without AutoSize: the paint costs what the window shows.
        {"lab", {{"Width", kMax}, {"Height", kMax}, {"ShadowStyle", shadowOn}, {"Shadow.Distance", "7"},
                 {"Shadow.BlurCount", "32"}}, "ShadowBlur", kMaxShadowBlur},
        {"btn", {{"Font", QByteArray("Arial,") + kMin + ",0"}}, "Font", kMaxFontSize},
        {"knk", {{"Font", QByteArray("Arial,") + kMax + ",0"}}, "Font", kMaxFontSize},
        {"sknk", {{"Font", QByteArray("Arial,") + kMin + ",0"}}, "Font", kMaxFontSize},
        {"edt", {{"Font", QByteArray("Arial,") + kMax + ",0"}}, "Font", kMaxFontSize},
        {"lst", {{"Font", QByteArray("Arial,") + kMin + ",0"}}, "Font", kMaxFontSize},
        {"cmb", {{"Font", QByteArray("Arial,") + kMax + ",0"}}, "Font", kMaxFontSize},
        {"prg", {{"Min", kMin}, {"Max", kMax}, {"Position", kMax}}, "Min", -kMaxProgressValue},
        {"prg", {{"Min", kMin}, {"Max", kMax}, {"Position", kMax}}, "Position", kMaxProgressValue},
        {"prg", {{"Min", kMax}, {"Max", kMin}}, "Max", -kMaxProgressValue},
        {"prg", {{"Min", "-5"}, {"Max", kMin}, {"Position", kMin}}, "Min", -kMaxProgressValue},
    };
    const bool peakKnown = resetPeakMemory() && peakMemoryKb() > 0;
    for (const Case &c : cases) {
        // The case's keys first: the first of two equal keys is the one read.
        QByteArray form = "[main]\r\nobj_count=\"1\"\r\n[obj_1]\r\nName=\"O1\"\r\ntype=\"" + QByteArray(c.type) + "\"\r\n";
        QByteArray shown;
        for (const auto &[key, value] : c.keys) {
            form += QByteArray(key) + "=\"" + value + "\"\r\n";
            shown += ' ' + QByteArray(key) + '=' + value;
        }
        form += "Caption=\"Label1\"\r\nLeft=\"8\"\r\nTop=\"8\"\r\nWidth=\"100\"\r\nHeight=\"40\"\r\n";
        SCOPED_TRACE(c.type + shown.toStdString());
        DesignFormStore().ini(QStringLiteral("MainForm")).loadFromBytes(form);
        io.log.clear();
        auto s = newSurface();
        LoadForm(*s, io, QStringLiteral("DEF"), true, false, true);
        auto *o = static_cast<QWidget *>(s->FindComponent(QStringLiteral("O1")));
        ASSERT_TRUE(o);
        const QFont font = o->font();
        const int held = qstrcmp(c.property, "Font") == 0 ? qMax(font.pointSize(), font.pixelSize())
                                                          : o->property(c.property).toInt();
        EXPECT_EQ(held, c.held);
        ASSERT_EQ(io.log.size(), 1);
        EXPECT_TRUE(io.log.constFirst().contains(QLatin1String("out of range"))) << io.log.constFirst().toStdString();

        // The next save writes what the object holds.
        SaveFormToStores(*s, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
        const TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
        for (const auto &[key, value] : c.keys) {
            const QString written = d.readString(QStringLiteral("obj_1"), QLatin1String(key), QString());
            EXPECT_FALSE(written.contains(QLatin1String(kMin)) || written.contains(QLatin1String(kMax)))
                << key << "=" << written.toStdString();
        }

        // One paint of the whole form.
        if (peakKnown)
            resetPeakMemory();
        const qint64 before = peakMemoryKb();
        QElapsedTimer clock;
        clock.start();
        const QImage shot = s->grab().toImage();
        const qint64 took = clock.elapsed();
        EXPECT_EQ(shot.size(), s->size());
        if (peakKnown) {
            EXPECT_LT(peakMemoryKb() - before, 300 * 1024) << "kB more for one paint";
        }
        // A busy machine slows the paint many times; without the bounds it took tens of seconds.
        EXPECT_LT(took, 10000) << "ms for one paint";
    }
}

// An object of any class whose size lies far beyond what a screen shows (2147483647, which the
// widgets would take as 16777215, or 20000) loads at the bound: its look, made whole by the
// style, then costs little to paint. The store keeps what the file says until the next save,
// which writes what the objects hold.
TEST_F(FormIoTest, EveryClassLoadsItsSizeWithinTheBoundAndPaintsCheaply)
{
    const struct {
        const char *type;
        QSize held;
    } cases[] = {
        {"btn", {kMaxExtent, kMaxExtent}},  {"knk", {kMaxExtent, kMaxExtent}}, {"sknk", {kMaxExtent, kMaxExtent}},
        {"lab", {kMaxExtent, kMaxExtent}},  {"pic", {kMaxExtent, kMaxExtent}}, {"shp", {kMaxExtent, kMaxExtent}},
        {"edt", {kMaxExtent, kMaxExtent}},  {"lst", {kMaxExtent, kMaxExtent}}, {"cmb", {kMaxExtent, kMaxExtent}},
        {"memo", {kMaxExtent, kMaxExtent}}, {"prg", {kMaxExtent, kMaxExtent}}, {"web", {kMaxExtent, kMaxExtent}},
        {"vd", {kMaxExtent, kMaxExtent}},   {"tim", {25, 25}},   // a timer keeps its fixed size
    };
    const bool peakKnown = resetPeakMemory() && peakMemoryKb() > 0;
    for (const QByteArray &size : {QByteArray("2147483647"), QByteArray("20000")}) {
        SCOPED_TRACE(size.toStdString());
        QByteArray form = "[main]\r\nw=\"400\"\r\nh=\"300\"\r\nobj_count=\"" + QByteArray::number(std::size(cases)) + "\"\r\n";
        int n = 0;
        for (const auto &c : cases) {
            ++n;
            form += "[obj_" + QByteArray::number(n) + "]\r\nName=\"O" + QByteArray::number(n) + "\"\r\ntype=\"" + c.type
                    + "\"\r\nLeft=\"8\"\r\nTop=\"8\"\r\nWidth=\"" + size + "\"\r\nHeight=\"" + size + "\"\r\n";
        }
        DesignFormStore().ini(QStringLiteral("MainForm")).loadFromBytes(form);
        io.log.clear();
        auto s = newSurface();
        LoadForm(*s, io, QStringLiteral("DEF"), true, false, true);
        n = 0;
        for (const auto &c : cases) {
            auto *o = static_cast<QWidget *>(s->FindComponent(QStringLiteral("O%1").arg(++n)));
            ASSERT_TRUE(o) << c.type;
            // Before any paint: a size beyond the bound would make the paint itself take minutes.
            ASSERT_EQ(o->size(), c.held) << c.type;
        }
        ASSERT_EQ(io.log.size(), 1);
        EXPECT_TRUE(io.log.constFirst().contains(QLatin1String("out of range"))) << io.log.constFirst().toStdString();
        EXPECT_EQ(DesignFormStore().ini(QStringLiteral("MainForm")).readString(QStringLiteral("obj_1"), QStringLiteral("Width"), {}),
                  QString::fromLatin1(size));

        // One paint of the whole form, every object at the bound under it.
        s->show();
        if (peakKnown)
            resetPeakMemory();
        const qint64 before = peakMemoryKb();
        const QImage shot = s->grab().toImage();
        EXPECT_EQ(shot.size(), s->size());
        if (peakKnown) {
            EXPECT_LT(peakMemoryKb() - before, 200 * 1024) << "kB more for one paint";
        }

        SaveFormToStores(*s, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
        const TVirtualIniFile &d = DesignFormStore().ini(QStringLiteral("MainForm"));
        n = 0;
        for (const auto &c : cases) {
            const QString section = QStringLiteral("obj_%1").arg(++n);
            EXPECT_EQ(d.readInteger(section, QStringLiteral("Width"), 0), c.held.width()) << c.type;
            EXPECT_EQ(d.readInteger(section, QStringLiteral("Height"), 0), c.held.height()) << c.type;
        }
    }
}

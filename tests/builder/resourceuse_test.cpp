// Whether a project still uses a file of Res, and where: the build's unused-resource filter and
// the designer's questions ask the same rule, so a file the build carries is never one that a
// delete takes away.
#include "builder/resourceuse.h"

#include "builder/exebuilder.h"
#include "projectfiles/inibox.h"
#include "projectfiles/virtualinifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vrl::test {
namespace {

using Kind = ResourcePlace::Kind;

// Creates the parent folders first, since table paths such as Sprites\bg.png need them. A failed
// open ends only this helper, and the test goes on to its expectations.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Builds a form file in memory: a main section with a caption, one section per resource file
// starting at obj_1 with its ResFile value, and the script as a list under obj_9.
QByteArray formFile(const QStringList &resFiles, const QStringList &script = {})
{
    TVirtualIniFile vnf;
    vnf.writeString(QStringLiteral("main"), QStringLiteral("Caption"), QStringLiteral("Слайд"));
    for (int i = 0; i < resFiles.size(); ++i)
        vnf.writeString(QStringLiteral("obj_%1").arg(i + 1), QStringLiteral("ResFile"), resFiles[i]);
    // The script always goes to obj_9, so with two or fewer resource files it has a section of its
    // own.
    WriteIniList(vnf, QStringLiteral("obj_9"), QStringLiteral("CodeList"), script);
    return vnf.saveToBytes();
}

// A slide show of two forms, its settings with a splash picture, a package script and a Res
// script that a form includes.
class ResourceUseOfASlideShow : public ::testing::Test {
protected:
    // MainForm names two files and includes lib.vlnsc; its ImageDir names the Album folder. Slide1
    // names RFile1.png. The settings name splash.png and shared.png, the package script names
    // Sounds\music.mp3, and lib.vlnsc names Docs\inner.txt. Each file in the table is then made in
    // Res.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dir = tmp.path() + u'/';
        put(dir + "MainForm.vnf", formFile({QStringLiteral("Sprites\\bg.png"), QStringLiteral("shared.png")},
                                           {QStringLiteral("Include(`$ResDir$\\lib.vlnsc`)"),
                                            QStringLiteral("Image_1.ImageDir=`$ResDir$\\Album`")}));
        put(dir + "Slide1.vnf", formFile({QStringLiteral("RFile1.png")}));
        put(dir + "Temp/Project.cfg", "[Loading]\r\nImage=\"splash.png\"\r\n[Info]\r\nIcon=\"shared.png\"\r\n");
        put(dir + "Package/music.vlnsc", "MciPlay(`$ResDir$\\Sounds\\music.mp3`)\r\n");
        put(dir + "Res/lib.vlnsc", "Run(`$ResDir$\\Docs\\inner.txt`)\r\n");
        // lib.vlnsc was written above with its script, and writing "x" over it would drop the
        // Docs\inner.txt reference.
        for (const auto &file : files)
            if (QLatin1String(file.path) != QLatin1String("lib.vlnsc"))
                put(dir + "Res/" + QString::fromLatin1(file.path).replace(u'\\', u'/'), "x");
    }

    // The always-to-add name is upper case while the Res file is always.txt, so its expected
    // AlwaysToAdd place holds only if that list is matched without regard to case.
    ResourceUse use() const
    {
        ResourceUse u(dir, forms);
        u.setAlwaysToAdd({QStringLiteral("ALWAYS.TXT")});
        return u;
    }

    const QStringList forms = {QStringLiteral("MainForm"), QStringLiteral("Slide1")};
    // Each row gives the places where a file is expected to be used; an empty list means unused.
    // Albums\3.jpg stays unused although Album is named, because a folder counts only by its whole
    // name. Rows are in the order the tests ask about them.
    const struct File {
        const char *path;
        QList<ResourcePlace> places;
    } files[11] = {
        {"Sprites\\bg.png", {{Kind::Form, "MainForm"}}},
        {"RFile1.png", {{Kind::Form, "Slide1"}}},
        {"splash.png", {{Kind::Settings, {}}}},
        {"shared.png", {{Kind::Form, "MainForm"}, {Kind::Settings, {}}}},
        {"Sounds\\music.mp3", {{Kind::Package, "music.vlnsc"}}},
        {"lib.vlnsc", {{Kind::Form, "MainForm"}}},
        {"Docs\\inner.txt", {{Kind::Script, "lib.vlnsc"}}},
        {"Album\\2020\\1.jpg", {{Kind::Form, "MainForm"}}},
        {"always.txt", {{Kind::AlwaysToAdd, {}}}},
        {"Sprites\\unused.png", {}},
        {"Albums\\3.jpg", {}},
    };
    QTemporaryDir tmp;
    QString dir;
};

// The build filter and the rule are checked against the same table, so a file is kept exactly when
// the rule finds a place for it.
TEST_F(ResourceUseOfASlideShow, TheBuildKeepsWhatTheRuleSaysIsUsedAndTheRuleSaysWhere)
{
    QStringList all, kept;
    for (const auto &file : files) {
        all << QString::fromLatin1(file.path);
        if (!file.places.isEmpty())
            kept << QString::fromLatin1(file.path);
    }
    // The builder gets the same folder, forms and always-to-add list that use() gives ResourceUse,
    // so both answers rest on one project.
    ExeBuilder builder;
    builder.context.projectDir = dir;
    builder.context.formNames = forms;
    builder.context.alwaysToAddList = {QStringLiteral("ALWAYS.TXT")};
    EXPECT_EQ(builder.FilterUnusedResources(all), kept);

    const std::vector<bool> used = use().used(all);
    const std::vector<QList<ResourcePlace>> places = use().places(all);
    ASSERT_EQ(places.size(), size_t(all.size()));
    for (qsizetype i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(files[i].path);
        EXPECT_EQ(places[size_t(i)], files[i].places);
        EXPECT_EQ(used[size_t(i)], !files[i].places.isEmpty());
        // Asked alone, a file gets the same answer: the script that names it is found in Res.
        EXPECT_EQ(use().places({all[i]}).front(), files[i].places);
    }
}

// Given values replace what the files hold. Slide1 is given as SLIDE1, so form names match without
// regard to case. Its new value is an absolute path into Res that stands for new.png, so
// RFile1.png loses its place. The settings values name no file, so splash.png is unused. The Other
// place names clip.wav by a folder it does not live in.
TEST_F(ResourceUseOfASlideShow, GivenValuesStandForTheFilesTheyReplace)
{
    const QStringList asked = {QStringLiteral("RFile1.png"), QStringLiteral("new.png"), QStringLiteral("splash.png"),
                               QStringLiteral("clip.wav"), QStringLiteral("Sprites\\bg.png")};
    // Both files must exist in Res before they can count as used.
    for (const QString &file : {QStringLiteral("new.png"), QStringLiteral("clip.wav")})
        put(dir + "Res/" + file, "x");
    ResourceUse u = use();
    // The slide as the surface shows it, unsaved: its picture changed.
    u.setFormValues(QStringLiteral("SLIDE1"), {QStringLiteral("/home/u/Project/Res/new.png")});
    // A form that is not in the list counts for nothing.
    u.setFormValues(QStringLiteral("Gone"), {QStringLiteral("Sprites\\bg.png")});
    u.setSettingsValues({QStringLiteral("Caption of the splash")});
    u.addValues({Kind::Other, QStringLiteral("clipboard")}, {QStringLiteral("Sounds\\clip.wav")});
    // The answers follow the order of asked, one list per asked file.
    const std::vector<QList<ResourcePlace>> expected = {
        {},
        {{Kind::Form, "Slide1"}},
        {},
        {{Kind::Other, "clipboard"}},
        {{Kind::Form, "MainForm"}},
    };
    EXPECT_EQ(u.places(asked), expected);
}

// Names that look alike: the same stem with another extension, a name inside a longer one,
// another case, the same name in other folders, a folder and one of a longer name. Each file is
// answered as a whole and alone.
TEST(ResourceUseOfLookalikes, EachFileIsUsedExactlyWhereItsWholeNameStands)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path() + u'/';
    // photo.jpg is named twice by MainForm but must be reported for that form only once.
    // Readme.TXT under Docs matches both readme.txt files, because a name counts in any folder and
    // in any case. bigclick.wav must not match click.wav.
    put(dir + "MainForm.vnf", formFile({QStringLiteral("photo.jpg"), QStringLiteral("Sounds\\bigclick.wav"),
                                        QStringLiteral("Docs\\Readme.TXT"), QStringLiteral("photo.jpg")},
                                       {QStringLiteral("Image_1.ImageDir=`$ResDir$\\Album`")}));
    // X.PNG matches a\x.png and b\X.png. The absolute path into Res counts as photo.jpg.
    put(dir + "Second.vnf", formFile({QStringLiteral("X.PNG"), QStringLiteral("/home/u/Project/Res/photo.jpg")}));
    // The icon under sub makes only photo.png in the Res root a settings file; photo.jpg gets
    // nothing from it.
    put(dir + "Temp/Project.cfg", "[Info]\r\nIcon=\"sub\\photo.png\"\r\n");
    const struct {
        const char *path;
        QList<ResourcePlace> places;
    } files[] = {
        {"photo.jpg", {{Kind::Form, "MainForm"}, {Kind::Form, "Second"}}},
        {"photo.png", {{Kind::Settings, {}}}},
        {"photo.jpg.bak", {}},
        {"photo", {}},
        {"Sounds\\bigclick.wav", {{Kind::Form, "MainForm"}}},
        {"click.wav", {}},
        {"Docs\\readme.txt", {{Kind::Form, "MainForm"}}},
        {"Other\\README.TXT", {{Kind::Form, "MainForm"}}},
        {"Album\\2020\\1.jpg", {{Kind::Form, "MainForm"}}},
        {"Albums\\3.jpg", {}},
        {"a\\x.png", {{Kind::Form, "Second"}}},
        {"b\\X.png", {{Kind::Form, "Second"}}},
    };
    QStringList all;
    for (const auto &file : files) {
        const QString path = QString::fromLatin1(file.path);
        all << path;
        // Files are made with forward slashes so that the folders exist on any platform, while the
        // rule is asked with the backslash paths.
        put(dir + "Res/" + QString(path).replace(u'\\', u'/'), "x");
    }
    const ResourceUse use(dir, {QStringLiteral("MainForm"), QStringLiteral("Second")});
    const std::vector<QList<ResourcePlace>> places = use.places(all);
    const std::vector<bool> used = use.used(all);
    ASSERT_EQ(places.size(), size_t(all.size()));
    for (qsizetype i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(files[i].path);
        EXPECT_EQ(places[size_t(i)], files[i].places);
        EXPECT_EQ(used[size_t(i)], !files[i].places.isEmpty());
        EXPECT_EQ(use.places({all[i]}).front(), files[i].places);
    }
}

// MainForm's store wins over its file even though it is keyed MAINFORM, so old.png loses its
// place. Second has no store and is read from disk. Third exists only as a store. For Shown, the
// values set on the surface win over its store.
TEST(ResourceUseOfHeldForms, FormsTheDesignerHoldsAreNotReadFromDisk)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path() + u'/';
    put(dir + "MainForm.vnf", formFile({QStringLiteral("old.png")}));
    put(dir + "Second.vnf", formFile({QStringLiteral("second.png")}));
    // A form the designer made and has not saved yet has no file at all.
    for (const char *file : {"old.png", "new.png", "second.png", "third.png", "shown.png"})
        put(dir + "Res/" + file, "x");
    // Each put returns the store kept under that form's name, and writeString fills it like a form
    // file.
    TIniBox stores;
    const QString resFile = QStringLiteral("ResFile");
    stores.put(QStringLiteral("MAINFORM")).writeString(QStringLiteral("obj_1"), resFile, QStringLiteral("new.png"));
    stores.put(QStringLiteral("Third")).writeString(QStringLiteral("obj_1"), resFile, QStringLiteral("third.png"));
    stores.put(QStringLiteral("Shown")).writeString(QStringLiteral("obj_1"), resFile, QStringLiteral("old.png"));
    ResourceUse use(dir, {QStringLiteral("MainForm"), QStringLiteral("Second"), QStringLiteral("Third"),
                          QStringLiteral("Shown")});
    // The stores are passed by pointer; they are declared before use, so they outlive it.
    use.setFormStores(&stores);
    // The form on the surface comes before its store.
    use.setFormValues(QStringLiteral("Shown"), {QStringLiteral("shown.png")});
    const QStringList asked = {QStringLiteral("old.png"), QStringLiteral("new.png"), QStringLiteral("second.png"),
                               QStringLiteral("third.png"), QStringLiteral("shown.png")};
    const std::vector<QList<ResourcePlace>> expected = {
        {},
        {{Kind::Form, "MainForm"}},
        {{Kind::Form, "Second"}},
        {{Kind::Form, "Third"}},
        {{Kind::Form, "Shown"}},
    };
    // old.png is expected unused, since both places that named it are overridden by newer values.
    EXPECT_EQ(use.places(asked), expected);
}

} // namespace
} // namespace vrl::test

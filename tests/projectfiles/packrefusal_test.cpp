// A project folder is packed whole or not at all: a form of the list without its files, a file
// or folder that cannot be read, or a name the container cannot hold refuses the whole pack,
// naming each, before a file is read.
#include "projectfiles/packedproject.h"
#include "unreadable_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace vrl;

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Two forms, a picture and the settings: a whole project.
void makeProject(const QString &root)
{
    put(root + "/Project.vlnpr", "MainForm\r\nAbout\r\n");
    put(root + "/MainForm.vnf", "[main]\r\n");
    put(root + "/MainForm.vnb", "[main]\r\n");
    put(root + "/About.vnf", "[main]\r\n");
    put(root + "/About.vnb", "[main]\r\n");
    put(root + "/Res/pic.png", "png");
    put(root + "/Temp/Project.cfg", "[Editor]\r\n");
}

struct Packing {
    QStringList log, added;
};

// The refusal of packing the folder; fails the test when it packs.
std::optional<EPackRefused> refusalOf(const QString &root, Packing *seen = nullptr)
{
    Packing ignored;
    Packing &s = seen ? *seen : ignored;
    try {
        packProjectFolder(root, {[&](const QString &l) { s.log << l; }, [&](const QString &n) { s.added << n; }});
    } catch (const EPackRefused &e) {
        return e;
    }
    ADD_FAILURE() << "packed";
    return std::nullopt;
}

} // namespace

TEST(PackRefusal, AFormOfTheListWithoutItsFilesIsNamed)
{
    const struct {
        const char *what;
        std::function<void(const QString &root)> spoil;
        const char *named;   // "" when the project is whole
    } cases[] = {
        {"build copy missing", [](const QString &r) { QFile::remove(r + "/About.vnb"); }, "About: нет файла About.vnb"},
        {"design copy missing", [](const QString &r) { QFile::remove(r + "/About.vnf"); }, "About: нет файла About.vnf"},
        {"both missing", [](const QString &r) { put(r + "/Project.vlnpr", "MainForm\r\nAbout\r\n Extra \r\n"); },
         "Extra: нет файлов Extra.vnf и Extra.vnb"},
        {"a linked build copy, never packed",
         [](const QString &r) {
             QFile::rename(r + "/About.vnb", r + "/elsewhere.txt");
             QFile::link(r + "/elsewhere.txt", r + "/About.vnb");
         },
         "About: нет файла About.vnb"},
        {"no form list", [](const QString &r) { QFile::remove(r + "/Project.vlnpr"); }, "Project.vlnpr: файла нет"},
        // The list is read as the opening reads it: case, blanks and blank lines do not matter.
        {"whole, written otherwise", [](const QString &r) { put(r + "/Project.vlnpr", "mainform\r\n\r\n  ABOUT \r\n"); }, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        makeProject(tmp.path());
        c.spoil(tmp.path());
        if (!*c.named) {
            EXPECT_NO_THROW(packProjectFolder(tmp.path()));
            continue;
        }
        Packing seen;
        const auto refused = refusalOf(tmp.path(), &seen);
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->message().contains(QString::fromUtf8(c.named))) << refused->message().toStdString();
        EXPECT_TRUE(refused->message().startsWith(QStringLiteral("Проект в папке \"%1\" нельзя упаковать целиком:").arg(tmp.path())))
            << refused->message().toStdString();
        // Nothing was read or shown as packed.
        EXPECT_TRUE(seen.added.isEmpty()) << seen.added.join(u'|').toStdString();
        EXPECT_TRUE(seen.log.isEmpty()) << seen.log.join(u'|').toStdString();
    }
}

// Every file and folder that cannot be read is named in one refusal, not only the first.
TEST(PackRefusal, EveryFileAndFolderThatCannotBeReadIsNamed)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    makeProject(root);
    put(root + "/Res/sub/inner.wav", "wav");
    const vrl::test::ReadPermissionsHonoured honoured;
    const QStringList locked{root + "/Res/pic.png", root + "/Temp/Project.cfg", root + "/About.vnb", root + "/Res/sub"};
    for (const QString &path : locked)
        if (!vrl::test::makeUnreadable(path)) {
            for (const QString &p : locked)
                vrl::test::makeReadable(p);
            GTEST_SKIP() << "files of mode 000 can be read here";
        }
    const auto refused = refusalOf(root);
    for (const QString &path : locked)
        vrl::test::makeReadable(path);
    ASSERT_TRUE(refused);
    const QString message = refused->message();
    for (const char *named : {"Res/pic.png: ", "Temp/Project.cfg: ", "About.vnb: ", "Res/sub: папку не удается прочитать"})
        EXPECT_TRUE(message.contains(QStringLiteral("\n    ") + QString::fromUtf8(named))) << named << "\n" << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Не удается прочитать:")));
    EXPECT_EQ(refused->problems().unreadable.size(), 4);
    // Readable again, the same folder packs.
    EXPECT_NO_THROW(packProjectFolder(root));
}

// The container's name field holds 255 bytes: "$R\" and a path of 252 characters in Res (or
// "$T\" and a name of 252 in Temp). A longer path would be cut, lose its extension and become
// one with any other that shares its first 255 characters: the pack is refused, naming every
// such file. Characters count as the Windows-1251 bytes they become, not as UTF-8.
TEST(PackRefusal, PathsLongerThanTheNameFieldAreRefusedAndTheLongestThatFitsPacksWhole)
{
    const QString folder = QString(120, u'f');   // "Res/" + folder + "/" + name
    const auto resName = [&](int pathLength, const QString &fill, const QString &ext) {
        return fill.repeated((pathLength - int(folder.size()) - 1 - int(ext.size())) / int(fill.size())) + ext;
    };
    const QString fits = resName(252, "a", ".png");             // "$R\" + 252 = 255
    // 252 characters again, 504 bytes in UTF-8 (in two folders: a name holds 255 bytes on disk).
    const QString fitsCyrillic = QString(60, u'я') + "/" + QString(66, u'я') + ".png";
    const QString longOne = resName(253, "b", "1.png"), longTwo = resName(253, "b", "2.png");
    ASSERT_EQ(folder.size() + 1 + fits.size(), 252);
    ASSERT_EQ(folder.size() + 1 + fitsCyrillic.size(), 252);
    ASSERT_EQ(folder.size() + 1 + longOne.size(), 253);
    const QString tempName = QString(249, u't') + ".ini";   // "$T\" + 253

    {
        QTemporaryDir tmp;
        makeProject(tmp.path());
        put(tmp.path() + "/Res/" + folder + "/" + longOne, "one");
        put(tmp.path() + "/Res/" + folder + "/" + longTwo, "two");
        put(tmp.path() + "/Temp/" + tempName, "t");
        put(tmp.path() + "/Res/" + folder + "/" + fits, "fits");
        Packing seen;
        const auto refused = refusalOf(tmp.path(), &seen);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->problems().tooLong,
                  (QStringList{"Res/" + folder + "/" + longOne + " (253 знаков)", "Res/" + folder + "/" + longTwo + " (253 знаков)",
                               "Temp/" + tempName + " (253 знаков)"}));
        EXPECT_TRUE(refused->message().contains("Res/" + folder + "/" + longTwo));
        EXPECT_TRUE(seen.added.isEmpty());
    }

    QTemporaryDir tmp;
    makeProject(tmp.path() + "/p");
    put(tmp.path() + "/p/Res/" + folder + "/" + fits, "fits");
    put(tmp.path() + "/p/Res/" + folder + "/" + fitsCyrillic, "cyrillic");
    put(tmp.path() + "/p/Temp/" + QString(248, u't') + ".ini", "t");
    const QByteArray packed = packProjectFolder(tmp.path() + "/p").SaveToStream().value();
    TStreamDirector loaded;
    loaded.LoadFromStream(packed);
    unpackProject(loaded, tmp.path() + "/q");
    EXPECT_EQ(QFile(tmp.path() + "/q/Res/" + folder + "/" + fits).size(), 4);
    EXPECT_EQ(QFile(tmp.path() + "/q/Res/" + folder + "/" + fitsCyrillic).size(), 8);
    EXPECT_TRUE(QFile::exists(tmp.path() + "/q/Temp/" + QString(248, u't') + ".ini"));
    EXPECT_EQ(packProjectFolder(tmp.path() + "/q").SaveToStream().value(), packed);
}

TEST(PackRefusal, EveryKindOfFaultIsNamedInOneRefusal)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    makeProject(root);
    QFile::remove(root + "/About.vnb");
    put(root + "/Res/日本.png", "x");
    put(root + "/Res/" + QString(253, u'l'), "x");
    const auto refused = refusalOf(root);
    ASSERT_TRUE(refused);
    const PackProblems &p = refused->problems();
    EXPECT_EQ(p.formsWithoutFiles, QStringList{"About: нет файла About.vnb"});
    EXPECT_EQ(p.outsideCodePage, QStringList{"Res/日本.png"});
    EXPECT_EQ(p.tooLong, QStringList{"Res/" + QString(253, u'l') + " (253 знаков)"});
    const QString message = refused->message();
    EXPECT_LT(message.indexOf("About: нет файла"), message.indexOf("Res/日本.png"));
    EXPECT_LT(message.indexOf("Res/日本.png"), message.indexOf("Res/lll"));
}

/*
 * Tests the packed project format built on TStreamDirector: packing a project folder, unpacking
 * it, and reading a packed file. The checks cover entry order, log lines, byte-identical round
 * trips, entry names that would escape the target folder, error messages that name the file, and
 * names that fall outside the code page.
 */
#include "projectfiles/packedproject.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Creates the parent folders first, so nested resource paths can be written in one call.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A small project folder with every kind of entry, and things that must stay out.
void makeProject(const QString &root)
{
    // The form list names MainForm first, but the expected order below puts About first, so it
    // does not follow this list.
    put(root + "/Project.vlnpr", "MainForm\r\nAbout\r\n");
    put(root + "/MainForm.vnf", "[main]\r\nw=\"200\"\r\n");
    put(root + "/MainForm.vnb", "[main]\r\nw=\"200\"\r\nb=\"1\"\r\n");
    put(root + "/About.vnf", "[main]\r\n");
    put(root + "/About.vnb", "[main]\r\n");
    put(root + "/notes.txt", "not packed");
    put(root + "/Res/pic.png", QByteArray(100, 'p'));
    put(root + "/Res/sub/Звук.wav", QByteArray(7, 'w'));
    put(root + "/Res/empty.dat", QByteArray());
    put(root + "/Temp/Project.cfg", "[Editor]\r\nGridSize=\"8\"\r\n");
    put(root + "/Temp/README", "no extension: not packed");
    QDir().mkpath(root + "/Temp/dir.withdot"); // a folder: not packed
}

QStringList names(const TStreamDirector &d)
{
    QStringList out;
    for (const TStreamItem &i : d.Items())
        out << i.Name;
    return out;
}

} // namespace

TEST(PackedProject, EntriesComeInTheirOrderWithLogLines)
{
    QTemporaryDir tmp;
    makeProject(tmp.path());
    QStringList log, shown;
    const TStreamDirector d = packProjectFolder(tmp.path() + "/", {[&](const QString &l) { log << l; },
                                                                   [&](const QString &n) { shown << n; }});
    const QStringList expected{"Project.vlnpr", "About.vnb", "MainForm.vnb", "About.vnf", "MainForm.vnf",
                               "$R\\empty.dat", "$R\\pic.png", "$R\\sub\\Звук.wav", "$T\\Project.cfg"};
    EXPECT_EQ(names(d), expected);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(log, (QStringList{"Begin of Writing VLN File", "------------------", "VLN File write *.vnf files",
                                "VLN File write all resources files", "VLN File write temp\\*.* files",
                                "End of VLN Writing file", "-----------------------"}));
    // Index 7 is the .wav under the Res subfolder, which checks that Cyrillic names keep their
    // contents.
    EXPECT_EQ(d.GetItem(7).Stream, QByteArray(7, 'w'));
}

TEST(PackedProject, PackUnpackPackIsByteIdentical)
{
    QTemporaryDir a, b;
    makeProject(a.path());
    const QByteArray first = *packProjectFolder(a.path()).SaveToStream();
    TStreamDirector loaded;
    loaded.LoadFromStream(first);
    unpackProject(loaded, b.path());
    EXPECT_TRUE(QFile::exists(b.path() + "/Res/sub/Звук.wav"));
    EXPECT_TRUE(QFile::exists(b.path() + "/Temp/Project.cfg"));
    const QByteArray second = *packProjectFolder(b.path()).SaveToStream();
    // Unpacking and packing again must reproduce the first stream byte for byte, names and order
    // included.
    EXPECT_EQ(first, second);
}

TEST(PackedProject, UnsafeEntryNamesAreRefusedBeforeAnythingIsWritten)
{
    // The bad names cover climbing up a level, climbing after the $R prefix, an absolute path, a
    // drive path, and a $T prefix with nothing after it.
    for (const char *bad : {"..\\evil.txt", "$R\\..\\..\\evil.txt", "/etc/evil", "C:\\evil", "$T\\"}) {
        QTemporaryDir tmp;
        TStreamDirector d;
        d.AddBytes(QStringLiteral("Project.vlnpr"), "MainForm\r\n");
        d.AddBytes(QString::fromUtf8(bad), "x");
        EXPECT_THROW(unpackProject(d, tmp.path() + "/out"), EFCreateError) << bad;
        // Names are all checked before anything is written, so even the valid entry listed first
        // must not appear.
        EXPECT_FALSE(QFile::exists(tmp.path() + "/out/Project.vlnpr")) << bad;
    }
    // The $P prefix maps to the Package folder, and backslashes become forward slashes.
    EXPECT_EQ(packedEntryPath(QStringLiteral("$P\\zip\\a.vpk")), QStringLiteral("Package/zip/a.vpk"));
}

TEST(PackedProject, ReadingAPackedFileNamesItInEveryError)
{
    QTemporaryDir tmp;
    TStreamDirector unsafe;
    unsafe.AddBytes(QStringLiteral("Project.vlnpr"), "MainForm\r\n");
    unsafe.AddBytes(QStringLiteral("..\\evil.txt"), "x");
    const struct {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"damaged.vln", QByteArray("\xff\xff\xff\x7f not a packed project"), "Файл поврежден или не является упакованным проектом."},
        {"unsafe.vln", unsafe.SaveToStream().value_or(QByteArray()), "недопустимое имя файла: \"..\\evil.txt\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = tmp.filePath(QLatin1String(c.name));
        put(file, c.bytes);
        try {
            readPackedProjectFile(file);
            FAIL() << "read";
        } catch (const EReadError &e) {
            // Each failure starts with the quoted path and a full stop, and only the part after
            // that differs between the cases.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не удается прочитать файл \"") + file + "\". ")) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QString::fromUtf8(c.reason))) << e.message().toStdString();
        }
    }
    // A file that cannot be opened raises EFOpenError, not EReadError.
    EXPECT_THROW(readPackedProjectFile(tmp.filePath("missing.vln")), EFOpenError);
    // A sound file reads whole.
    makeProject(tmp.path() + "/p");
    const QString good = tmp.filePath("good.vln");
    put(good, packProjectFolder(tmp.path() + "/p").SaveToStream().value_or(QByteArray()));
    EXPECT_EQ(readPackedProjectFile(good).Items().front().Name, QStringLiteral("Project.vlnpr"));
}

TEST(PackedProject, NamesOutsideTheCodePageAreRefusedByName)
{
    QTemporaryDir tmp;
    makeProject(tmp.path());
    // A name that cannot be stored in the code page makes the whole pack refuse, and the message
    // gives the path relative to the folder.
    put(tmp.path() + "/Res/日本.png", "x");
    try {
        packProjectFolder(tmp.path());
        FAIL() << "packed";
    } catch (const EPackRefused &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Res/日本.png")));
    }
}

TEST(PackedProject, MissingFormListRefusesThePack)
{
    QTemporaryDir tmp;
    // An empty folder has no form list, so packing is refused.
    EXPECT_THROW(packProjectFolder(tmp.path()), EPackRefused);
}

// vrltool res-tree, res-find, res-unique and drop: a project folder made here, each command's
// output and exit status written into one transcript per golden file (tests/tools/resources),
// then the files the drops wrote.
#include "platform/pe/icons.h"
#include "vrltool_fixture.h"

#include <QBuffer>
#include <QImage>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

namespace {

QByteArray golden(const char *name)
{
    return bytesOf(QStringLiteral(VRL_TEST_DATA_DIR "/resources/") + QLatin1String(name));
}

// One command into the transcript: the command line, standard output, the tool's own lines of
// standard error, the exit status; the temporary folder written as <TMP>.
class Transcript {
public:
    explicit Transcript(const QString &root) : m_root(root) {}
    void run(const QStringList &args)
    {
        const VrltoolResult r = runVrltool(args);
        QByteArray shown = "$ vrltool";
        for (const QString &a : args)
            shown += ' ' + relative(a);
        m_text += shown + '\n' + relative(QString::fromUtf8(r.out));
        for (const QByteArray &line : r.err.split('\n'))
            if (line.startsWith("vrltool") || line.startsWith("usage"))
                m_text += "stderr: " + relative(QString::fromUtf8(line)) + '\n';
        m_text += "exit " + QByteArray::number(r.exitCode) + "\n\n";
    }
    const QByteArray &text() const { return m_text; }

private:
    QByteArray relative(const QString &text) const
    {
        return QString(text).replace(m_root, QStringLiteral("<TMP>")).toUtf8();
    }
    QString m_root;
    QByteArray m_text;
};

QByteArray pngBytes(Qt::GlobalColor color = Qt::red)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A project of one empty form below `root`; its folder.
QString makeDropProject(const QString &root)
{
    const QString project = root + "/Project";
    put(project + "/Project.vlnpr", "MainForm\r\n");
    put(project + "/MainForm.vnf", "[main]\r\ncaption=\"Main\"\r\nw=\"320\"\r\nh=\"200\"\r\nobj_count=\"0\"\r\n");
    return project;
}

// A drop of `path` as `kind` refused with a message naming the path and saying `why`: nothing
// is made, copied or saved.
void expectRefusedDrop(const QString &project, const char *kind, const QString &path, const QByteArray &why)
{
    const QByteArray form = bytesOf(project + "/MainForm.vnf");
    const VrltoolResult r = runVrltool({"drop", project, "MainForm", kind, path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(("\"" + path + "\"").toUtf8())) << r.err.constData();
    EXPECT_TRUE(r.err.contains(why)) << r.err.constData();
    EXPECT_EQ(bytesOf(project + "/MainForm.vnf"), form);
    for (const char *made : {"/Res", "/Albums", "/Temp/Project.ico"})
        EXPECT_FALSE(QFileInfo::exists(project + made)) << made;
}

QByteArray icoBytes()
{
    vrl::pe::IconFile icon;
    icon.images << vrl::pe::makeIconImage(16, [](int, int) { return 0xFF2266AAu; });
    return vrl::pe::icoBytes(icon);
}

} // namespace

TEST(VrltoolResources, TreeFindAndUniqueNames)
{
    QTemporaryDir tmp;
    const QString root = QDir(tmp.path()).canonicalPath();
    const QString res = root + "/Project/Res/";
    put(res + "Sprites/logo.png", pngBytes());
    put(res + "Sprites/копия.png", pngBytes());
    put(res + "Photos.old/x.jpg", "x");
    put(res + "README", "no extension");
    put(res + "RFile1.png", "other");
    put(root + "/outside/secret/s.txt", "secret");
    put(root + "/download.png", pngBytes());
    put(root + "/new.png", "nothing alike");
    ASSERT_TRUE(QFile::link(root + "/outside/secret", res + "linked"));
    ASSERT_TRUE(QFile::link(res, res + "Sprites/loop"));

    Transcript t(root);
    t.run({"res-tree", root + "/Project"});
    t.run({"res-find", root + "/Project", root + "/download.png"});
    t.run({"res-find", root + "/Project", root + "/new.png"});
    t.run({"res-unique", root + "/Project", ".png"});
    t.run({"res-unique", root + "/Project", ".jpg"});
    t.run({"res-tree", root + "/missing"});
    t.run({"res-find", root + "/Project"});
    EXPECT_EQ(t.text(), golden("resources.expected")) << t.text().constData();
}

TEST(VrltoolResources, DropsOnAFormOfTheProject)
{
    QTemporaryDir tmp;
    const QString root = QDir(tmp.path()).canonicalPath();
    const QString project = makeDropProject(root);
    put(project + "/Res/readme.txt", "read me");
    put(root + "/in/pic.png", pngBytes());
    put(root + "/in/PIC.PNG", pngBytes());
    put(root + "/in/notes", "no extension");
    put(root + "/in/arrow.ico", icoBytes());
    put(root + "/in/Holiday/a.jpg", "album picture");
    put(root + "/in/My Photos/b.jpg", "album picture");
    put(root + "/in/Trip(1)/c.jpg", "album picture");
    put(root + "/in/Holiday/0.png", pngBytes());
    put(root + "/in/My Photos/0.png", pngBytes());
    put(project + "/Docs/hours.txt", "opening hours");
    const QString form = QStringLiteral("MainForm");

    Transcript t(root);
    for (const char *item : {"Holiday", "arrow.ico", "pic.png", "PIC.PNG", "notes"})
        t.run({"drop", project, form, "menu", root + "/in/" + item});
    t.run({"drop", project, form, "image", root + "/in/pic.png", "--at", "16", "24"});
    t.run({"drop", project, form, "button", root + "/in/pic.png"});
    t.run({"drop", project, form, "link", project + "/Res/readme.txt"});
    t.run({"drop", project, form, "link", root + "/in/notes"});
    t.run({"drop", project, form, "album", root + "/in/Holiday"});
    t.run({"drop", project, form, "album", root + "/in/My Photos"});
    t.run({"drop", project, form, "album", root + "/in/Trip(1)"});
    t.run({"drop", project, form, "link", project + "/Docs/hours.txt"});
    t.run({"drop", project, form, "main-cursor", root + "/in/arrow.ico"});
    t.run({"drop", project, form, "hand-cursor", root + "/in/arrow.ico"});
    t.run({"drop", project, form, "icon", root + "/in/arrow.ico"});
    t.run({"drop", project, "Other", "image", root + "/in/pic.png"});
    t.run({"drop", project, form, "image", root + "/in/missing.png"});
    t.run({"drop", project, form, "paste", root + "/in/pic.png"});
    EXPECT_EQ(t.text(), golden("drop.expected")) << t.text().constData();

    const QByteArray vnf = bytesOf(project + "/MainForm.vnf");
    for (const char *wanted : {"Name=\"Image_1\"", "Left=\"16\"", "Top=\"24\"", "ResFile=\"Sprites\\pic.png\"",
                               "Name=\"SkinButton_1\"", "ResFile=\"Buttons\\pic.png\"",
                               "\"Run(`<Prog_Dir>\\Res\\readme.txt`)\"", "\"Image_2.ImageDir=`<Prog_Dir>\\Albums\\Holiday`\""})
        EXPECT_TRUE(vnf.contains(wanted)) << wanted;
    EXPECT_FALSE(vnf.contains("Image_4"));
    EXPECT_EQ(bytesOf(project + "/Albums/Holiday/a.jpg"), "album picture");
    EXPECT_EQ(bytesOf(project + "/Albums/My Photos/b.jpg"), "album picture");
    EXPECT_FALSE(QFileInfo::exists(project + "/Albums/Trip(1)"));
    EXPECT_EQ(bytesOf(project + "/Res/Cursors/arrow.ico"), icoBytes());
    EXPECT_EQ(bytesOf(project + "/Temp/Project.ico"), icoBytes());
    const QByteArray cfg = bytesOf(project + "/Temp/Project.cfg");
    for (const char *wanted : {"UserCursor=\"1\"", "CursorName=\"\\Cursors\\arrow.ico\"", "HandCursor=\"1\"",
                               "HandName=\"\\Cursors\\arrow.ico\""})
        EXPECT_TRUE(cfg.contains(wanted)) << wanted << "\n" << cfg.constData();
}

// A pipe, or a link to a device, dropped as any kind of item is refused before anything is read
// from it: the message names it, nothing is made, copied or saved.
TEST(VrltoolResources, DropsOfDevicesAndPipesAreRefused)
{
    QTemporaryDir tmp;
    const QString root = QDir(tmp.path()).canonicalPath();
    const QString project = makeDropProject(root);
    QDir().mkpath(root + "/in");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/in/pipe.png").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", root + "/in/zeros.ico"));
    for (const char *item : {"pipe.png", "zeros.ico"})
        for (const char *kind : {"image", "button", "link", "icon", "main-cursor"}) {
            SCOPED_TRACE(std::string(item) + " " + kind);
            expectRefusedDrop(project, kind, root + "/in/" + item, "\" - не файл и не папка");
        }
}

// What a drop cannot take is refused before anything is copied or read: a file larger than the
// designer reads whole (a sparse one here, which takes no disk), a folder dropped as a picture,
// a button, the icon or a cursor, a file dropped as an album. The message says which; nothing is
// made, copied or saved.
TEST(VrltoolResources, DropsThatCannotBeTakenLeaveNothingBehind)
{
    QTemporaryDir tmp;
    const QString root = QDir(tmp.path()).canonicalPath();
    const QString project = makeDropProject(root);
    const qint64 tooLarge = (qint64(1) << 30) + 1;
    for (const char *name : {"big.png", "big.ico"}) {
        QFile big(root + "/in/" + name);
        QDir().mkpath(root + "/in");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(tooLarge));
    }
    QDir().mkpath(root + "/in/pictures.png");
    QDir().mkpath(root + "/in/icons.ico");
    put(root + "/in/notes.txt", "not a folder");
    const struct {
        const char *item, *kind, *message;
    } cases[] = {
        {"big.png", "image", "Файл больше 1073741824 байт."},
        {"big.png", "button", "Файл больше 1073741824 байт."},
        {"big.ico", "main-cursor", "Файл больше 1073741824 байт."},
        {"big.ico", "hand-cursor", "Файл больше 1073741824 байт."},
        {"big.ico", "icon", "Файл больше 1073741824 байт."},
        {"pictures.png", "image", "- папка: ее нельзя добавить как изображение"},
        {"pictures.png", "button", "- папка: ее нельзя добавить как кнопку"},
        {"icons.ico", "icon", "- папка: ее нельзя добавить как иконку программы"},
        {"icons.ico", "main-cursor", "- папка: ее нельзя добавить как курсор"},
        {"icons.ico", "hand-cursor", "- папка: ее нельзя добавить как курсор"},
        {"notes.txt", "album", "- не папка: фото альбом делается только из папки"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " as " + c.kind);
        expectRefusedDrop(project, c.kind, root + "/in/" + c.item, c.message);
    }
}

// A file that is no picture, dropped as a picture or a button, is refused before it is copied:
// the message names it and says why, and no copy or object stays.
TEST(VrltoolResources, ADropOfAFileThatIsNoPictureLeavesNothing)
{
    QTemporaryDir tmp;
    const QString root = QDir(tmp.path()).canonicalPath();
    const QString project = makeDropProject(root);
    put(root + "/in/notes", "no extension");
    put(root + "/in/fake.png", "no picture");
    const struct {
        const char *item, *kind, *message;
    } cases[] = {
        {"notes", "image", "нельзя добавить как изображение: Неизвестный формат изображения"},
        {"notes", "button", "нельзя добавить как кнопку: Неизвестный формат изображения"},
        {"fake.png", "image", "нельзя добавить как изображение: Не удается прочитать изображение"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " as " + c.kind);
        expectRefusedDrop(project, c.kind, root + "/in/" + c.item, c.message);
    }
}

// A drop copies into Res only where the build takes the project's files from: through Res, or a
// folder of it, that is a link to a folder elsewhere (or a folder of Res that is a link at all,
// which the build never walks into) nothing is written, and a message names the link. Res that
// is a link to a folder of the project is followed, as the build follows it.
TEST(VrltoolResources, DropsThroughALinkedResourceFolderAreRefused)
{
    const struct {
        const char *what;
        const char *link;     // below the project
        const char *target;   // below the case's folder
        const char *kind;
    } cases[] = {
        {"Sprites elsewhere", "Res/Sprites", "elsewhere", "image"},
        {"Res elsewhere, a picture", "Res", "elsewhere", "image"},
        {"Res elsewhere, a button", "Res", "elsewhere", "button"},
        {"Res elsewhere, a cursor", "Res", "elsewhere", "main-cursor"},
        {"Buttons inside the project", "Res/Buttons", "Project/Pictures", "button"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QString root = QDir(tmp.path()).canonicalPath();
        const QString project = makeDropProject(root);
        const QString source = root + (std::strcmp(c.kind, "main-cursor") == 0 ? "/in/arrow.ico" : "/in/pic.png");
        put(source, std::strcmp(c.kind, "main-cursor") == 0 ? icoBytes() : pngBytes());
        const QString target = root + "/" + c.target;
        QDir().mkpath(target);
        QDir().mkpath(QFileInfo(project + "/" + c.link).absolutePath());
        ASSERT_TRUE(QFile::link(target, project + "/" + c.link));
        const QByteArray form = bytesOf(project + "/MainForm.vnf");

        const VrltoolResult r = runVrltool({"drop", project, "MainForm", c.kind, source});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(("Папка \"" + project + "/" + c.link + "\" - ссылка на папку").toUtf8())) << r.err.constData();
        EXPECT_EQ(bytesOf(project + "/MainForm.vnf"), form);
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    QTemporaryDir tmp;
    const QString root = QDir(tmp.path()).canonicalPath();
    const QString project = makeDropProject(root);
    put(root + "/in/pic.png", pngBytes());
    QDir().mkpath(project + "/Resources");
    ASSERT_TRUE(QFile::link(project + "/Resources", project + "/Res"));
    const VrltoolResult r = runVrltool({"drop", project, "MainForm", "image", root + "/in/pic.png"});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(bytesOf(project + "/Resources/Sprites/pic.png"), pngBytes());
    EXPECT_TRUE(bytesOf(project + "/MainForm.vnf").contains("ResFile=\"Sprites\\pic.png\""));
}

// A dropped file never takes the place of a different one of the same name: pictures placed
// before keep theirs. A file of the same content is used again (whatever the case of its name);
// another gets the first free name, as the album copies do.
TEST(VrltoolResources, ADroppedFileNeverReplacesADifferentOne)
{
    QTemporaryDir tmp;
    const QString root = QDir(tmp.path()).canonicalPath();
    const QString project = makeDropProject(root);
    put(root + "/first/logo.png", pngBytes(Qt::red));
    put(root + "/second/logo.png", pngBytes(Qt::blue));
    put(root + "/third/LOGO.png", pngBytes(Qt::red));
    put(root + "/fourth/logo.png", pngBytes(Qt::green));
    const struct {
        const char *source, *kind, *stored;
    } drops[] = {
        {"first/logo.png", "image", "Sprites\\logo.png"},
        {"second/logo.png", "image", "Sprites\\logo_2.png"},
        {"third/LOGO.png", "image", "Sprites\\logo.png"},
        {"second/logo.png", "image", "Sprites\\logo_2.png"},
        {"fourth/logo.png", "image", "Sprites\\logo_3.png"},
        {"second/logo.png", "button", "Buttons\\logo.png"},
    };
    for (const auto &d : drops) {
        SCOPED_TRACE(std::string(d.source) + " as " + d.kind);
        const VrltoolResult r = runVrltool({"drop", project, "MainForm", d.kind, root + "/" + d.source});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }
    // The objects in the order they were made, each with the file it shows.
    QStringList stored;
    for (const QByteArray &line : bytesOf(project + "/MainForm.vnf").split('\n'))
        if (line.startsWith("ResFile="))
            stored << QString::fromUtf8(line.trimmed().mid(9).chopped(1));
    QStringList wanted;
    for (const auto &d : drops)
        wanted << QString::fromLatin1(d.stored);
    EXPECT_EQ(stored, wanted);
    EXPECT_EQ(QDir(project + "/Res/Sprites").entryList(QDir::Files, QDir::Name),
              (QStringList{"logo.png", "logo_2.png", "logo_3.png"}));
    EXPECT_EQ(bytesOf(project + "/Res/Sprites/logo.png"), pngBytes(Qt::red));
    EXPECT_EQ(bytesOf(project + "/Res/Sprites/logo_2.png"), pngBytes(Qt::blue));
    EXPECT_EQ(bytesOf(project + "/Res/Sprites/logo_3.png"), pngBytes(Qt::green));
    EXPECT_EQ(bytesOf(project + "/Res/Buttons/logo.png"), pngBytes(Qt::blue));
}

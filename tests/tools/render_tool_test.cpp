// vrltool render: a form of a project folder drawn into a PNG as the design surface shows it.
#include "vrltool_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QRgb kRed = qRgb(255, 0, 0);

// Objects whose captions were saved with a line break: the store reads each back with a bare
// carriage return. Their captions have no descenders, so two lines never touch.
struct Captioned {
    const char *type;
    QRect bounds;
};
const Captioned kCaptioned[] = {
    {"lab", {10, 10, 160, 50}},
    {"btn", {10, 70, 160, 50}},
    {"knk", {10, 130, 160, 50}},
    {"sknk", {180, 130, 160, 50}},
};
const QRect kPicture(250, 20, 40, 40);

QByteArray objectSection(int number, const char *type, const QRect &r, const QByteArray &keys)
{
    return QByteArray("[obj_") + QByteArray::number(number) + "]\r\nName=\"" + type + QByteArray::number(number)
           + "\"\r\nLeft=\"" + QByteArray::number(r.x()) + "\"\r\nTop=\"" + QByteArray::number(r.y())
           + "\"\r\nWidth=\"" + QByteArray::number(r.width()) + "\"\r\nHeight=\"" + QByteArray::number(r.height())
           + "\"\r\ntype=\"" + type + "\"\r\n" + keys;
}

// A project of two forms; MainForm holds the captioned objects and a red picture.
QString makeProject(const QTemporaryDir &tmp)
{
    const QString dir = tmp.filePath(QStringLiteral("project"));
    put(dir + "/Project.vlnpr", "MainForm\r\nOther\r\n");
    put(dir + "/Temp/Project.cfg", "[Editor]\r\nGridSize=\"8\"\r\n");
    QImage red(kPicture.size(), QImage::Format_RGB32);
    red.fill(kRed);
    QDir().mkpath(dir + "/Res");
    EXPECT_TRUE(red.save(dir + "/Res/red.png"));
    QByteArray form = "[main]\r\ncaption=\"Main\"\r\nw=\"360\"\r\nh=\"200\"\r\ncolor=\"16777215\"\r\nobj_count=\"5\"\r\n";
    int number = 1;
    for (const Captioned &c : kCaptioned)
        form += objectSection(number++, c.type, c.bounds,
                              "Caption=\"First~#13~#10Second\"\r\nFont=\"DejaVu Sans,10,0\"\r\n");
    form += objectSection(number, "pic", kPicture, "ResFile=\"red.png\"\r\nStretch=\"1\"\r\n");
    put(dir + "/MainForm.vnf", form);
    put(dir + "/Other.vnf", "[main]\r\ncaption=\"Other\"\r\nw=\"100\"\r\nh=\"80\"\r\n");
    return dir;
}

// Every file below the folder with its bytes.
QMap<QString, QByteArray> contentsOf(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), bytesOf(path));
    }
    return files;
}

// The runs of at least four rows of `area` that hold a dark pixel: one per line of black text
// (the dot of an "i" that stands apart from its stem is no line).
int textRows(const QImage &image, const QRect &area)
{
    int runs = 0, length = 0;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        bool dark = false;
        for (int x = area.left(); y <= area.bottom() && x <= area.right() && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 100;
        if (dark) {
            ++length;
        } else {
            runs += length >= 4 ? 1 : 0;
            length = 0;
        }
    }
    return runs;
}

QString screenshotPath(const QString &name)
{
    const QString folder = QStringLiteral(VRL_BUILD_DIR "/screenshots/tools");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

} // namespace

TEST(VrltoolRender, DrawsTheFormWithItsPicturesAndEveryCaptionLine)
{
    QTemporaryDir tmp;
    const QString project = makeProject(tmp);
    const QMap<QString, QByteArray> before = contentsOf(project);
    const QString out = screenshotPath(QStringLiteral("render-MainForm.png"));
    QFile::remove(out);

    const VrltoolResult r = runVrltool({"render", project, "mainform", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QImage image(out);
    ASSERT_FALSE(image.isNull()) << "no PNG at " << out.toStdString();
    // The surface's size: the form's width and height and its border.
    EXPECT_EQ(image.size(), QSize(362, 202));
    EXPECT_EQ(image.pixel(kPicture.center()) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(image.pixel(kPicture.topLeft()) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_NE(image.pixel(kPicture.topLeft() - QPoint(2, 2)) & 0xFFFFFF, kRed & 0xFFFFFF);
    for (const Captioned &c : kCaptioned)
        EXPECT_EQ(textRows(image, c.bounds.adjusted(5, 5, -5, -5)), 2) << c.type << " in " << out.toStdString();
    // Only read: the project is as it was.
    EXPECT_EQ(contentsOf(project), before);
}

TEST(VrltoolRender, AnotherFormOfTheProjectHasItsOwnSize)
{
    QTemporaryDir tmp;
    const QString project = makeProject(tmp);
    const QString out = tmp.filePath(QStringLiteral("other.png"));
    const VrltoolResult r = runVrltool({"render", project, "Other", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(QImage(out).size(), QSize(102, 82));
}

TEST(VrltoolRender, BadArgumentsAreAUsageError)
{
    QTemporaryDir tmp;
    const QString project = makeProject(tmp);
    const QString out = tmp.filePath(QStringLiteral("out.png"));
    const QList<QStringList> bad = {
        {"render"},
        {"render", project},
        {"render", project, "MainForm"},
        {"render", project, "MainForm", out, "extra"},
        {"render", project, "MainForm", tmp.filePath(QStringLiteral("out.jpg"))},
        {"render", project, "", out},
    };
    for (const QStringList &args : bad) {
        const VrltoolResult r = runVrltool(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: vrltool render")) << r.err.constData();
    }
    EXPECT_FALSE(QFile::exists(out));
}

TEST(VrltoolRender, AMissingFormOrProjectIsRefusedAndNothingIsWritten)
{
    QTemporaryDir tmp;
    const QString project = makeProject(tmp);
    const QString out = tmp.filePath(QStringLiteral("out.png"));
    // A form the list does not name, one the list names without its file, a name that leaves
    // the folder, and no project at all.
    put(project + "/Project.vlnpr", "MainForm\r\nOther\r\nGone\r\n");
    const struct {
        QString folder, form;
        QByteArray told;
    } cases[] = {
        {project, "Nowhere", "the project has no form \"Nowhere\""},
        {project, "Gone", "Gone"},
        {project, "../project/MainForm", "the project has no form"},
        {tmp.filePath(QStringLiteral("absent")), "MainForm", "absent"},
    };
    for (const auto &c : cases) {
        const VrltoolResult r = runVrltool({"render", c.folder, c.form, out});
        EXPECT_EQ(r.exitCode, 1) << c.form.toStdString();
        EXPECT_TRUE(r.err.contains("vrltool render: ")) << r.err.constData();
        EXPECT_TRUE(r.err.contains(c.told)) << r.err.constData();
        EXPECT_FALSE(QFile::exists(out)) << c.form.toStdString();
    }
}

TEST(VrltoolRender, AnOldPictureIsReplacedOnlyByAWholeOne)
{
    QTemporaryDir tmp;
    const QString project = makeProject(tmp);
    const QString out = tmp.filePath(QStringLiteral("out.png"));
    put(out, "old picture");
    EXPECT_EQ(runVrltool({"render", project, "Nowhere", out}).exitCode, 1);
    EXPECT_EQ(bytesOf(out), QByteArray("old picture"));
    ASSERT_EQ(runVrltool({"render", project, "Other", out}).exitCode, 0);
    EXPECT_EQ(QImage(out).size(), QSize(102, 82));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"out.png"});
}

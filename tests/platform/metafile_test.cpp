// Metafile pictures through the one picture loader: hand-written WMF and EMF files show their
// drawing where it lies, and broken or hostile ones give an error without taking the program.
#include "metafiles.h"
#include "platform/files.h"
#include "platform/isolatedcall.h"
#include "platform/metafile.h"
#include "platform/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace vrl;
using test::EmfRectangle;
using test::WmfRectangle;

namespace {

void ensureGuiApplication()
{
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "platform_tests";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);   // lives until the test program ends
    }
}

// The picture as it came, for a person to look at.
void saveScreenshot(const QImage &picture, const QString &name)
{
    const QString folder = QStringLiteral(VRL_BUILD_DIR "/screenshots/platform");
    QDir().mkpath(folder);
    picture.save(folder + QStringLiteral("/metafile-") + name + QStringLiteral(".png"));
}

bool isRed(QRgb c) { return qAlpha(c) == 255 && qRed(c) > 240 && qGreen(c) < 16 && qBlue(c) < 16; }

class Metafile : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }

    QString put(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        writeFileAtomically(path, bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(Metafile, RedRectangleShowsWhereItIsDrawn)
{
    WmfRectangle shifted;   // the window's origin is not the picture's corner
    shifted.box = QRect(-50, -30, 100, 60);
    shifted.rect = QRect(-30, -20, 60, 40);
    WmfRectangle twips;     // 15 units a pixel
    twips.box = QRect(0, 0, 1500, 900);
    twips.inch = 1440;
    twips.rect = QRect(300, 150, 900, 600);
    EmfRectangle drawnPart; // only the rectangle is in the bounds: it stays where the frame has it
    drawnPart.bounds = QRect(20, 10, 60, 40);
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"plain.wmf", test::redRectangleWmf()},
        {"shifted.wmf", test::redRectangleWmf(shifted)},
        {"twips.WMF", test::redRectangleWmf(twips)},
        {"plain.emf", test::redRectangleEmf()},
        {"drawnpart.emf", test::redRectangleEmf(drawnPart)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = loadPicture(put(QString::fromLatin1(c.name), c.bytes));
        saveScreenshot(picture, QString::fromLatin1(c.name));
        ASSERT_EQ(picture.size(), QSize(100, 60));
        EXPECT_TRUE(isRed(picture.pixel(50, 30))) << std::hex << picture.pixel(50, 30);
        EXPECT_TRUE(isRed(picture.pixel(22, 12)));
        EXPECT_TRUE(isRed(picture.pixel(77, 47)));
        // Outside the rectangle nothing is drawn: the picture is transparent there.
        for (const QPoint p : {QPoint(5, 5), QPoint(17, 30), QPoint(83, 30), QPoint(50, 7), QPoint(50, 53), QPoint(95, 55)})
            EXPECT_EQ(qAlpha(picture.pixel(p)), 0) << p.x() << "," << p.y();
    }
}

TEST_F(Metafile, WithoutPlaceableHeaderThePictureIsTheDrawing)
{
    WmfRectangle bare;
    bare.placeable = false;
    const QImage picture = loadPicture(put(QStringLiteral("bare.wmf"), test::redRectangleWmf(bare)));
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(isRed(picture.pixel(picture.width() / 2, picture.height() / 2)));
}

TEST_F(Metafile, ContentDecidesWhenTheNameLies)
{
    for (const auto &[name, bytes] : {std::pair{"enhanced.wmf", test::redRectangleEmf()},
                                      std::pair{"windows.emf", test::redRectangleWmf()},
                                      std::pair{"metafile.png", test::redRectangleWmf()}}) {
        const QImage picture = loadPicture(put(QString::fromLatin1(name), bytes));
        ASSERT_EQ(picture.size(), QSize(100, 60)) << name;
        EXPECT_TRUE(isRed(picture.pixel(50, 30))) << name;
    }
}

TEST_F(Metafile, BrokenFilesGiveAClearError)
{
    QByteArray overrun = test::redRectangleWmf();
    overrun[22 + 18] = char(0x7F);   // the first record claims far more words than the file holds
    QByteArray zeroInch = test::redRectangleWmf();
    zeroInch[14] = zeroInch[15] = 0;
    QByteArray emptyBox = test::redRectangleWmf();
    emptyBox[10] = emptyBox[11] = 0;   // right = left
    QByteArray badHeader = test::redRectangleWmf();
    badHeader[22 + 2] = 7;   // header size is 9 words
    QByteArray emfRecord = test::redRectangleEmf();
    emfRecord[88 + 4] = 6;   // a record size that is no multiple of four
    QByteArray emfCut = test::redRectangleEmf().left(88 + 30);
    emfCut[4] = char(200);   // and a header longer than the file
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty.wmf", QByteArray()},
        {"text.wmf", QByteArray("this is no metafile at all")},
        {"keyonly.wmf", QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(40, '\0')},
        {"overrun.wmf", overrun},
        {"zeroinch.wmf", zeroInch},
        {"emptybox.wmf", emptyBox},
        {"badheader.wmf", badHeader},
        {"record.emf", emfRecord},
        {"cut.emf", emfCut},
        {"half.emf", test::redRectangleEmf().left(40)},
    };
    for (const Case &c : cases) {
        const QString path = put(QString::fromLatin1(c.name), c.bytes);
        try {
            loadPicture(path);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const EInvalidGraphic &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не удается прочитать изображение \"%1\": ").arg(path)))
                << c.name << ": " << e.message().toStdString();
        }
    }
}

// Copies with a few bytes changed or cut short: each is a picture or an error with a reason,
// never a crash or a hang of the program.
TEST_F(Metafile, DamagedCopiesNeverTakeTheProgram)
{
    std::mt19937 random(56);
    for (const QByteArray &good : {test::redRectangleWmf(), test::redRectangleEmf()}) {
        for (int round = 0; round < 60; ++round) {
            QByteArray bytes = good;
            if (round % 4 == 0)
                bytes.truncate(int(random() % bytes.size()));
            for (int n = 1 + int(random() % 6); n > 0 && !bytes.isEmpty(); --n)
                bytes[int(random() % bytes.size())] = char(random());
            QString why;
            const QImage picture = readMetafile(bytes, &why);
            EXPECT_TRUE(!picture.isNull() || !why.isEmpty()) << "round " << round;
        }
    }
}

TEST_F(Metafile, HugePictureIsRefusedBeforeItIsMade)
{
    WmfRectangle huge;   // 30000 inches wide at one unit an inch
    huge.box = QRect(0, 0, 30000, 30000);
    huge.inch = 1;
    huge.rect = QRect(10, 10, 100, 100);
    EmfRectangle wide;
    wide.picture = QSize(60000, 60);
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"huge.wmf", test::redRectangleWmf(huge)}, {"wide.emf", test::redRectangleEmf(wide)}};
    for (const Case &c : cases) {
        QString why;
        EXPECT_TRUE(readMetafile(c.bytes, &why).isNull()) << c.name;
        EXPECT_EQ(why, QStringLiteral("рисунок слишком большой")) << c.name;
    }
    // Below Qt's allocation limit the same file is a picture.
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    huge.box = QRect(0, 0, 20, 20);
    EXPECT_EQ(readMetafile(test::redRectangleWmf(huge)).size(), QSize(1920, 1920));
    QImageReader::setAllocationLimit(before);
}

TEST_F(Metafile, ExtensionsIncludeMetafiles)
{
    EXPECT_TRUE(pictureExtensions().contains(QStringLiteral("wmf")));
    EXPECT_TRUE(pictureExtensions().contains(QStringLiteral("emf")));
}

// The child process the metafile libraries run in.
TEST(IsolatedCall, ReturnsTheWorkOrSaysWhatWentWrong)
{
    const IsolatedResult done = runIsolated([](std::string &out) {
        out = std::string("drawn\0bytes", 11);
        return true;
    });
    EXPECT_EQ(done.status, IsolatedResult::Done);
    EXPECT_EQ(done.output, QByteArray("drawn\0bytes", 11));

    EXPECT_EQ(runIsolated([](std::string &) { return false; }).status, IsolatedResult::Failed);
    EXPECT_EQ(runIsolated([](std::string &) -> bool { throw std::runtime_error("library failed"); }).status,
              IsolatedResult::Failed);
    EXPECT_EQ(runIsolated([](std::string &) -> bool { std::abort(); }).status, IsolatedResult::Crashed);

    IsolatedLimits small;
    small.maxOutputBytes = 1000;
    EXPECT_EQ(runIsolated([](std::string &out) { out.assign(1001, 'x'); return true; }, small).status, IsolatedResult::TooLarge);
    EXPECT_EQ(runIsolated([](std::string &out) { out.assign(1000, 'x'); return true; }, small).status, IsolatedResult::Done);

    IsolatedLimits brief;
    brief.timeoutMs = 200;
    EXPECT_EQ(runIsolated([](std::string &) {
                  for (;;)
                      ::pause();
                  return true;
              }, brief).status,
              IsolatedResult::TimedOut);
}

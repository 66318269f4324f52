// The SWF-to-EXE joiner: the file it writes and what it refuses.
#include "builder/swfprojector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

class SwfProjector : public ::testing::Test {
protected:
    // Writes bytes to a file of that name in the temporary folder. It uses EXPECT rather than
    // ASSERT because gtest's ASSERT macros only work in functions returning void.
    QString put(const char *name, const QByteArray &bytes)
    {
        const QString path = tmp.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so a missing output fails the comparisons
        // instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray pattern(qsizetype size, char seed)
    {
        QByteArray b(size, Qt::Uninitialized);
        // The byte values repeat every 251 positions, so a slice shifted by anything other than a
        // multiple of 251 compares unequal.
        for (qsizetype i = 0; i < size; ++i)
            b[i] = char(seed + i % 251);
        return b;
    }

    QTemporaryDir tmp;
};

TEST_F(SwfProjector, PlayerMovieAndTrailer)
{
    const QByteArray swf = pattern(1000, 'S'), player = pattern(50000, 'P');
    const QString out = tmp.filePath(QStringLiteral("out.exe"));
    EXPECT_EQ(BuildSwfProjector(put("movie.swf", swf), out, put("player.exe", player)), QString());
    const QByteArray joined = bytesOf(out);
    // 50000 player bytes, then 1000 movie bytes, then an 8-byte trailer, for 51008 in all.
    ASSERT_EQ(joined.size(), 51008);
    EXPECT_EQ(joined.left(50000), player);
    EXPECT_EQ(joined.mid(50000, 1000), swf);
    // The trailer is four fixed bytes, the same in every trailer here, followed by the movie size
    // little-endian: 1000 is 0x3E8, stored as E8 03 00 00.
    EXPECT_EQ(joined.right(8), QByteArray::fromHex("563412FAE8030000"));

    // An existing output is replaced whole.
    put("big.exe", pattern(90000, 'B'));
    EXPECT_EQ(BuildSwfProjector(tmp.filePath(QStringLiteral("movie.swf")), tmp.filePath(QStringLiteral("big.exe")),
                                tmp.filePath(QStringLiteral("player.exe"))),
              QString());
    // big.exe was 90000 bytes, so equality with the 51008-byte join shows it was truncated, not
    // written over in place.
    EXPECT_EQ(bytesOf(tmp.filePath(QStringLiteral("big.exe"))), joined);

    // An empty movie still gets its trailer.
    EXPECT_EQ(BuildSwfProjector(put("empty.swf", {}), out, tmp.filePath(QStringLiteral("player.exe"))), QString());
    EXPECT_EQ(bytesOf(out).right(8), QByteArray::fromHex("563412FA00000000"));
}

TEST_F(SwfProjector, RefusedJoinsWriteNothing)
{
    const QString swf = put("movie.swf", pattern(1000, 'S'));
    const QString player = put("player.exe", pattern(50000, 'P'));
    const QString previous = put("previous.exe", "previous build");
    ASSERT_TRUE(QFile::link(player, tmp.filePath(QStringLiteral("link.exe"))));
    // POSIX link returns 0 once hard.swf is a second name for the movie's data.
    ASSERT_EQ(::link(QFile::encodeName(swf).constData(), QFile::encodeName(tmp.filePath(QStringLiteral("hard.swf"))).constData()), 0);
    struct Case {
        const char *name;
        QString swf, output, player;
    };
    const Case cases[] = {
        {"the output is the player", swf, player, player},
        {"the output is the movie", swf, swf, player},
        {"the output is a link to the player", swf, tmp.filePath(QStringLiteral("link.exe")), player},
        {"the output is a hard link of the movie", swf, tmp.filePath(QStringLiteral("hard.swf")), player},
        {"the same file through another path", swf, tmp.path() + QStringLiteral("/./player.exe"), player},
        {"a missing movie", tmp.filePath(QStringLiteral("gone.swf")), previous, player},
        {"a missing player", swf, previous, tmp.filePath(QStringLiteral("gone.exe"))},
        {"an output folder that does not exist", swf, tmp.filePath(QStringLiteral("no/such/out.exe")), player},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each refusal returns the string "e". The three checks after it show that neither input
        // nor the previous output changed.
        EXPECT_EQ(BuildSwfProjector(c.swf, c.output, c.player), QStringLiteral("e"));
        EXPECT_EQ(bytesOf(player), pattern(50000, 'P'));
        EXPECT_EQ(bytesOf(swf), pattern(1000, 'S'));
        EXPECT_EQ(bytesOf(previous), QByteArray("previous build"));
    }
    // The five files are movie.swf, player.exe, previous.exe, link.exe and hard.swf.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::System).size(), 5) << "no temporary file is left";
}

TEST_F(SwfProjector, MovieWhoseSizeDoesNotFitTheTrailerIsRefused)
{
    // A sparse file: 4 GiB long, nothing read before the refusal.
    const QString swf = tmp.filePath(QStringLiteral("huge.swf"));
    QFile f(swf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 2^32 is 4294967296, one more than the largest value the four size bytes of the trailer can
    // hold.
    if (!f.resize(qint64(1) << 32))
        GTEST_SKIP() << "this file system cannot hold a 4 GiB file";
    f.close();
    const QString out = tmp.filePath(QStringLiteral("out.exe"));
    EXPECT_EQ(BuildSwfProjector(swf, out, put("player.exe", "MZ")), QStringLiteral("e"));
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace

#include "projectfiles/streamdirector.h"
#include "text/exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

QByteArray golden(const char *name)
{
    QFile f(QStringLiteral(VRL_TEST_DATA_DIR "/golden/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

} // namespace

TEST(StreamDirector, OneEntryMatchesTheGoldenBytes)
{
    TStreamDirector dir;
    dir.AddString(QStringLiteral("Project.vlnpr"), QStringLiteral("MainForm\r\n"));
    const auto packed = dir.SaveToStream();
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->size(), 274);
    EXPECT_EQ(*packed, golden("oneentry.vln"));

    TStreamDirector back;
    back.LoadFromStream(golden("oneentry.vln"));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.GetItem(0).Name, QStringLiteral("Project.vlnpr"));
    EXPECT_EQ(back.GetItem(0).Stream, QByteArray("MainForm\r\n"));
}

TEST(StreamDirector, EntriesWithoutStreamsAndEmptyOnes)
{
    TStreamDirector dir;
    dir.AddBytes(QStringLiteral("a"), "abc");
    dir.AddEmpty(QStringLiteral("b"));
    auto packed = dir.SaveToStream();
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->size(), 4 + 2 * 260 + 3);
    // The name field: length byte, the name, blanks to 255 bytes.
    EXPECT_EQ(packed->at(4), char(1));
    EXPECT_EQ(packed->mid(5, 255), QByteArray("a") + QByteArray(254, ' '));

    TStreamDirector back;
    back.LoadFromStream(*packed);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.GetItem(0).Stream, QByteArray("abc"));
    ASSERT_TRUE(back.GetItem(1).Stream); // every loaded entry has a stream
    EXPECT_TRUE(back.GetItem(1).Stream->isEmpty());

    // A size-0 entry between two others leaves the next one its own bytes.
    TStreamDirector three;
    three.AddBytes(QStringLiteral("x"), "12");
    three.AddBytes(QStringLiteral("y"), QByteArray());
    three.AddBytes(QStringLiteral("z"), "345");
    TStreamDirector threeBack;
    threeBack.LoadFromStream(*three.SaveToStream());
    EXPECT_EQ(threeBack.GetItem(0).Stream, QByteArray("12"));
    EXPECT_EQ(threeBack.GetItem(1).Stream, QByteArray());
    EXPECT_EQ(threeBack.GetItem(2).Stream, QByteArray("345"));
    EXPECT_EQ(threeBack.GetItem(3).Name, QString());
    EXPECT_FALSE(threeBack.GetItem(-1).Stream);
}

TEST(StreamDirector, NamesAreCutAndWindows1251)
{
    TStreamDirector dir;
    dir.AddBytes(QString(300, u'n'), "x");
    dir.AddBytes(QStringLiteral("$R\\Картинка.png"), "y");
    EXPECT_EQ(dir.GetItem(0).Name.size(), 255);
    const auto packed = *dir.SaveToStream();
    EXPECT_EQ(quint8(packed.at(4)), 255);
    EXPECT_EQ(packed.mid(4 + 260 + 1, 15), QByteArray("$R\\\xCA\xE0\xF0\xF2\xE8\xED\xEA\xE0.png"));
    TStreamDirector back;
    back.LoadFromStream(packed);
    EXPECT_EQ(back.GetItem(1).Name, QStringLiteral("$R\\Картинка.png"));
}

TEST(StreamDirector, EmptyContainerWritesNothing)
{
    EXPECT_FALSE(TStreamDirector().SaveToStream());
}

TEST(StreamDirector, AddStreamCopiesTheWholeSourceWhateverItsPosition)
{
    QByteArray data("0123456789");
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    buf.seek(7);
    TStreamDirector dir;
    dir.AddStream(QStringLiteral("s"), buf);
    EXPECT_EQ(dir.GetItem(0).Stream, data);
}

TEST(StreamDirector, HostileContainersRaiseTheReadError)
{
    TStreamDirector good;
    good.AddBytes(QStringLiteral("a"), "abc");
    good.AddBytes(QStringLiteral("b"), "defg");
    const QByteArray packed = *good.SaveToStream();

    auto withInt = [](QByteArray bytes, int offset, qint32 value) {
        qToLittleEndian(value, bytes.data() + offset);
        return bytes;
    };
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"count cut short", packed.left(3)},
        {"headers cut short", packed.left(4 + 260 + 100)},
        {"data cut short", packed.left(packed.size() - 1)},
        {"negative count", withInt(packed, 0, -1)},
        {"huge count", withInt(packed, 0, 0x7fffffff)},
        {"negative size", withInt(packed, 4 + 256, -5)},
        {"oversized entry", withInt(packed, 4 + 256, 0x7ffffff0)},
    };
    for (const auto &c : cases) {
        TStreamDirector dir;
        dir.AddBytes(QStringLiteral("kept"), "k");
        try {
            dir.LoadFromStream(c.bytes);
            ADD_FAILURE() << c.what << " loaded";
        } catch (const EReadError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Stream read error")) << c.what;
        }
        // A failed load keeps what was there.
        EXPECT_EQ(dir.Count(), 1) << c.what;
    }
}

TEST(StreamDirector, RandomMutationsNeverCrashTheReader)
{
    TStreamDirector good;
    good.AddBytes(QStringLiteral("Project.vlnpr"), "MainForm\r\n");
    good.AddBytes(QStringLiteral("$R\\a.png"), QByteArray(40, 'p'));
    good.AddEmpty(QStringLiteral("$T\\Project.cfg"));
    const QByteArray seed = *good.SaveToStream();
    QRandomGenerator rng(20261212);
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes = seed;
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits; ++e) {
            switch (rng.bounded(3)) {
            case 0: bytes[rng.bounded(int(bytes.size()))] = char(rng.bounded(256)); break;
            case 1: bytes.truncate(rng.bounded(int(bytes.size()) + 1)); break;
            default: bytes.append(QByteArray(int(rng.bounded(8)), char(rng.bounded(256)))); break;
            }
            if (bytes.isEmpty())
                break;
        }
        TStreamDirector dir;
        try {
            dir.LoadFromStream(bytes);
            qint64 total = 0;
            for (const TStreamItem &item : dir.Items())
                total += item.Stream->size();
            EXPECT_LE(total, bytes.size());
        } catch (const EReadError &) {
        }
    }
}

TEST(StreamDirector, SafeEntryNames)
{
    for (const char *ok : {"Project.vlnpr", "Main.vnf", "$R\\pics\\a.png", "$T\\Project.cfg", "$R/x.txt"})
        EXPECT_TRUE(isSafeEntryName(QString::fromUtf8(ok))) << ok;
    for (const char *bad : {"", "\\abs", "/abs", "C:\\x", "c:x", "..\\up", "$R\\..\\..\\x", ".", "a\\.\\b",
                            "a\\\\b", "a\x01" "b", "a\\"})
        EXPECT_FALSE(isSafeEntryName(QString::fromUtf8(bad))) << bad;
}

TEST(StreamDirector, UnitRoutines)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("s.txt"));
    StrToFile(QString(), file);
    EXPECT_FALSE(QFile::exists(file)); // nothing, not even an empty file
    StrToFile(QStringLiteral("Привет"), file);
    EXPECT_EQ(QFile(file).size(), 6);
    EXPECT_EQ(FileToStr(file), QStringLiteral("Привет"));
    EXPECT_THROW(FileToStr(tmp.filePath(QStringLiteral("missing"))), EFOpenError);

    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    StrToStream(QStringLiteral("abc"), buf);
    EXPECT_EQ(buf.pos(), 0);
    buf.seek(2);
    EXPECT_EQ(StreamToStr(buf), QStringLiteral("abc"));
    EXPECT_EQ(buf.pos(), 0);
}

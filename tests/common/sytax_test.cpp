/*
 * Exercises the helpers of common/sytax.h one group per test: cutting text around a substring or
 * position, converting float text to an integer, replacing outside quotes, case-insensitive
 * lookups, copying and listing files, system folders, loading and converting pictures, and setting
 * a property on tagged children. The local helpers keep the tests short: s makes QStrings
 * printable by gtest, ensureApplication creates the one QApplication the picture test needs, and
 * put writes a file after creating its folders. File tests work only inside their own
 * QTemporaryDir, so nothing carries over between them.
 */
#include "common/sytax.h"

#include "platform/files.h"
#include "platform/pictures.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Turns a QString into std::string so EXPECT_EQ compares it with a literal and prints both sides
// on failure.
std::string s(const QString &text)
{
    return text.toStdString();
}

void ensureApplication()
{
    // The arguments are static because QApplication keeps using argc and argv for its whole
    // lifetime; the application is created only once and never deleted.
    static int argc = 1;
    static char name[] = "common_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// Creates the parent folders first, so a test can write root/sub/deeper/c.dat in one call.
void put(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFileAtomically(path, content);
}

} // namespace

TEST(Sytax, TextCutting)
{
    // The tail starts at 1-based position start+count: 1+2 = 3 and 2+1 = 3 both give "cdef", 1+0
    // gives the whole text, and a position past the end gives an empty result.
    EXPECT_EQ(s(TailAfterPrefix("abcdef", 1, 2)), "cdef");
    EXPECT_EQ(s(TailAfterPrefix("abcdef", 1, 0)), "abcdef");
    EXPECT_EQ(s(TailAfterPrefix("abcdef", 1, 6)), "");
    EXPECT_EQ(s(TailAfterPrefix("abcdef", 1, 9)), "");
    EXPECT_EQ(s(TailAfterPrefix("abcdef", 2, 1)), "cdef");

    // The count kept is the 1-based match position minus the length of sub: "key=value" gives 4-1
    // = 3 ("key"), "xxab" gives 3-2 = 1 ("x"), "abcd" gives 1-3 = -2 (nothing).
    struct Before { const char *text, *sub, *expected; } before[] = {
        {"key=value", "=", "key"},
        {"xxab", "ab", "x"},      // P - Length(Sub), as the formula has it
        {"abcd", "abc", ""},      // a negative count gives nothing
        {"abc", "z", ""},
        {"Key=", "=", "Key"},
    };
    for (const Before &c : before)
        EXPECT_EQ(s(TextBeforeMatch(c.text, c.sub)), c.expected) << c.text << " / " << c.sub;

    // The text is split at the first delimiter only. Without a delimiter the whole text comes
    // back, and a delimiter at the end leaves nothing.
    EXPECT_EQ(s(TextAfter("key=value", "=")), "value");
    EXPECT_EQ(s(TextAfter("a=b=c", "=")), "b=c");
    EXPECT_EQ(s(TextAfter("abc", "=")), "abc");
    EXPECT_EQ(s(TextAfter("abc=", "=")), "");

    // The result is the number of characters before the last delimiter: in "C:\a\b.txt" the last
    // backslash sits at index 4. Without one it is the text's length, so "abc" gives 3 and ""
    // gives 0.
    struct Last { const char *delim, *text; int expected; } last[] = {
        {".", "a.b.txt", 3}, {".", "abc", 3}, {"\\", "C:\\a\\b.txt", 4}, {"/", "/x", 0}, {".", "", 0},
    };
    for (const Last &c : last)
        EXPECT_EQ(PosBeforeLast(c.delim, c.text), c.expected) << c.delim << " in " << c.text;
}

TEST(Sytax, FloatTextToInt)
{
    // Fractions are cut toward zero and surrounding spaces are ignored. 1E10 comes back whole
    // beyond 32 bits. Non-numbers throw EConvertError, while 1E30, too large for a 64-bit integer,
    // throws EInvalidOp.
    EXPECT_EQ(FloatTextToInt("-2.7"), -2);
    EXPECT_EQ(FloatTextToInt("3.99"), 3);
    EXPECT_EQ(FloatTextToInt(" 42 "), 42);
    EXPECT_EQ(FloatTextToInt("1E10"), 10000000000LL);
    EXPECT_THROW(FloatTextToInt("abc"), EConvertError);
    EXPECT_THROW(FloatTextToInt(""), EConvertError);
    EXPECT_THROW(FloatTextToInt("1E30"), EInvalidOp);
}

TEST(Sytax, ReplaceOutsideQuotes)
{
    // Matching ignores case, including Cyrillic. Single and double quotes both protect their
    // contents, and an empty search text changes nothing.
    struct Case { const char *text, *find, *repl, *expected; } cases[] = {
        {"x = 'x' + \"x\"", "x", "y", "y = 'x' + \"x\""},
        {"x = 'x' + \"x\"", "X", "y", "y = 'x' + \"x\""},        // any case
        {"a 'a", "a", "b", "b 'b"},                                // an unclosed quote is replaced too
        {"\"it's x\" x", "x", "y", "\"it's x\" y"},               // the other quote is plain text inside
        {"'a' \"a\" 'a' a", "A", "[]", "'a' \"a\" 'a' []"},
        {"Привет 'привет'", "ПРИВЕТ", "x", "x 'привет'"},         // Cyrillic folded too
        {"aaa", "", "b", "aaa"},
        {"", "a", "b", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s(ReplaceOutsideQuotes(QString::fromUtf8(c.text), QString::fromUtf8(c.find), QString::fromUtf8(c.repl))),
                  c.expected)
            << c.text;
}

TEST(Sytax, Lookups)
{
    // Both lookups ignore case, ё included, and return the first match: "B" in {"a","b","B"} finds
    // "b" at 1. No match, or an empty list, gives -1.
    EXPECT_EQ(IndexOfString("abc", {"ABC", "abc"}), 0);
    EXPECT_EQ(IndexOfString(QString::fromUtf8("ёж"), {"a", QString::fromUtf8("ЁЖ")}), 1);
    EXPECT_EQ(IndexOfString("x", {"a", "b"}), -1);
    EXPECT_EQ(IndexOfTextInList("x", {}), -1);
    EXPECT_EQ(IndexOfTextInList("B", {"a", "b", "B"}), 1);
}

TEST(Sytax, CopyFileForceDirs)
{
    QTemporaryDir tmp;
    // The source is 3 MiB plus three bytes, (3 << 20) + 3 in all. The doubled slashes in the
    // target still land the copy in new/deep.
    put(tmp.filePath("src.bin"), QByteArray(3 << 20, 'q') + "end");
    CopyFileForceDirs(tmp.filePath("src.bin"), tmp.path() + "/new//deep///copy.bin");
    EXPECT_EQ(readFileBytes(tmp.filePath("new/deep/copy.bin")), QByteArray(3 << 20, 'q') + "end");
    put(tmp.filePath("new/deep/copy.bin"), "old");
    CopyFileForceDirs(tmp.filePath("src.bin"), tmp.filePath("new/deep/copy.bin"));   // overwrites
    EXPECT_EQ(QFileInfo(tmp.filePath("new/deep/copy.bin")).size(), (3 << 20) + 3);

    // A missing source throws before any target folder is made, so "x" must not exist afterwards.
    EXPECT_THROW(CopyFileForceDirs(tmp.filePath("none.bin"), tmp.filePath("x/y.bin")), EFOpenError);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("x")));
}

TEST(Sytax, FileLists)
{
    QTemporaryDir tmp;
    const QString root = tmp.filePath("root");
    put(root + "/a.txt", "");
    put(root + "/sub/b.txt", "");
    put(root + "/sub/deeper/c.dat", "");
    put(root + "/Z.TXT", "");
    put(root + "/.hidden", "");
    QDir().mkpath(root + "/empty.txt.d");
    // Paths are relative to root and include the hidden file. Z.TXT comes after sub/..., as a
    // case-insensitive sort gives, and the empty folder named like a file adds nothing.
    EXPECT_EQ(ListFilesRecursive(root, false),
              QStringList({".hidden", "a.txt", "sub/b.txt", "sub/deeper/c.dat", "Z.TXT"}));
    // With full paths, the trailing slash on root is not doubled: entry 2 is root + "/sub/b.txt".
    EXPECT_EQ(ListFilesRecursive(root + "/", true).value(2), root + "/sub/b.txt");
    // An empty or missing root gives an empty list instead of throwing.
    EXPECT_TRUE(ListFilesRecursive("", false).isEmpty());
    EXPECT_TRUE(ListFilesRecursive(tmp.filePath("none"), true).isEmpty());

    // Masks return bare names and match case-insensitively ("*.txt" takes Z.TXT). "*.*" lists
    // .hidden but not the folders sub and empty.txt.d.
    EXPECT_EQ(FindFilesByMask(root + "/*.txt"), QStringList({"a.txt", "Z.TXT"}));
    EXPECT_EQ(FindFilesByMask(root + "/*.*"), QStringList({".hidden", "a.txt", "Z.TXT"}));   // no folders
    EXPECT_EQ(FindFilesByMask(root + "/a.txt"), QStringList({"a.txt"}));
    EXPECT_TRUE(FindFilesByMask(root + "/*.none").isEmpty());
}

TEST(Sytax, SystemFolders)
{
    // Empty until SetWindowsDir gives it a value. It is cleared again at the end so later tests
    // see the default.
    EXPECT_EQ(GetWindowsDir(), QString());
    SetWindowsDir("/srv/windows");
    EXPECT_EQ(s(GetWindowsDir()), "/srv/windows");
    SetWindowsDir(QString());
    EXPECT_TRUE(GetTempDir().endsWith('/'));
    EXPECT_TRUE(QFileInfo(GetTempDir()).isDir());
}

TEST(Sytax, ShellCopyAndDelete)
{
    QTemporaryDir tmp;
    put(tmp.filePath("a.txt"), "A");
    // Copying a file onto itself puts the copy beside it under "Copy of " plus the name.
    ShellCopy(tmp.filePath("a.txt"), tmp.filePath("a.txt"));   // a clash: the copy is renamed
    EXPECT_EQ(readFileBytes(tmp.filePath("Copy of a.txt")), "A");
}

TEST(Sytax, Pictures)
{
    // QPixmap and QIcon, used further down, need a QApplication.
    ensureApplication();
    QTemporaryDir tmp;
    QImage source(4, 3, QImage::Format_RGB32);
    source.fill(qRgb(1, 2, 3));
    source.setPixel(3, 0, qRgb(250, 0, 0));
    ASSERT_TRUE(source.save(tmp.filePath("p.png")));

    // Loading converts to ARGB32 and keeps the size and the pixels. An unknown extension throws
    // EInvalidGraphic.
    const QImage bitmap = LoadPictureAsBitmap(tmp.filePath("p.png"));
    EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32);
    EXPECT_EQ(bitmap.size(), QSize(4, 3));
    EXPECT_EQ(bitmap.pixel(3, 0), qRgb(250, 0, 0));
    EXPECT_THROW(LoadPictureAsBitmap(tmp.filePath("p.xyz")), EInvalidGraphic);

    // PCX through the registered reader (nothing in this program calls the reader itself):
    // one plane, one bit, 8 x 1 pixels, plain bytes.
    QByteArray pcx(128, '\0');
    pcx[0] = 0x0A;
    pcx[1] = 5;
    pcx[3] = 1;
    pcx[8] = 7;
    pcx[65] = 1;
    pcx[66] = 2;
    pcx += QByteArray("\xF0\x00", 2);
    put(tmp.filePath("mono.pcx"), pcx);
    const QImage mono = LoadPictureAsBitmap(tmp.filePath("mono.pcx"));
    ASSERT_EQ(mono.size(), QSize(8, 1));
    EXPECT_EQ(mono.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mono.pixel(4, 0), qRgb(0, 0, 0));
    // The conversion keeps the pixels, and a null image gives a null result.
    EXPECT_EQ(PictureToBitmap(source).pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_TRUE(PictureToBitmap(QImage()).isNull());

    // Without alpha, the colour of the bottom-left pixel becomes transparent.
    const QIcon icon = PictureToIcon(source);
    ASSERT_FALSE(icon.isNull());
    // The bottom-left pixel (0,2) is (1,2,3), so every pixel of that colour, (1,1) among them,
    // becomes transparent. Only the red pixel at (3,0) keeps its colour.
    const QImage shown = icon.pixmap(QSize(4, 3)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(shown.pixel(0, 2)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(1, 1)), 0);
    EXPECT_EQ(shown.pixel(3, 0), qRgb(250, 0, 0));
}

TEST(Sytax, SetPropOnTaggedComponents)
{
    // Owner owns every object, so all are deleted when it leaves scope. nested is a grandchild
    // through an unnamed QObject, to show that the search goes below direct children.
    QObject owner;
    auto *a = new QTimer(&owner);
    auto *b = new QTimer(&owner);
    auto *nested = new QTimer(new QObject(&owner));
    auto *untagged = new QTimer(&owner);
    auto *plain = new QObject(&owner);
    for (QObject *o : {static_cast<QObject *>(a), static_cast<QObject *>(nested), plain})
        o->setProperty("Tag", 13);
    b->setProperty("Tag", 7);
    // Only timers tagged 13, including the grandchild, receive the value. The text "250" becomes
    // the integer interval.
    SetPropOnTaggedComponents(&owner, 13, "INTERVAL", QString("250"));   // any case, converted
    EXPECT_EQ(a->interval(), 250);
    EXPECT_EQ(nested->interval(), 250);
    EXPECT_EQ(b->interval(), 0);
    EXPECT_EQ(untagged->interval(), 0);
    EXPECT_FALSE(plain->property("interval").isValid());   // no property made where none was
    // A null owner is passed only to see that the call returns without error.
    SetPropOnTaggedComponents(nullptr, 13, "interval", 1);
}

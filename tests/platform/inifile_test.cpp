/*
 * Tests IniFile on files kept in the Windows-1251 code page. They cover the read rules gathered in
 * kSample, in-place writes that keep other lines, and the bytes of a new file. They also check
 * that line breaks in a value add no lines, that two objects on one file see each other's writes,
 * and that failed writes change neither file nor object. Text goes in through toCp1251 and comes
 * back through fromCp1251, so expectations compare as std::string.
 */
#include "platform/files.h"
#include "platform/inifile.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

QString writeText(const QTemporaryDir &dir, const QString &text)
{
    const QString path = dir.filePath("t.ini");
    writeFileAtomically(path, toCp1251(text));
    return path;
}

// Plain strings so that failures print readable text.
std::string fileText(const QString &path)
{
    return fromCp1251(readFileBytes(path)).toStdString();
}

std::string str(const QString &text)
{
    return text.toStdString();
}

// Lines mostly end in CRLF, but the Cyrillic section uses bare LF, so both endings are parsed. The
// section [main] repeats in another case and its keys are read as Main's. "top" lies before any
// section and is found under none.
const char *const kSample =
    "top=before any section\r\n"
    "[Main]\r\n"
    "  Name  =  padded value  \r\n"
    "dq=\"quoted\"\r\n"
    "sq='single'\r\n"
    "mixed=\"half'\r\n"
    "twice=\"\"x\"\"\r\n"
    "name=second\r\n"
    "; comment=not a key\r\n"
    "no equals sign\r\n"
    "eq=a=b\r\n"
    "hex=0x1F\r\n"
    "dollar=$10\r\n"
    "bad=12abc\r\n"
    "yes=1\r\n"
    "minus=-1\r\n"
    "zero=0\r\n"
    "empty=\r\n"
    "[Русский]\n"
    "Ключ=Значение\n"
    "[main]\r\n"
    "late=from the repeated section\r\n"
    "name=third\r\n";

} // namespace

TEST(IniFile, ReadsValuesLikeTheClassLibrary)
{
    QTemporaryDir tmp;
    const IniFile ini(writeText(tmp, QString::fromUtf8(kSample)));
    // "<def>" is the default passed to readString, so an expected "<def>" means the key was not
    // found.
    struct Case { const char *section, *key, *expected; } cases[] = {
        {"main", "name", "padded value"},       // first key wins, trimmed, any case
        {"MAIN", "NAME", "padded value"},
        {"Main", "dq", "quoted"},
        {"Main", "sq", "single"},
        {"Main", "mixed", "\"half'"},            // quotes that do not pair stay
        {"Main", "twice", "\"x\""},              // only one pair comes off
        {"Main", "eq", "a=b"},
        {"Main", "; comment", "<def>"},
        {"Main", "no equals sign", "<def>"},
        {"Main", "empty", ""},
        {"Main", "late", "from the repeated section"},
        {"Main", "top", "<def>"},
        {"Other", "name", "<def>"},
        {"русский", "КЛЮЧ", "Значение"},         // Cyrillic folded by the code page
    };
    for (const Case &c : cases)
        EXPECT_EQ(str(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), "<def>")),
                  c.expected)
            << c.section << "/" << c.key;

    // Expected results: "0x1F" reads as 31 and "$10" as 16, so "$" is taken as a hex prefix. For
    // "12abc", a missing key or an empty value, the default comes back.
    struct IntCase { const char *key; int def, expected; } ints[] = {
        {"hex", 0, 31}, {"dollar", 0, 16}, {"bad", 7, 7}, {"missing", 5, 5}, {"minus", 0, -1}, {"empty", 9, 9},
    };
    for (const IntCase &c : ints)
        EXPECT_EQ(ini.readInteger("main", c.key, c.def), c.expected) << c.key;
    EXPECT_TRUE(ini.readBool("main", "yes", false));
    // Any nonzero number is true, so -1 reads as true.
    EXPECT_TRUE(ini.readBool("main", "minus", false));
    EXPECT_FALSE(ini.readBool("main", "zero", true));
    // A missing key gives the default, and an unparsable value with default false gives false.
    EXPECT_TRUE(ini.readBool("main", "missing", true));
    EXPECT_FALSE(ini.readBool("main", "bad", false));

    // Each section is listed once, spelled as it first appears; the repeated [main] adds no entry.
    EXPECT_EQ(ini.readSections(), QStringList({"Main", QString::fromUtf8("Русский")}));
    // Keys come in file order, and the duplicate "name" appears once with its first spelling. The
    // repeated section's "late" is appended, and "top" is absent.
    EXPECT_EQ(ini.readSection("MAIN"),
              QStringList({"Name", "dq", "sq", "mixed", "twice", "eq", "hex", "dollar", "bad", "yes", "minus",
                           "zero", "empty", "late"}));
    EXPECT_TRUE(ini.readSection("none").isEmpty());
    EXPECT_TRUE(ini.sectionExists("main"));
    EXPECT_FALSE(ini.sectionExists("none"));
    // A key with an empty value still exists.
    EXPECT_TRUE(ini.valueExists("main", "EMPTY"));
    EXPECT_FALSE(ini.valueExists("main", "; comment"));
}

TEST(IniFile, WritesInPlaceAndKeepsOtherLines)
{
    QTemporaryDir tmp;
    const QString path = writeText(tmp, "; settings\n[main]\nLng=English\n\n; trailing note\n[other]\nk=v\n");
    IniFile ini(path);
    ini.writeString("MAIN", "lng", "Russian (RU)");   // replaced in place, spelling of the file kept
    ini.writeBool("main", "autorun", true);            // new key after the last key of the section
    ini.writeBool("main", "err", false);
    ini.writeInteger("new", "x", -5);                  // new section at the end
    // Every line end is written back as CRLF, while comments and the blank line stay. A new key
    // goes after the section's last key, before the blank line.
    EXPECT_EQ(fileText(path),
              "; settings\r\n[main]\r\nLng=Russian (RU)\r\nautorun=1\r\nerr=0\r\n\r\n; trailing note\r\n"
              "[other]\r\nk=v\r\n[new]\r\nx=-5\r\n");

    ini.deleteKey("Main", "AUTORUN");
    // Erasing removes the header and keys of [other]; the comment above it belongs to the lines
    // before and stays. Missing names leave the file as it was.
    ini.eraseSection("OTHER");
    ini.deleteKey("main", "none");   // nothing to do
    ini.eraseSection("none");
    EXPECT_EQ(fileText(path),
              "; settings\r\n[main]\r\nLng=Russian (RU)\r\nerr=0\r\n\r\n; trailing note\r\n[new]\r\nx=-5\r\n");
    EXPECT_EQ(IniFile(path).readInteger("new", "x", 0), -5);
}

TEST(IniFile, NewFileIsWindows1251WithCrLf)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("config.ini");
    {
        IniFile ini(path);
        EXPECT_EQ(ini.fileName(), path);
        EXPECT_EQ(ini.readString("main", "lng", "Russian (RU)"), "Russian (RU)");
        EXPECT_FALSE(QFile::exists(path));   // reading creates nothing
        ini.writeString("main", QString::fromUtf8("Имя"), QString::fromUtf8("Ёлка"));
    }
    // Expected bytes are one header and one key line, each ending CRLF, with the Cyrillic key and
    // value in the single-byte code page.
    EXPECT_EQ(readFileBytes(path), QByteArray("[main]\r\n\xc8\xec\xff=\xa8\xeb\xea\xe0\r\n"));
    // The lower-case Cyrillic key finds the one written in another case.
    EXPECT_EQ(IniFile(path).readString("MAIN", QString::fromUtf8("имя"), ""), QString::fromUtf8("Ёлка"));
}

TEST(IniFile, LineBreaksInWrittenTextCannotForgeLines)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("a.ini");
    IniFile ini(path);
    ini.writeString("main", "title", "one\r\n[main]\r\nmodul=/tmp/evil");
    EXPECT_EQ(ini.readSection("main"), QStringList({"title"}));
    EXPECT_FALSE(IniFile(path).valueExists("main", "modul"));
    // Each CR and each LF becomes a space, so CRLF turns into two spaces and the value stays on
    // one line.
    EXPECT_EQ(ini.readString("main", "title", ""), "one  [main]  modul=/tmp/evil");
}

// Each read goes to the file as it is now, and a write merges into the current file rather than
// into the object's own copy.
TEST(IniFile, TwoObjectsOnOneFileSeeEachOthersWrites)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("shared.ini");
    IniFile a(path);
    IniFile b(path);
    a.writeString("s", "k", "1");
    EXPECT_EQ(b.readString("s", "k", ""), "1");
    b.writeString("s", "k", "22");
    b.writeString("s", "j", "x");
    EXPECT_EQ(a.readString("s", "k", ""), "22");
    a.writeString("s", "other", "y");   // a's write keeps b's keys
    EXPECT_EQ(b.readSection("s"), QStringList({"k", "j", "other"}));
    QFile::remove(path);
    // With the file removed, nothing remains to be found.
    EXPECT_FALSE(a.sectionExists("s"));
}

TEST(IniFile, FailedWritesLoseNothing)
{
    QTemporaryDir tmp;
    // The folder is missing: the write fails and the object keeps what it had.
    IniFile nowhere(tmp.filePath("no/such/folder/a.ini"));
    EXPECT_THROW(nowhere.writeString("main", "cfg", "0"), EFCreateError);
    EXPECT_FALSE(nowhere.valueExists("main", "cfg"));

    // A file that exists but cannot be read is never overwritten.
    const QString dirPath = tmp.filePath("folder.ini");
    QDir().mkpath(dirPath);
    IniFile folder(dirPath);
    // A folder named like the file cannot be read, so the write refuses instead of replacing it.
    EXPECT_THROW(folder.writeString("main", "x", "1"), EFOpenError);
    EXPECT_TRUE(QFileInfo(dirPath).isDir());

    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString path = writeText(tmp, "[main]\r\nkeep=me\r\n");
    // Write-only permission makes the file unreadable. Reads give the default, and the write
    // throws instead of replacing the file with one holding only the new key.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    IniFile locked(path);
    EXPECT_EQ(locked.readString("main", "keep", "def"), "def");
    EXPECT_THROW(locked.writeString("main", "x", "1"), EFOpenError);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(fileText(path), "[main]\r\nkeep=me\r\n");
    // The same object reads again after read permission comes back.
    EXPECT_EQ(locked.readString("main", "keep", "def"), "me");   // permission change is noticed
}

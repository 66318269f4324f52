/*
 * Tests RegistryStore, a registry kept in a JSON file and addressed by root name, backslash key
 * path and value name. Values must come back after a reload with their kind, byte size and write
 * order, while root, key and value names match without regard to case. Each test uses its own file
 * in a temporary folder. Two stores on one file show that writes go through the file, and a
 * damaged file or a blocked folder shows what a failure leaves behind.
 */
#include "platform/files.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vrl;

namespace {

const QString HKCU = QStringLiteral("HKEY_CURRENT_USER");
const QString HKCR = QStringLiteral("HKEY_CLASSES_ROOT");
const QString AppKey = QStringLiteral("Software\\Kalvern Software\\Vorlane VRL\\");

std::string str(const std::optional<QString> &v)
{
    return v ? v->toStdString() : std::string("<none>");
}

} // namespace

TEST(RegistryStore, ValuesOfEveryKindSurviveAReload)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("sub/dir/registry.json");   // folders are made
    {
        // The store lives only in this block, so the one built below reads what this one left in
        // the file and not its memory.
        RegistryStore reg(file);
        reg.writeString(HKCU, AppKey, "CurrentPath", QString::fromUtf8("/opt/Программа/"));
        reg.writeExpandString(HKCU, AppKey, "Expand", "%HOME%/x");
        reg.writeInteger(HKCU, AppKey, "Count", -7);
        reg.writeBinary(HKCU, AppKey, "Blob", QByteArray("\x00\x01\xff", 3));
        reg.writeString(HKCR, ".vln", "", "VLN File");   // the default value has an empty name
    }
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    RegistryStore reg(file);
    EXPECT_EQ(str(reg.readString(HKCU, AppKey, "CurrentPath")), "/opt/Программа/");
    // Value names match without case, and readString also reads an expand-string value.
    EXPECT_EQ(str(reg.readString(HKCU, AppKey, "expand")), "%HOME%/x");
    EXPECT_EQ(reg.readInteger(HKCU, AppKey, "COUNT"), -7);
    EXPECT_EQ(reg.readBinary(HKCU, AppKey, "Blob"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(str(reg.readString("hkey_classes_root", "\\.VLN", "")), "VLN File");

    // A value of another kind is not read as this kind.
    EXPECT_EQ(reg.readInteger(HKCU, AppKey, "CurrentPath"), std::nullopt);
    EXPECT_EQ(reg.readString(HKCU, AppKey, "Count"), std::nullopt);
    EXPECT_EQ(reg.readBinary(HKCU, AppKey, "Count"), std::nullopt);

    EXPECT_EQ(reg.valueType(HKCU, AppKey, "Expand"), RegistryValueType::ExpandString);
    EXPECT_EQ(reg.valueType(HKCU, AppKey, "Blob"), RegistryValueType::Binary);
    // In that code page each of the 15 characters of "/opt/Программа/" is one byte (5 + 9 + 1 =
    // 15), and the zero makes 16.
    EXPECT_EQ(reg.dataSize(HKCU, AppKey, "CurrentPath"), 16);   // Windows-1251 bytes and the zero
    EXPECT_EQ(reg.dataSize(HKCU, AppKey, "Count"), 4);
    EXPECT_EQ(reg.dataSize(HKCU, AppKey, "Blob"), 3);
    EXPECT_EQ(reg.dataSize(HKCU, AppKey, "none"), std::nullopt);
    // Names come back in the order they were first written, not sorted; the HKCR value lies under
    // another key and is not listed.
    EXPECT_EQ(reg.valueNames(HKCU, AppKey), QStringList({"CurrentPath", "Expand", "Count", "Blob"}));
}

TEST(RegistryStore, KeysAreMatchedWithoutCaseAndListedInOrder)
{
    QTemporaryDir tmp;
    RegistryStore reg(tmp.filePath("r.json"));
    EXPECT_FALSE(reg.keyExists(HKCU, "Software"));
    EXPECT_TRUE(reg.keyExists(HKCU, ""));   // the root itself
    EXPECT_TRUE(reg.createKey(HKCU, "Software\\b\\deep\\deeper"));
    EXPECT_TRUE(reg.createKey(HKCU, "\\SOFTWARE\\ЯРЛЫК\\"));
    EXPECT_TRUE(reg.createKey(HKCU, "software\\A"));
    EXPECT_TRUE(reg.keyExists("HKEY_current_user", "SOFTWARE\\B\\DEEP"));
    EXPECT_TRUE(reg.keyExists(HKCU, "Software\\\\b\\"));   // empty elements are ignored
    EXPECT_TRUE(reg.keyExists(HKCU, "software\\ярлык"));   // Cyrillic folded too
    // The keys are listed sorted by name, not in creation order (b, ЯРЛЫК, A), and each keeps the
    // spelling it was first created with.
    EXPECT_EQ(reg.subKeyNames(HKCU, "software"), QStringList({"A", "b", QString::fromUtf8("ЯРЛЫК")}));
    EXPECT_EQ(reg.subKeyNames(HKCU, ""), QStringList({"Software"}));
    EXPECT_FALSE(reg.keyExists(HKCR, "Software"));

    reg.writeString(HKCU, "Software\\b\\deep", "v", "1");
    reg.writeString(HKCU, "Software\\b\\deep", "V", "2");   // one value, first spelling
    EXPECT_EQ(reg.valueNames(HKCU, "software\\B\\deep"), QStringList({"v"}));
    EXPECT_EQ(str(reg.readString(HKCU, "software\\b\\deep", "v")), "2");

    EXPECT_TRUE(reg.deleteValue(HKCU, "Software\\b\\deep", "V"));
    EXPECT_FALSE(reg.deleteValue(HKCU, "Software\\b\\deep", "V"));
    // Removes the whole subtree, so the deeper key created at the top of the test is gone too.
    EXPECT_TRUE(reg.deleteKey(HKCU, "SOFTWARE\\B"));   // with everything below it
    EXPECT_FALSE(reg.keyExists(HKCU, "Software\\b\\deep\\deeper"));
    EXPECT_FALSE(reg.deleteKey(HKCU, "Software\\b"));
    EXPECT_FALSE(reg.deleteKey(HKCU, ""));   // never a root
    EXPECT_EQ(reg.subKeyNames(HKCU, "Software"), QStringList({"A", QString::fromUtf8("ЯРЛЫК")}));
}

TEST(RegistryStore, UnknownRootsFail)
{
    QTemporaryDir tmp;
    RegistryStore reg(tmp.filePath("r.json"));
    EXPECT_FALSE(reg.createKey("HKEY_NOWHERE", "a"));
    EXPECT_FALSE(reg.keyExists("HKEY_NOWHERE", ""));
    // An unknown root makes reads report false but makes a write throw, and the failed write
    // leaves no file behind.
    EXPECT_THROW(reg.writeString("HKEY_NOWHERE", "a", "v", "x"), ERegistryException);
    EXPECT_FALSE(QFile::exists(tmp.filePath("r.json")));
    EXPECT_EQ(RegistryStore::rootNames().size(), 7);
}

TEST(RegistryStore, TwoProgramsOnOneFileSeeEachOther)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("r.json");
    RegistryStore designer(file);
    // The test expects each store to see the other's writes, so neither may answer from a copy
    // loaded at construction.
    RegistryStore updater(file);
    designer.writeString(HKCU, AppKey, "CurrentPath", "/a/");
    EXPECT_EQ(str(updater.readString(HKCU, AppKey, "CurrentPath")), "/a/");
    updater.writeInteger(HKCU, AppKey, "Other", 1);
    // The designer writes after the updater; the check below shows that its write merged into the
    // file rather than replacing it with the designer's older contents.
    designer.writeString(HKCU, AppKey, "CurrentPath", "/b/");   // keeps the updater's value
    EXPECT_EQ(updater.readInteger(HKCU, AppKey, "Other"), 1);
    EXPECT_EQ(str(updater.readString(HKCU, AppKey, "CurrentPath")), "/b/");
}

TEST(RegistryStore, ADamagedFileIsKeptAside)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("r.json");
    writeFileAtomically(file, "{ not json");
    RegistryStore reg(file);
    EXPECT_FALSE(reg.keyExists(HKCU, "Software"));
    reg.writeString(HKCU, "Software", "v", "x");
    EXPECT_EQ(str(RegistryStore(file).readString(HKCU, "Software", "v")), "x");
    // The damaged bytes are moved, unchanged, to a file named after the store with a "damaged-"
    // suffix, while the store file itself is rewritten.
    const QStringList aside = QDir(tmp.path()).entryList({"r.json.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFileBytes(tmp.filePath(aside.first())), QByteArray("{ not json"));
}

TEST(RegistryStore, FailedWritesKeepTheStore)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("blocked");
    // A plain file takes the folder's name, so creating the folder for r.json must fail, and the
    // key written before the failure is not kept.
    writeFileAtomically(folder, "a file where the folder should be");
    RegistryStore reg(folder + "/r.json");
    EXPECT_THROW(reg.writeString(HKCU, "Software", "v", "x"), EFCreateError);
    EXPECT_FALSE(reg.keyExists(HKCU, "Software"));
}

TEST(RegistryStore, EnvironmentNamesTheFile)
{
    const QByteArray old = qgetenv("VRL_REGISTRY_FILE");
    qputenv("VRL_REGISTRY_FILE", "/tmp/some/where.json");
    EXPECT_EQ(RegistryStore::defaultFile().toStdString(), "/tmp/some/where.json");
    qunsetenv("VRL_REGISTRY_FILE");
    EXPECT_TRUE(RegistryStore::defaultFile().endsWith("Kalvern Software/Vorlane VRL/registry.json"));
    // isNull tells an unset variable from one set to an empty value, so only a value that was set
    // is put back.
    if (!old.isNull())
        qputenv("VRL_REGISTRY_FILE", old);
}

/*
 * Tests Installer's file replacement and archive extraction against real files in temporary
 * folders. RecordingUi stands in for the user: it logs each status line and question and answers
 * from a scripted list, so each test checks both the files on disk and the exact dialogue.
 * Failures come from real obstacles: a file where a folder must be, a size limit, a name too long
 * for its backup, and archives built to be rejected.
 */
#include "updater/installer.h"
#include "fulldisk_fixture.h"
#include "zipwriter_fixture.h"

#include "platform/files.h"
#include "platform/zip.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::updater;
using namespace vrl::test;

namespace {

// Answers are taken front first, one per question. Once the list is empty, every further question
// gets Ignore, so a test that scripts too few answers still finishes.
class RecordingUi : public InstallUi {
public:
    QStringList statuses;
    QStringList questions;
    QList<Choice> answers;   // given in turn; Ignore once they run out
    void setStatus(const QString &text) override { statuses << text; }
    Choice askAbortRetryIgnore(const QString &text, const QString &caption) override
    {
        questions << caption + ": " + text;
        return answers.isEmpty() ? Choice::Ignore : answers.takeFirst();
    }
};

// A missing or unreadable file reads as "<missing>", so a failed comparison shows the absence
// rather than an empty string.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Owner and user rwx plus group read and execute. Comparisons mask with 0x7777, which covers every
// owner, user, group and other bit of QFile::Permissions.
const QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                       | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup;

} // namespace

TEST(Installer, ReplaceFileBacksUpAndKeepsPermissionBits)
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath("prog");
    writeFileAtomically(target, "old");
    QFile::setPermissions(target, kExecutable);
    // A stale backup exists already; the checks below show replaceFile overwrites it with the
    // current file.
    writeFileAtomically(target + ".bak", "older backup");
    writeFileAtomically(tmp.filePath("download"), "new");

    RecordingUi ui;
    Installer(ui).replaceFile(tmp.filePath("download"), target);
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(contentOf(target + ".bak"), "old");
    // The download has default permissions, so this shows the replaced file keeps the bits the old
    // target had.
    EXPECT_EQ(QFile::permissions(target) & 0x7777, kExecutable & 0x7777);
    EXPECT_EQ(ui.statuses.value(0), "Файл \"" + target + "\" обновлен...");

    // A new target: no backup, parent folders made.
    Installer(ui).replaceFile(tmp.filePath("download"), tmp.filePath("new/deeper/file.txt"));
    EXPECT_EQ(contentOf(tmp.filePath("new/deeper/file.txt")), "new");
    EXPECT_FALSE(QFile::exists(tmp.filePath("new/deeper/file.txt.bak")));
}

TEST(Installer, CopyFailureAsksAbortRetryIgnore)
{
    QTemporaryDir tmp;
    writeFileAtomically(tmp.filePath("download"), "new");
    // Because "blocker" is a plain file, the folder "blocker/sub" cannot be made, so every attempt
    // to create the target fails the same way.
    writeFileAtomically(tmp.filePath("blocker"), "a file where a folder should be");
    const QString target = tmp.filePath("blocker/sub/file.txt");

    RecordingUi ui;
    ui.answers = {InstallUi::Choice::Retry, InstallUi::Choice::Ignore};
    Installer(ui).replaceFile(tmp.filePath("download"), target);
    // Two questions: the first failure and the retried one; the Ignore answer then returns without
    // throwing.
    ASSERT_EQ(ui.questions.size(), 2);
    EXPECT_TRUE(ui.questions[0].startsWith("Ошибка: Файл \"" + target + "\" невозможно скопировать.\nНе удается создать файл \""
                                           + target + "\". "))
        << ui.questions[0].toStdString();
    EXPECT_EQ(contentOf(tmp.filePath("blocker")), "a file where a folder should be");

    // Questions keep accumulating in ui; an Abort answer makes replaceFile throw an Exception
    // whose message is empty.
    ui.answers = {InstallUi::Choice::Abort};
    try {
        Installer(ui).replaceFile(tmp.filePath("download"), target);
        FAIL() << "Abort did not stop";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "");
    }
}

// A full disk while a downloaded file is copied: the question gives the cause, and whatever
// the answer, the installed file is the old one, back in its place.
TEST(Installer, FullDiskPutsTheOldFileBack)
{
    // Both outcomes run, because the old file must be restored whether the user ignores the
    // failure or aborts.
    for (const InstallUi::Choice last : {InstallUi::Choice::Ignore, InstallUi::Choice::Abort}) {
        QTemporaryDir tmp;
        const QString target = tmp.filePath("prog");
        writeFileAtomically(target, "old program");
        QFile::setPermissions(target, kExecutable);
        writeFileAtomically(tmp.filePath("download"), QByteArray(5000, 'n'));
        RecordingUi ui;
        ui.answers = {InstallUi::Choice::Retry, last};
        try {
            // The limit lasts only for this block. The 5000-byte download exceeds its 1000 bytes,
            // which produces the "File too large" cause quoted in the question.
            const FileSizeLimit full(1000);
            Installer(ui).replaceFile(tmp.filePath("download"), target);
            EXPECT_EQ(last, InstallUi::Choice::Ignore);
        } catch (const Exception &) {
            EXPECT_EQ(last, InstallUi::Choice::Abort);
        }
        ASSERT_EQ(ui.questions.size(), 2);
        EXPECT_EQ(ui.questions[0], "Ошибка: Файл \"" + target + "\" невозможно скопировать.\nНе удается создать файл \"" + target
                                       + "\". File too large");
        EXPECT_EQ(contentOf(target), "old program");
        EXPECT_EQ(QFile::permissions(target) & 0x7777, kExecutable & 0x7777);
        // Only the download and the restored program remain, so no backup and no partial copy is
        // left behind.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files, QDir::Name), QStringList({"download", "prog"}));
    }
}

TEST(Installer, BackupThatCannotBeMadeAsksAndIgnoreGoesOn)
{
    QTemporaryDir tmp;
    // 253 characters: the name with ".bak" is too long for the file system.
    const QString target = tmp.filePath(QString(253, 'n'));
    writeFileAtomically(target, "old");
    writeFileAtomically(tmp.filePath("download"), "new");
    RecordingUi ui;
    ui.answers = {InstallUi::Choice::Retry, InstallUi::Choice::Ignore};
    Installer(ui).replaceFile(tmp.filePath("download"), target);
    // Retry and Ignore for the backup, then the copy goes on without one.
    ASSERT_EQ(ui.questions.size(), 2);
    EXPECT_EQ(ui.questions[0], "Ошибка: Файл \"" + target + "\" занят каким то приложением, закройте все лишние программы и нажмите повтор.");
    // The retry fails identically, so both questions carry the same text.
    EXPECT_EQ(ui.questions[1], ui.questions[0]);
    EXPECT_EQ(contentOf(target), "new");
}

TEST(Installer, ArchiveOverAFolderMovesTheOldFolderAside)
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath("Temples");
    QDir().mkpath(target);
    writeFileAtomically(target + "/old.txt", "old");
    writeFileAtomically(target + "/tool", "old tool");
    QFile::setPermissions(target + "/tool", kExecutable);
    // The earlier backup folder is replaced wholesale, as the missing ancient.txt below shows.
    QDir().mkpath(target + ".bak");
    writeFileAtomically(target + ".bak/ancient.txt", "ancient");
    writeTestZip(tmp.filePath("pack.zip"), {zipFile("new.txt", "new"), zipFile("tool", "new tool"),
                                            zipFile("sub/deep.txt", "deep")});

    RecordingUi ui;
    Installer(ui).extractArchive(tmp.filePath("pack.zip"), target);
    EXPECT_EQ(ui.statuses.value(0), "Распаковка и установка архива pack.zip");
    EXPECT_EQ(contentOf(target + "/new.txt"), "new");
    EXPECT_EQ(contentOf(target + "/sub/deep.txt"), "deep");
    EXPECT_FALSE(QFile::exists(target + "/old.txt"));
    EXPECT_EQ(contentOf(target + ".bak/old.txt"), "old");
    EXPECT_FALSE(QFile::exists(target + ".bak/ancient.txt"));
    EXPECT_TRUE(QFile::permissions(target + "/tool") & QFile::ExeOwner);
}

TEST(Installer, ArchiveOverAFileExtractsBesideIt)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("Temples"));
    const QString target = tmp.filePath("Temples/run.dll");
    writeFileAtomically(target, "old dll");
    writeTestZip(tmp.filePath("run.zip"), {zipFile("run.dll", "new dll"), zipFile("readme.txt", "r")});
    RecordingUi ui;
    // With a file as target, the archive unpacks into that file's folder. The entry of the same
    // name replaces the file after a .bak is made, and the other entries land beside it.
    Installer(ui).extractArchive(tmp.filePath("run.zip"), target);
    EXPECT_EQ(contentOf(target), "new dll");
    EXPECT_EQ(contentOf(target + ".bak"), "old dll");
    EXPECT_EQ(contentOf(tmp.filePath("Temples/readme.txt")), "r");
}

TEST(Installer, HostileOrDamagedArchivesLeaveTheTargetAsItWas)
{
    // Three archives that must be rejected: an entry climbing out of the target, a symbolic link
    // entry, and an archive whose stored data is overwritten so its checksum no longer matches.
    struct Case { const char *what; QList<ZipFixtureEntry> entries; bool damage; } cases[] = {
        {"zip-slip", {zipFile("ok.txt", "x"), zipFile("../../escaped.txt", "x")}, false},
        {"symlink", {zipFile("ok.txt", "x"), zipSymLink("link", "/etc")}, false},
        {"crc", {zipFile("ok.txt", "x"), zipFile("bad.txt", "DAMAGED-CONTENT")}, true},
    };
    for (const Case &c : cases) {
        QTemporaryDir tmp;
        const QString target = tmp.filePath("root/Temples");
        QDir().mkpath(target);
        writeFileAtomically(target + "/old.txt", "old");
        writeTestZip(tmp.filePath("pack.zip"), c.entries);
        if (c.damage)
            damageZipData(tmp.filePath("pack.zip"), "DAMAGED");
        RecordingUi ui;
        EXPECT_THROW(Installer(ui).extractArchive(tmp.filePath("pack.zip"), target), EZipError) << c.what;
        EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList({"old.txt"})) << c.what;
        EXPECT_FALSE(QFile::exists(target + ".bak")) << c.what;
        // The target is root/Temples, so "../../escaped.txt" would resolve into the temporary
        // folder itself. Listing that folder shows nothing escaped and no working folder was left.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({"pack.zip", "root"})) << c.what;
    }
}

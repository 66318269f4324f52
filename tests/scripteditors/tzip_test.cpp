// The ZIP component of the package installer: reading the directory (missing file, not a ZIP,
// data in front, a comment, OEM names, damaged headers, multiple disks) and extracting with
// its questions about passwords and damaged files, its events and its progress window.
#include "scripteditors/tzip.h"

#include "common/messages.h"
#include "common/modalhook.h"
#include "editors_fixture.h"
#include "zipwriter_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on, with
    // the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Changes a 16- or 32-bit word of the end record (offset from its start) and appends a comment.
void patchEndRecord(const QString &path, int offset, quint32 value, int size, const QByteArray &comment = {})
{
    QByteArray bytes = readAll(path);
    // The search runs from the end, so the record at the tail is found even when earlier bytes,
    // such as data put in front, hold the same four bytes.
    const qsizetype record = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GE(record, 0);
    if (size == 2)
        qToLittleEndian<quint16>(quint16(value), bytes.data() + record + offset);
    else if (size == 4)
        qToLittleEndian<quint32>(value, bytes.data() + record + offset);
    // A size other than 2 or 4, as the 0 used for the comment case, changes no word and only
    // appends the comment.
    if (!comment.isEmpty()) {
        // The comment length word sits 20 bytes into the end record, and the comment goes straight
        // after the record, so the record must be the last thing in the file, as it is in a
        // freshly written fixture.
        qToLittleEndian<quint16>(quint16(comment.size()), bytes.data() + record + 20);
        bytes += comment;
    }
    writeAll(path, bytes);
}

// Answers in turn and records what was asked.
struct ScriptedQuestions : ZipQuestions {
    // Passwords handed out first to last; once used up, an empty string is returned, which the
    // component takes as no password entered.
    QStringList passwords;
    // Answers handed out first to last; once used up, the question's default button is returned,
    // which is how the password cases get the default for the damaged file.
    QList<QMessageBox::StandardButton> answers;
    // Every question and message in the order asked, each prefixed with its kind, so whole
    // dialogues can be compared as one list.
    QStringList asked;

    QString askPassword(const QString &prompt) override
    {
        asked << QStringLiteral("password: ") + prompt;
        return passwords.isEmpty() ? QString() : passwords.takeFirst();
    }
    QMessageBox::StandardButton ask(const QString &text, QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton defaultButton) override
    {
        asked << QStringLiteral("ask: ") + text;
        return answers.isEmpty() ? defaultButton : answers.takeFirst();
    }
    void showMessage(const QString &text) override { asked << QStringLiteral("message: ") + text; }
};

class TZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Routes password prompts, questions and messages to the scripted object instead of real
        // dialogs.
        zip.setQuestions(&questions);
        // Without the progress window, extraction opens no top-level widgets; only the events test
        // turns it on.
        zip.ShowProgressDialog = false;
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Only plain files directly in the folder, sorted by name; files in subfolders are not listed.
    QStringList extracted(const QString &folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    ScriptedQuestions questions;
    TZip zip;
};

TEST_F(TZipTest, MissingFileBecomesAnEmptyArchive)
{
    // The spy is attached before SetFileName so the one change signal of creating the file is
    // counted.
    QSignalSpy changed(&zip, &TZip::OnContentsChanged);
    zip.Password = QStringLiteral("old");
    zip.SetFileName(path(QStringLiteral("new.zip")));
    // A missing archive is written as a bare end record: its four-byte signature followed by 18
    // zero bytes, 22 bytes in all.
    EXPECT_EQ(readAll(path(QStringLiteral("new.zip"))), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    EXPECT_TRUE(zip.Entries.isEmpty());
    // A password left over from an earlier archive is dropped when a new file is set.
    EXPECT_TRUE(zip.Password.isEmpty());
    EXPECT_EQ(changed.count(), 1);
    // Extracting from an archive with no entries succeeds with 0 and asks nothing.
    EXPECT_EQ(zip.Extract(), 0);

    // A folder that cannot hold the file.
    try {
        zip.SetFileName(path(QStringLiteral("no/such/folder/x.zip")));
        FAIL() << "created";
    } catch (const EZipError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to create \n\"") + path(QStringLiteral("no/such/folder/x.zip")) + u'"');
    }
}

TEST_F(TZipTest, DirectoryIsReadWithDataInFrontCommentAndNames)
{
    const QString file = path(QStringLiteral("p.zip"));
    ZipFixtureEntry oem = zipFile("sub/\x8c\xa8\xe0.txt", "oem");   // "Мир" in CP866
    oem.madeOnDos = true;
    ZipFixtureEntry secret = zipFile("secret.txt", "s");
    secret.password = "pw";
    writeTestZip(file, {oem, secret});
    // The 777 filler bytes in front make every stored offset short by 777, which the reader finds
    // and reports as the data offset.
    prependToFile(file, QByteArray(777, 'S'));
    patchEndRecord(file, 0, 0, 0, QByteArray("package \xEA\xEE\xEC\xEC\xE5\xED\xF2"));   // "комментарий" cut short

    zip.SetFileName(file);
    ASSERT_EQ(zip.Entries.size(), 2);
    EXPECT_TRUE(zip.namesInOem());
    // The name stored with a forward slash comes back with a backslash, decoded from the OEM code
    // page because the entry is marked as made on DOS.
    EXPECT_EQ(zip.Entries[0].name, QStringLiteral("sub\\Мир.txt"));
    // 46 is the fixed size of a central directory header, so the stored header does not include
    // the entry's name.
    EXPECT_EQ(zip.Entries[0].header.size(), 46);
    EXPECT_FALSE(zip.Entries[0].encrypted);
    EXPECT_TRUE(zip.Entries[1].encrypted);
    EXPECT_EQ(zip.dataOffset(), 777);
    EXPECT_EQ(zip.zipComment(), QStringLiteral("package коммент"));
    EXPECT_EQ(zip.endRecord().left(4), QByteArray("PK\x05\x06", 4));

    zip.Password = QStringLiteral("pw");
    zip.ExtractDir = path(QStringLiteral("out"));
    QDir().mkpath(zip.ExtractDir);
    EXPECT_EQ(zip.Extract(), 0);
    EXPECT_EQ(readAll(path(QStringLiteral("out/sub/Мир.txt"))), "oem");
    EXPECT_EQ(readAll(path(QStringLiteral("out/secret.txt"))), "s");
    // The password was set beforehand, so the encrypted entry is opened without a prompt.
    EXPECT_TRUE(questions.asked.isEmpty());
}

TEST_F(TZipTest, BrokenArchivesGiveTheComponentsErrors)
{
    const QString zipFileName = path(QStringLiteral("a.zip"));
    // The message text for an archive whose end record cannot be accepted, with the file's name in
    // double quotes.
    const QString notValid = u'"' + zipFileName + QStringLiteral("\"\nis not a valid Zip file.");
    struct Case {
        const char *name;
        std::function<void()> make;
        QString message;
    };
    const Case cases[] = {
        {"text", [&] { writeAll(zipFileName, "<html>404 Not Found</html>"); }, notValid},
        {"short", [&] { writeAll(zipFileName, "PK"); }, notValid},
        {"disk 1001", [&] {
             writeTestZip(zipFileName, {zipFile("a.txt", "a")});
             // Offset 4 of the end record is the number of this disk; 1001 makes the archive
             // unreadable rather than a multiple disk set.
             patchEndRecord(zipFileName, 4, 1001, 2);
         }, notValid},
        {"directory moved", [&] {
             writeTestZip(zipFileName, {zipFile("a.txt", "a")});
             patchEndRecord(zipFileName, 12, 20, 4);   // the directory "starts" inside the data
         }, QStringLiteral("Error reading CentralFileHeader.")},
        {"directory before the file", [&] {
             writeTestZip(zipFileName, {zipFile("a.txt", "a")});
             // An offset of 100000 is far beyond anything this small archive holds.
             patchEndRecord(zipFileName, 16, 100000, 4);
         }, QStringLiteral("Error reading CentralFileHeader.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        try {
            // SetFileName must throw for every case; reaching the next line records a failure and
            // the loop goes on.
            zip.SetFileName(zipFileName);
            ADD_FAILURE() << "read";
        } catch (const EZipError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // A failed read leaves no entries behind, not even those of the archive read in the case
        // before.
        EXPECT_TRUE(zip.Entries.isEmpty());
    }
}

TEST_F(TZipTest, MultipleDisksAndMissingTargetsAreRefusedWithAMessage)
{
    const QString file = path(QStringLiteral("a.zip"));
    writeTestZip(file, {zipFile("a.txt", "a")});
    zip.SetFileName(file);
    zip.ExtractDir = path(QStringLiteral("missing"));
    // A missing target folder is not created: Extract returns -1 and reports it through
    // showMessage, with no question.
    EXPECT_EQ(zip.Extract(), -1);
    EXPECT_EQ(questions.asked, QStringList{QStringLiteral("message: Unable to extract files to:\n\"") + zip.ExtractDir
                                           + QStringLiteral("\"\nThis folder does not exist.")});

    // The last disk of a set holds the directory.
    patchEndRecord(file, 4, 2, 2);
    // Offsets 4 and 6 are the disk number and the disk holding the directory; both set to 2 make
    // it the last disk of a set.
    patchEndRecord(file, 6, 2, 2);
    zip.SetFileName(file);
    // The directory of such a disk is still read; only extraction is refused.
    EXPECT_TRUE(zip.isMultiDisk());
    ASSERT_EQ(zip.Entries.size(), 1);
    // With ExtractDir empty the files would go beside the archive, which is what the last check
    // looks at.
    zip.ExtractDir.clear();
    questions.asked.clear();
    EXPECT_EQ(zip.Extract(), -1);
    EXPECT_EQ(questions.asked, QStringList{QStringLiteral("message: Cannot Add, Delete or Extract from a multiple disk Zip file...\n"
                                                          "Merge this Zip file onto the hard disk before retrying.")});
    // Refusal happens before any file is written.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.txt"))));
}

TEST_F(TZipTest, PasswordAndDamageQuestionsDecideWhatIsExtracted)
{
    const QString file = path(QStringLiteral("q.zip"));
    ZipFixtureEntry one = zipFile("one.txt", "first secret");
    one.password = "pw";
    ZipFixtureEntry two = zipFile("two.txt", "second secret");
    two.password = "pw";
    writeTestZip(file, {one, two, zipFile("bad.txt", "MARKER-damaged-content"), zipFile("last.txt", "last")});
    damageZipData(file, "MARKER-damaged");
    // A password the fixture confirms the archive rejects for one.txt, so the first attempt fails
    // with a retry prompt.
    const QString wrong = QString::fromLatin1(refusedPassword(file, "one.txt"));
    const QString newPassword = QStringLiteral("password: A new password is required for \"one.txt\"");
    const QString retry = QStringLiteral("password: Password is invalid, please retry ...");
    const QString noPassword = QStringLiteral("ask: No password was entered so the file will not be extracted...\n"
                                              "Do you wish to continue extracting other files?");
    const QString crc = QStringLiteral("ask: \"bad.txt\" may be corrupted (CRC error).\nExtract this file anyway? ...");

    struct Case {
        const char *name;
        QStringList passwords;
        QList<QMessageBox::StandardButton> answers;
        int result;
        QStringList files;
        QStringList asked;
    };
    const QList<Case> cases = {
        // The password typed for the first file opens the second without a question.
        {"wrong, then right; damaged kept", {wrong, QStringLiteral("pw")}, {QMessageBox::Yes}, 0,
         {QStringLiteral("bad.txt"), QStringLiteral("last.txt"), QStringLiteral("one.txt"), QStringLiteral("two.txt")},
         {newPassword, retry, crc}},
        {"none given, go on; damaged dropped by default", {}, {QMessageBox::Yes, QMessageBox::Yes}, 0,
         {QStringLiteral("last.txt")},
         {newPassword, noPassword, newPassword.chopped(9) + QStringLiteral("\"two.txt\""), noPassword, crc}},
        {"none given, stop", {}, {QMessageBox::No}, 1, {}, {newPassword, noPassword}},
        {"cancel at the damaged file", {QStringLiteral("pw")}, {QMessageBox::Cancel}, 1,
         {QStringLiteral("one.txt"), QStringLiteral("two.txt")}, {newPassword, crc}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TZip fresh;   // no password remembered from another case
        fresh.setQuestions(&questions);
        fresh.ShowProgressDialog = false;
        questions.passwords = c.passwords;
        questions.answers = c.answers;
        questions.asked.clear();
        fresh.SetFileName(file);
        // Each case extracts into its own folder, named after the case, so the files of one case
        // never show up in another.
        fresh.ExtractDir = path(QString::fromLatin1(c.name));
        QDir().mkpath(fresh.ExtractDir);
        EXPECT_EQ(fresh.Extract(), c.result);
        // Cancelled is set exactly when Extract returns 1, that is, when the user stopped the
        // batch.
        EXPECT_EQ(fresh.Cancelled, c.result == 1);
        EXPECT_EQ(extracted(fresh.ExtractDir), c.files);
        EXPECT_EQ(questions.asked, c.asked);
    }
    // The second encrypted file, opened with the password remembered from the first, holds its
    // true contents.
    EXPECT_EQ(readAll(path(QStringLiteral("wrong, then right; damaged kept/two.txt"))), "second secret");
}

TEST_F(TZipTest, WindowQuestionsGoThroughTheDialogHooks)
{
    const QString file = path(QStringLiteral("w.zip"));
    ZipFixtureEntry one = zipFile("one.txt", "secret");
    one.password = "pw";
    writeTestZip(file, {one});
    QStringList prompts;
    modalHook = [&](QDialog &dialog) {
        auto &box = static_cast<QInputDialog &>(dialog);
        prompts << box.labelText();
        EXPECT_EQ(box.textEchoMode(), QLineEdit::Password);
        box.setTextValue(QStringLiteral("pw"));
        box.accept();
    };
    // No setQuestions call, so questions go to the component's own dialogs, which the modal hook
    // intercepts.
    TZip windows;
    windows.ShowProgressDialog = false;
    windows.SetFileName(file);
    EXPECT_EQ(windows.Extract(), 0);
    // Cleared at once so later code is not answered by this hook.
    modalHook = nullptr;
    EXPECT_EQ(prompts, QStringList{QStringLiteral("A new password is required for \"one.txt\"")});
    // With ExtractDir empty the file lands in the folder of the archive.
    EXPECT_EQ(readAll(path(QStringLiteral("one.txt"))), "secret");
}

TEST_F(TZipTest, EventsAndTheProgressWindowWithItsCancel)
{
    const QString file = path(QStringLiteral("e.zip"));
    writeTestZip(file, {zipFile("a.txt", QByteArray(1000, 'a')), zipFile("b.txt", "bb"), zipFile("c.txt", "c")});
    zip.SetFileName(file);
    zip.ExtractDir = path(QStringLiteral("out"));
    QDir().mkpath(zip.ExtractDir);
    zip.ShowProgressDialog = true;

    // The progress window is found among all top-level widgets by type and visibility, as the
    // component keeps no public handle to it.
    const auto visibleForm = []() -> TProgressForm * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TProgressForm *>(w); form && form->isVisible())
                return form;
        return nullptr;
    };
    QStringList begun;
    QString screenshot;
    QList<qint64> progress;
    QObject::connect(&zip, &TZip::OnZEDProgressEvent, [&](qint64 done, qint64 total) { progress << done << total; });
    // The events fire before the window shows the new state: at b.txt it still shows a.txt done.
    QObject::connect(&zip, &TZip::OnZEDBeginFileEvent, [&](const QString &name, qint64 totalSize, int totalCount, qint64 size) {
        begun << QStringLiteral("%1 %2 %3 %4").arg(name).arg(totalSize).arg(totalCount).arg(size);
        if (name != QStringLiteral("b.txt"))
            return;
        TProgressForm *form = visibleForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Label->text(), QStringLiteral("a.txt"));
        // 1000 of 1003 bytes done, scaled to 65535: 65535000 / 1003 is 65338 in integer division.
        EXPECT_EQ(form->Bar->value(), 1000 * 65535 / 1003);
        screenshot = saveScreenshot(form, QStringLiteral("zip_progress.png"), QStringLiteral("actions"));
        // Clicking Cancel inside the begin event of b.txt stops the batch before b.txt is written.
        QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    });
    QSignalSpy ended(&zip, &TZip::OnZEDEndBatchEvent);
    EXPECT_EQ(zip.Extract(), 1);
    EXPECT_TRUE(zip.Cancelled);
    // Each begin event carries the name, the 1003 bytes of all three files, the count of 3 and the
    // file's own size.
    EXPECT_EQ(begun, (QStringList{QStringLiteral("a.txt 1003 3 1000"), QStringLiteral("b.txt 1003 3 2")}));
    // The end-of-batch event fires once even though the batch was cancelled.
    EXPECT_EQ(ended.count(), 1);
    // Only a.txt finished, so a single progress event reports 1000 of 1003.
    EXPECT_EQ(progress, (QList<qint64>{1000, 1003}));
    EXPECT_FALSE(screenshot.isEmpty());
    EXPECT_EQ(extracted(zip.ExtractDir), QStringList{QStringLiteral("a.txt")});
    // The progress window is hidden again once Extract returns.
    EXPECT_EQ(visibleForm(), nullptr);
}

} // namespace

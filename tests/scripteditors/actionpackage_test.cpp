// Installing action packages: ZIP archives made with libzip (plain, with data in front,
// climbing names, a link entry, not a ZIP at all, a refused licence, installed twice) and
// folders, into a program folder made for each test; then the installer window driven by the
// mouse.
#include "scripteditors/regactions.h"

#include "common/klveditbtn.h"
#include "common/messages.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "editors_fixture.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "text/cp1251.h"
#include "zipwriter_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// The language folder under which the catalogue, help pages and definitions are placed in these
// tests.
const QString kLanguage = QStringLiteral("Russian (RU)");

QByteArray cp1251(const QString &text)
{
    // Package texts are written in the Windows-1251 code page, so any Cyrillic text is encoded
    // before it goes into an archive.
    return toCp1251(text);
}

// A package: readme.txt at the top, the other files below (sub-folders are flattened).
QList<ZipFixtureEntry> package(const QString &cap = QStringLiteral("Моё действие $pr1$"))
{
    // MyAct.vrl4 registers f_MyAct with the given Cap. Second.vrl4 has no REGISTRATION section.
    // The other files are a 32-pixel picture, a script template and a help page. Other.VRL4 is
    // never installed, because only the lower-case .vrl4 extension counts.
    return {
        zipFile("MyAct/MyAct.vrl4", cp1251(QStringLiteral("[MAIN]\r\nName=Моё действие\r\n[REGISTRATION]\r\nForm=f_MyAct\r\nCap=")
                                           + cap + QStringLiteral("\r\nSub=$pr2$\r\nMask=^MYACT\\(\r\npic32=$res32$f_MyAct32.bmp\r\n"
                                                                  "[ADD]\r\nStr=MyAct($pr1$)\r\n"))),
        zipFile("MyAct/Second.vrl4", "[MAIN]\r\nName=Second\r\n"),
        zipFile("MyAct/f_MyAct32.bmp", "BM-picture"),
        zipFile("MyAct/f_MyAct.vlnsc", "MESSAGE(\"x\")"),
        zipFile("MyAct/help/f_MyAct.html", "<p>help</p>"),
        zipFile("readme.txt", cp1251(QStringLiteral("Прочтите меня"))),
        zipFile("MyAct/Other.VRL4", "[REGISTRATION]\r\nForm=f_Other\r\n"),   // extensions compared exactly
    };
}

// What an installation showed and asked.
struct RecordingUi : PackageInstallUi {
    bool acceptsLicence = true;
    // Each password prompt takes the next entry, and an empty list answers with an empty password.
    QStringList passwords;
    QStringList shown;       // "readme: ...", "licence: ...", "report: ...", "message: ..."
    QStringList progress;    // "max N", "at N", "hide"
    QStringList released;
    // How many times actionsChanged was called during one installation.
    int changed = 0;

    QString askPassword(const QString &prompt) override
    {
        shown << QStringLiteral("password: ") + prompt;
        return passwords.isEmpty() ? QString() : passwords.takeFirst();
    }
    QMessageBox::StandardButton ask(const QString &text, QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        shown << QStringLiteral("ask: ") + text;
        // Every question is answered No, which is what ends the encrypted-archive test as
        // Cancelled.
        return QMessageBox::No;
    }
    void showMessage(const QString &text) override { shown << QStringLiteral("message: ") + text; }
    void showReadme(const QString &text) override { shown << QStringLiteral("readme: ") + text; }
    bool acceptLicence(const QString &text) override
    {
        shown << QStringLiteral("licence: ") + text;
        return acceptsLicence;
    }
    void showProgress(int maximum) override { progress << QStringLiteral("max %1").arg(maximum); }
    void setProgress(int position) override { progress << QStringLiteral("at %1").arg(position); }
    void hideProgress() override { progress << QStringLiteral("hide"); }
    void showReport(const QString &text) override { shown << QStringLiteral("report: ") + text; }
    void releaseActionDialog(const QString &formName) override { released << formName; }
    void actionsChanged() override { ++changed; }
};

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // programDir ends with a slash, so programFiles can cut it off by its length.
        programDir = dir.filePath(QStringLiteral("program")) + u'/';
        // The catalogue starts with one section, SetVar, to show that installed definitions are
        // added after the existing sections.
        writeCp1251(catalogue(), QStringLiteral("[SetVar]\r\nMask=^\\$[^=]*=\r\nForm=f_SetVar\r\n"));
    }

    QString catalogue() const { return programDir + QStringLiteral("Language/") + kLanguage + QStringLiteral("/Actions.ini"); }
    QString source(const QString &name) const { return dir.filePath(name); }

    PackageInstallResult install(const QString &path, RecordingUi &ui)
    {
        return InstallActionPackage(path, {programDir, kLanguage}, ui);
    }

    // Every file of the program folder with a digest of its bytes.
    QStringList programFiles() const
    {
        // The list holds relative paths with the MD5 of their bytes, sorted. Comparing two
        // snapshots therefore shows any file added, removed or changed.
        QStringList out;
        QDirIterator it(programDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            out << file.mid(programDir.size()) + u' '
                       + QString::fromLatin1(QCryptographicHash::hash(readFileBytes(file), QCryptographicHash::Md5).toHex());
        }
        out.sort();
        return out;
    }

    // Bytes are read as Latin-1, so these comparisons are made only on ASCII content.
    QString installed(const QString &relative) const { return QString::fromLatin1(readFileBytes(programDir + relative)); }

    QTemporaryDir dir;
    QString programDir;
};

TEST_F(PackageTest, ZipPackagesInstallEveryKindOfFileAndRegisterTheDefinitions)
{
    struct Case {
        const char *name;
        QByteArray inFront;
    };
    // A ZIP with 4096 bytes of data in front must install the same as the plain one.
    for (const Case &c : {Case{"plain", {}}, Case{"with data in front", QByteArray(4096, '\x90')}}) {
        SCOPED_TRACE(c.name);
        const QString zip = source(QLatin1String(c.name) + QStringLiteral(".zip"));
        writeTestZip(zip, package());
        if (!c.inFront.isEmpty())
            prependToFile(zip, c.inFront);
        // The unpack folder is private to the user while it exists.
        struct PeekingUi : RecordingUi {
            TZip *zip = nullptr;
            QFileDevice::Permissions unpackFolder;
            void showReadme(const QString &text) override
            {
                unpackFolder = QFile::permissions(zip->ExtractDir);
                RecordingUi::showReadme(text);
            }
        } ui;
        TZip tzip;
        tzip.ShowProgressDialog = false;
        ui.zip = &tzip;
        // Passing its own TZip turns the progress dialog off and lets PeekingUi reach ExtractDir.
        const PackageInstallResult result = InstallActionPackage(zip, {programDir, kLanguage}, ui, &tzip);
        // Only the owner may read, write or enter the unpack folder.
        EXPECT_EQ(ui.unpackFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        EXPECT_EQ(result.outcome, InstallOutcome::Installed);
        // Both definitions are listed, while Other.VRL4 is left out by its upper-case extension.
        EXPECT_EQ(result.definitions, (QStringList{QStringLiteral("MyAct.vrl4"), QStringLiteral("Second.vrl4")}));
        EXPECT_FALSE(QFileInfo::exists(result.source)) << "the unpack folder is removed";
        EXPECT_TRUE(installed(QStringLiteral("Language/Russian (RU)/AdvActions/MyAct.vrl4")).contains("f_MyAct"));
        // Each kind of file lands in its own place: the picture in Resource/32, the help page
        // under the language's Help folder, and the template in Temples/Scripts. The readme is
        // shown but never copied.
        EXPECT_EQ(installed(QStringLiteral("Resource/32/f_MyAct32.bmp")), QStringLiteral("BM-picture"));
        EXPECT_EQ(installed(QStringLiteral("Language/Russian (RU)/Help/f_MyAct.html")), QStringLiteral("<p>help</p>"));
        EXPECT_EQ(installed(QStringLiteral("Temples/Scripts/f_MyAct.vlnsc")), QStringLiteral("MESSAGE(\"x\")"));
        EXPECT_FALSE(QFileInfo::exists(programDir + QStringLiteral("Language/Russian (RU)/AdvActions/Other.VRL4")));
        EXPECT_EQ(programFiles().filter(QStringLiteral("readme")), QStringList());

        const IniFile actions(catalogue());
        EXPECT_EQ(actions.readSections(), (QStringList{QStringLiteral("SetVar"), QStringLiteral("MyAct.vrl4"), QStringLiteral("Second.vrl4")}));
        EXPECT_EQ(actions.readString(QStringLiteral("MyAct.vrl4"), QStringLiteral("form"), QString()), QStringLiteral("f_MyAct"));
        EXPECT_EQ(actions.readString(QStringLiteral("MyAct.vrl4"), QStringLiteral("cap"), QString()), QStringLiteral("Моё действие $pr1$"));
        EXPECT_EQ(actions.readString(QStringLiteral("MyAct.vrl4"), QStringLiteral("mask"), QString()), QStringLiteral("^MYACT\\("));
        EXPECT_EQ(actions.readString(QStringLiteral("MyAct.vrl4"), QStringLiteral("pic32"), QString()), QStringLiteral("$res32$f_MyAct32.bmp"));
        EXPECT_EQ(actions.readSection(QStringLiteral("Second.vrl4")),
                  (QStringList{QStringLiteral("form"), QStringLiteral("cap"), QStringLiteral("sub"), QStringLiteral("mask")}));
        EXPECT_EQ(actions.readString(QStringLiteral("Second.vrl4"), QStringLiteral("sub"), QString()), QStringLiteral("???"));

        // The report lists each definition ending with "\r". The interface gets the readme first,
        // then the report with a restart notice added.
        EXPECT_EQ(result.report, QStringLiteral("Registrated: \r\n\r\nMyAct.vrl4; \rSecond.vrl4; \r"));
        EXPECT_EQ(ui.shown, (QStringList{QStringLiteral("readme: Прочтите меня"),
                                         QStringLiteral("report: ") + result.report + QStringLiteral("\r\r...Please to restart program")}));
        EXPECT_EQ(ui.progress, (QStringList{QStringLiteral("max 1"), QStringLiteral("at 0"), QStringLiteral("at 1"), QStringLiteral("hide")}));
        // The dialog of each installed form is released so it is made again with the new files,
        // and the change is announced once.
        EXPECT_EQ(ui.released, QStringList{QStringLiteral("f_MyAct")});
        EXPECT_EQ(ui.changed, 1);
    }
}

TEST_F(PackageTest, RefusedArchivesInstallNothing)
{
    const QString zip = source(QStringLiteral("bad.zip"));
    struct Case {
        const char *name;
        std::function<void()> make;
        const char *message;   // a part of the error
    };
    // Each bad archive raises EZipError naming the entry or the file. The program folder stays
    // unchanged, nothing is shown, and the climbing entry's file is not created in the temp
    // folder.
    const Case cases[] = {
        {"zip-slip", [&] { writeTestZip(zip, package() << zipFile("MyAct/../../vrl-pickers-evil.vlnsc", "evil")); },
         "MyAct/../../vrl-pickers-evil.vlnsc"},
        {"absolute name", [&] { writeTestZip(zip, package() << zipFile("/tmp/evil.vrl4", "evil")); }, "/tmp/evil.vrl4"},
        {"link entry", [&] { writeTestZip(zip, package() << zipSymLink("MyAct/link.vrl4", "/etc/passwd")); }, "MyAct/link.vrl4"},
        {"not a ZIP", [&] { writeFileAtomically(zip, "<html>404 Not Found</html>"); }, "is not a valid Zip file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const QStringList before = programFiles();
        RecordingUi ui;
        try {
            install(zip, ui);
            ADD_FAILURE() << "installed";
        } catch (const EZipError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.message().toStdString();
        }
        EXPECT_EQ(programFiles(), before);
        EXPECT_TRUE(ui.shown.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/vrl-pickers-evil.vlnsc")));
    }
}

TEST_F(PackageTest, RefusedLicenceInstallsNothingAndNeverLater)
{
    const QString first = source(QStringLiteral("licensed.zip"));
    // A lisence.txt in the archive is shown through acceptLicence before anything is installed.
    writeTestZip(first, {zipFile("Refused.vrl4", "[REGISTRATION]\r\nForm=f_Refused\r\n"),
                         zipFile("lisence.txt", cp1251(QStringLiteral("Условия")))});
    const QStringList before = programFiles();
    RecordingUi refusing;
    refusing.acceptsLicence = false;
    const PackageInstallResult refused = install(first, refusing);
    // Refusing leaves the program folder unchanged and removes the unpack folder.
    EXPECT_EQ(refused.outcome, InstallOutcome::LicenceRefused);
    EXPECT_EQ(refusing.shown, QStringList{QStringLiteral("licence: Условия")});
    EXPECT_EQ(programFiles(), before);
    EXPECT_FALSE(QFileInfo::exists(refused.source));

    // The next package brings only its own files.
    const QString second = source(QStringLiteral("next.zip"));
    writeTestZip(second, package());
    RecordingUi ui;
    // The refused package's Refused.vrl4 is neither installed nor registered by the next
    // installation.
    EXPECT_EQ(install(second, ui).definitions, (QStringList{QStringLiteral("MyAct.vrl4"), QStringLiteral("Second.vrl4")}));
    EXPECT_FALSE(QFileInfo::exists(programDir + QStringLiteral("Language/Russian (RU)/AdvActions/Refused.vrl4")));
    EXPECT_FALSE(IniFile(catalogue()).sectionExists(QStringLiteral("Refused.vrl4")));
}

TEST_F(PackageTest, InstallingAgainReplacesTheFilesAndTheCatalogueKeys)
{
    const QString zip = source(QStringLiteral("p.zip"));
    writeTestZip(zip, package());
    RecordingUi first;
    install(zip, first);
    writeTestZip(zip, package(QStringLiteral("Новое действие")));
    RecordingUi second;
    install(zip, second);
    const IniFile actions(catalogue());
    // Installing again adds no second section. MyAct.vrl4 still has five keys (form, cap, sub,
    // mask, pic32), and its Cap is replaced.
    EXPECT_EQ(actions.readSections(), (QStringList{QStringLiteral("SetVar"), QStringLiteral("MyAct.vrl4"), QStringLiteral("Second.vrl4")}));
    EXPECT_EQ(actions.readSection(QStringLiteral("MyAct.vrl4")).size(), 5);
    EXPECT_EQ(actions.readString(QStringLiteral("MyAct.vrl4"), QStringLiteral("Cap"), QString()), QStringLiteral("Новое действие"));
    EXPECT_TRUE(IniFile(programDir + QStringLiteral("Language/Russian (RU)/AdvActions/MyAct.vrl4"))
                    .readString(QStringLiteral("REGISTRATION"), QStringLiteral("Cap"), QString())
                    .startsWith(QStringLiteral("Новое")));
    // The new installation releases f_MyAct's dialog again.
    EXPECT_EQ(second.released, QStringList{QStringLiteral("f_MyAct")});
}

TEST_F(PackageTest, FolderSourcesAreWalkedWithoutFollowingLinks)
{
    const QString folder = source(QStringLiteral("pack"));
    // The definition in Deep is found, and it is installed without its sub-folder.
    writeCp1251(folder + QStringLiteral("/Deep/Act.vrl4"), QStringLiteral("[REGISTRATION]\r\nForm=f_Act\r\nCap=Act\r\n"));
    const QString outside = source(QStringLiteral("private.vrl4"));
    writeCp1251(outside, QStringLiteral("[REGISTRATION]\r\nForm=f_Secret\r\n"));
    // Links to a file and to a folder outside the package are skipped rather than followed.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/Linked.vrl4")));
    ASSERT_TRUE(QFile::link(dir.path(), folder + QStringLiteral("/Up")));
    // A name that a Windows reader would take for a path is no plain name.
    writeCp1251(folder + QStringLiteral("/..\\x.vrl4"), QStringLiteral("[REGISTRATION]\r\nForm=f_X\r\n"));
    RecordingUi ui;
    const PackageInstallResult result = install(folder, ui);
    EXPECT_EQ(result.definitions, QStringList{QStringLiteral("Act.vrl4")});
    EXPECT_EQ(result.source, folder);
    // Only an unpacked ZIP is removed, so the folder that was installed from stays.
    EXPECT_TRUE(QFileInfo::exists(folder));   // a folder source stays
    EXPECT_FALSE(QFileInfo::exists(programDir + QStringLiteral("Language/Russian (RU)/AdvActions/Linked.vrl4")));
    EXPECT_FALSE(QFileInfo::exists(programDir + QStringLiteral("Language/Russian (RU)/AdvActions/private.vrl4")));
    EXPECT_EQ(QDir(programDir + QStringLiteral("Language/Russian (RU)/AdvActions")).entryList(QDir::Files),
              QStringList{QStringLiteral("Act.vrl4")});

    // Neither a folder nor a ZIP: nothing at all.
    RecordingUi none;
    // A path that exists neither as a folder nor as a ZIP, and has no .zip name, yields NoPackage
    // with nothing shown.
    EXPECT_EQ(install(source(QStringLiteral("nothing")), none).outcome, InstallOutcome::NoPackage);
    EXPECT_TRUE(none.shown.isEmpty());
}

TEST_F(PackageTest, MissingZipBecomesAnEmptyArchiveAndCancelledExtractionInstallsNothing)
{
    // Kept as it was: the missing archive is created empty and nothing is registered.
    RecordingUi ui;
    const QString missing = source(QStringLiteral("missing.zip"));
    const PackageInstallResult result = install(missing, ui);
    // The missing archive is created as an empty ZIP, which is 22 bytes: only its
    // end-of-central-directory record.
    EXPECT_EQ(QFileInfo(missing).size(), 22);
    EXPECT_TRUE(result.definitions.isEmpty());
    EXPECT_EQ(result.report, QStringLiteral("Registrated: \r\n\r\n"));

    // No password for an encrypted file and "No" to going on: the installation ends.
    const QString locked = source(QStringLiteral("locked.zip"));
    QList<ZipFixtureEntry> entries = package();
    // entries[0] is MyAct/MyAct.vrl4. With its password set it is encrypted, and the prompt then
    // names it.
    entries[0].password = "pw";
    writeTestZip(locked, entries);
    const QStringList before = programFiles();
    RecordingUi stopping;
    // The empty password answer and the No to the following question end the installation before
    // any file is written.
    const PackageInstallResult stopped = install(locked, stopping);
    EXPECT_EQ(stopped.outcome, InstallOutcome::Cancelled);
    EXPECT_EQ(programFiles(), before);
    EXPECT_EQ(stopping.shown.value(0), QStringLiteral("password: A new password is required for \"MyAct/MyAct.vrl4\""));
}

// --- the window ---------------------------------------------------------------------------

class RegActionsTest : public PackageTest {
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        // The window reads the global program folder and language, so both point at this test's
        // folder. TearDown clears the hooks and ProgramDir again.
        ProgramDir = programDir;
        LanguageName = kLanguage;
        // Every message box is recorded as "caption: text" and answered with Ok.
        messageBoxHook = [this](const QString &caption, const QString &text, QMessageBox::StandardButtons) {
            boxes << caption + QStringLiteral(": ") + text;
            return QMessageBox::Ok;
        };
    }

    void TearDown() override
    {
        messageBoxHook = nullptr;
        modalHook = nullptr;
        ProgramDir.clear();
    }

    QStringList boxes;
};

TEST_F(RegActionsTest, ChosenArchiveIsInstalledAndTheReportShown)
{
    const QString zip = source(QStringLiteral("p.zip"));
    writeTestZip(zip, package());
    Td_RegActions window;
    QStringList released;
    int changed = 0;
    window.releaseActionDialogHook = [&](const QString &form) { released << form; };
    window.actionsChangedHook = [&] { ++changed; };
    int builder = 0;
    window.showActionBuilder = [&] { ++builder; };
    showWindow(&window);
    EXPECT_FALSE(window.QProg->isVisible());
    saveScreenshot(&window, QStringLiteral("d_regactions.png"), QStringLiteral("actions"));

    // "..." picks the archive; the field's own button a folder.
    QStringList dialogs;
    // The field's own button opens a folder dialog (fileMode Directory, 2), which is rejected.
    // "..." opens the file dialog (ExistingFile, 1), which gets the archive.
    modalHook = [&](QDialog &dialog) {
        auto &files = static_cast<QFileDialog &>(dialog);
        dialogs << dialog.objectName() + u' ' + QString::number(files.fileMode());
        if (files.fileMode() == QFileDialog::Directory) {
            files.reject();
        } else {
            files.selectFile(zip);
            dialog.accept();   // checks the name as a click on Open does
        }
    };
    // The rejected folder dialog leaves the field empty.
    QTest::mouseClick(window.KLVEditBtn1->button(), Qt::LeftButton);
    EXPECT_TRUE(window.KLVEditBtn1->getText().isEmpty());
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_EQ(window.KLVEditBtn1->getText(), zip);
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("FolderDialog 2"), QStringLiteral("OpenDialog 1")}));
    // BitBtn3 calls showActionBuilder once.
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(builder, 1);

    // BitBtn1 installs and closes the window with Accepted. The progress bar is hidden again
    // afterwards.
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.QProg->isVisible());
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral(": Прочтите меня")));
    // In the box, each "\r" of the report appears as "\n", so the report's final "\r" and the
    // notice's "\r\r" make three line breaks.
    EXPECT_TRUE(boxes[1].endsWith(QStringLiteral(": Registrated: \n\nMyAct.vrl4; \nSecond.vrl4; \n\n\n...Please to restart program")))
        << boxes[1].toStdString();
    EXPECT_EQ(window.lastResult().outcome, InstallOutcome::Installed);
    // After a ZIP installation the field shows the unpack folder, which the result names as its
    // source.
    EXPECT_EQ(window.KLVEditBtn1->getText(), window.lastResult().source);   // the unpack folder, shown as the source
    EXPECT_EQ(released, QStringList{QStringLiteral("f_MyAct")});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(installed(QStringLiteral("Resource/32/f_MyAct32.bmp")), QStringLiteral("BM-picture"));
}

TEST_F(RegActionsTest, ErrorsAndTheLicenceEndTheInstallationInABox)
{
    const QString zip = source(QStringLiteral("bad.zip"));
    writeFileAtomically(zip, "not a zip");
    Td_RegActions window;
    showWindow(&window);
    window.KLVEditBtn1->putText(zip);
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(boxes.size(), 1);
    // A file that is not a ZIP ends the installation in one box, which quotes the path and closes
    // the window.
    EXPECT_TRUE(boxes[0].endsWith(u'"' + zip + QStringLiteral("\"\nis not a valid Zip file."))) << boxes[0].toStdString();

    // The licence box is captioned "Lisence"; Cancel there installs nothing.
    const QString licensed = source(QStringLiteral("l.zip"));
    writeTestZip(licensed, package() << zipFile("lisence.txt", "Terms"));
    boxes.clear();
    messageBoxHook = [this](const QString &caption, const QString &text, QMessageBox::StandardButtons buttons) {
        boxes << caption + QStringLiteral(": ") + text;
        // Cancel is answered only where a box offers it, so the readme box gets Ok and the licence
        // box gets Cancel.
        return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
    };
    showWindow(&window);
    window.KLVEditBtn1->putText(licensed);
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(boxes.size(), 2);
    // The readme comes first, then the licence box with its "Lisence" caption.
    EXPECT_EQ(boxes.value(1), QStringLiteral("Lisence: Terms"));
    EXPECT_EQ(window.lastResult().outcome, InstallOutcome::LicenceRefused);
    EXPECT_FALSE(QFileInfo::exists(programDir + QStringLiteral("Resource/32/f_MyAct32.bmp")));

    showWindow(&window);
    // BitBtn2 closes the window with Rejected.
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

} // namespace

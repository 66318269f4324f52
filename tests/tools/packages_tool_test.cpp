// vrltool dll-module (what a script extension module offers) and install-actions (an action
// package installed without windows): their output, exit codes and refusals.
#include "platform/files.h"
#include "vrltool_fixture.h"
#include "zipwriter_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl::test;

namespace {

// Modules built for these tests are looked up in the build tree's scriptmodules folder; the
// trailing slash lets each call append a bare file name.
const QString kModules = QStringLiteral(VRL_BUILD_DIR "/scriptmodules/");

TEST(DllModuleTool, PrintsFunctionsAndCommandsOrTheStatusText)
{
    // Full.dll must list its functions first and then its commands, one per line, including a
    // command named in Cyrillic, so the output is compared as UTF-8.
    const VrltoolResult full = runVrltool({QStringLiteral("dll-module"), kModules + QStringLiteral("Full.dll")});
    EXPECT_EQ(full.exitCode, 0) << full.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(full.out), QStringLiteral("function Sum\nfunction Mul\ncommand Beep\ncommand Сигнал\n"));

    // A module without the NameProc export ends with 1, prints nothing on standard output and
    // gives exactly this message, wording included.
    const VrltoolResult missing = runVrltool({QStringLiteral("dll-module"), kModules + QStringLiteral("NoNameProc.dll")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_EQ(missing.err, "[Error]: Can't found Function NameProc:PChar\n");

    QTemporaryDir dir;
    // A file that is not a module at all fails to load, and the message names only the file, not
    // its folder.
    vrl::writeFileAtomically(dir.filePath(QStringLiteral("Text.dll")), "no module");
    const VrltoolResult text = runVrltool({QStringLiteral("dll-module"), dir.filePath(QStringLiteral("Text.dll"))});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.err, "[Error]: can't loading Text.dll\n");

    // Exit code 2 is kept for a command line without the file argument, apart from load failures,
    // which end with 1.
    EXPECT_EQ(runVrltool({QStringLiteral("dll-module")}).exitCode, 2);
}

// Each test gets a fresh temporary folder, and the program folder lives inside it; the fixture
// never creates that folder, so only the install can.
class InstallActionsTool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The command line is install-actions, then --program-dir with program(), then the extra
    // options, and always the package path last.
    VrltoolResult install(const QString &source, const QStringList &options = {})
    {
        return runVrltool(QStringList{QStringLiteral("install-actions"), QStringLiteral("--program-dir"), program()} + options
                          << source);
    }

    QString program() const { return dir.filePath(QStringLiteral("program")); }
    // Checks for a file below the program folder, given by its path relative to it.
    bool installed(const QString &relative) const { return QFileInfo::exists(program() + u'/' + relative); }

    QTemporaryDir dir;
};

TEST_F(InstallActionsTool, InstallsPrintsTheReadmeAndTheReport)
{
    const QString zip = dir.filePath(QStringLiteral("p.zip"));
    // A readme, a definition inside a subfolder and its 32-pixel picture; the checks below expect
    // the subfolder to be flattened on install.
    writeTestZip(zip, {zipFile("readme.txt", "Read me\r\nplease"), zipFile("Act/Act.vrl4", "[REGISTRATION]\r\nForm=f_Act\r\n"),
                       zipFile("Act/f_Act32.bmp", "BM")});
    const VrltoolResult r = install(zip, {QStringLiteral("--language"), QStringLiteral("English")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The readme's CRLF lines are printed with LF, then the report lists the registered
    // definitions and ends with the restart note.
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("Read me\nplease\nRegistrated: \n\nAct.vrl4; \n\n\n...Please to restart program\n"));
    EXPECT_TRUE(installed(QStringLiteral("Language/English/AdvActions/Act.vrl4")));
    EXPECT_TRUE(installed(QStringLiteral("Resource/32/f_Act32.bmp")));
    // Actions.ini of the chosen language gets a section named after the definition, with its Form
    // key written in lower case.
    EXPECT_TRUE(vrl::readFileBytes(program() + QStringLiteral("/Language/English/Actions.ini")).contains("[Act.vrl4]\r\nform=f_Act"));
}

TEST_F(InstallActionsTool, LicenceRefusalsAndBadPackages)
{
    const QString licensed = dir.filePath(QStringLiteral("l.zip"));
    // The licence file has the spelling "lisence.txt"; without --accept-licence the install must
    // end with 3 and install nothing.
    writeTestZip(licensed, {zipFile("lisence.txt", "Terms"), zipFile("Act.vrl4", "[REGISTRATION]\r\nForm=f_Act\r\n")});
    const VrltoolResult refused = install(licensed);
    EXPECT_EQ(refused.exitCode, 3);
    // With no --language given, the install goes into the "Russian (RU)" folder, as this and the
    // following checks expect.
    EXPECT_FALSE(installed(QStringLiteral("Language/Russian (RU)/AdvActions/Act.vrl4")));
    const VrltoolResult accepted = install(licensed, {QStringLiteral("--accept-licence")});
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();
    EXPECT_TRUE(installed(QStringLiteral("Language/Russian (RU)/AdvActions/Act.vrl4")));

    const QString slip = dir.filePath(QStringLiteral("slip.zip"));
    // An entry that climbs out of the package with "../" makes the install end with 1 and name
    // that entry on standard error.
    writeTestZip(slip, {zipFile("../Evil.vrl4", "x")});
    const VrltoolResult refusedArchive = install(slip);
    EXPECT_EQ(refusedArchive.exitCode, 1);
    EXPECT_TRUE(refusedArchive.err.contains("../Evil.vrl4")) << refusedArchive.err.toStdString();

    // A package that does not exist ends with 1; a command line without --program-dir, or with an
    // unknown option, ends with 2.
    EXPECT_EQ(install(dir.filePath(QStringLiteral("none"))).exitCode, 1);
    EXPECT_EQ(runVrltool({QStringLiteral("install-actions"), licensed}).exitCode, 2);
    EXPECT_EQ(runVrltool({QStringLiteral("install-actions"), QStringLiteral("--program-dir"), program(), QStringLiteral("--bad"), licensed}).exitCode, 2);
}

// A package folder whose readme.txt and definition are links to files outside it: the links
// are skipped like every other link below the package, so nothing of the outside is shown or
// installed.
TEST_F(InstallActionsTool, LinksInThePackageAreSkipped)
{
    const QString outside = dir.filePath(QStringLiteral("outside"));
    put(outside + QStringLiteral("/secret.txt"), "secret of the machine");
    put(outside + QStringLiteral("/Other.vrl4"), "[REGISTRATION]\r\nForm=f_Other\r\n");
    const QString package = dir.filePath(QStringLiteral("package"));
    put(package + QStringLiteral("/Act.vrl4"), "[REGISTRATION]\r\nForm=f_Act\r\n");
    // readme.txt and Other.vrl4 are links to files outside the package; only Act.vrl4 is a plain
    // file, so it alone is reported and no readme text is printed.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.txt"), package + QStringLiteral("/readme.txt")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/Other.vrl4"), package + QStringLiteral("/Other.vrl4")));
    const VrltoolResult r = install(package);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("secret")) << r.out.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("Registrated: \n\nAct.vrl4; \n\n\n...Please to restart program\n"));
    EXPECT_FALSE(installed(QStringLiteral("Language/Russian (RU)/AdvActions/Other.vrl4")));
}

// A language is one folder of the program's folder Language: a name that climbs out or is a
// path installs nothing anywhere.
TEST_F(InstallActionsTool, LanguageIsAPlainFolderName)
{
    const QString zip = dir.filePath(QStringLiteral("p.zip"));
    writeTestZip(zip, {zipFile("Act.vrl4", "[REGISTRATION]\r\nForm=f_Act\r\n"), zipFile("f_Act.html", "help")});
    // Five values that are not one plain folder name: one climbing up, an absolute path, "..", a
    // nested path and the empty string.
    for (const QString &language : {QStringLiteral("../x"), dir.filePath(QStringLiteral("abs")), QStringLiteral(".."),
                                    QStringLiteral("a/b"), QString()}) {
        SCOPED_TRACE(language.toStdString());
        const VrltoolResult r = install(zip, {QStringLiteral("--language"), language});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(("\"" + language + "\" is no language name").toUtf8())) << r.err.toStdString();
        // After each refusal the temporary folder still holds only the zip, so not even the
        // program folder was created.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"p.zip"}));
    }
}

} // namespace

// vrltool pack writes a packed project only when the folder can be packed whole: otherwise it
// ends with 1, names what is missing, unreadable or too long on standard error and leaves OUT
// byte for byte as it was.
#include "vrltool_fixture.h"
#include "waits.h"
#include "../projectfiles/unreadable_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A whole project: the form list, a .vnf and a .vnb for each of its two forms, one resource and
// the editor settings under Temp.
void makeWholeProject(const QString &root)
{
    put(root + "/Project.vlnpr", "MainForm\r\nAbout\r\n");
    for (const char *file : {"MainForm.vnf", "MainForm.vnb", "About.vnf", "About.vnb"})
        put(root + "/" + file, "[main]\r\n");
    put(root + "/Res/pic.png", "png");
    put(root + "/Temp/Project.cfg", "[Editor]\r\n");
}

// vrltool pack, honouring read rights also when the test runs as root.
VrltoolResult pack(const QString &folder, const QString &out)
{
    // The command comes back as a list whose first element is the program to start and the rest
    // its arguments, so it may be wrapped around vrltool.
    const QStringList command =
        vrl::test::honouringReadPermissions({QStringLiteral(VRLTOOL_PATH), QStringLiteral("pack"), folder, out});
    QProcess process;
    process.start(command.front(), command.mid(1));
    // On a timeout the test fails, kills vrltool and waits again, so the exit code and output are
    // read from a finished process.
    if (!process.waitForFinished(vrl::test::kProgramDeadlineMs)) {
        ADD_FAILURE() << "vrltool pack did not end within " << vrl::test::kProgramDeadlineMs << " ms";
        process.kill();
        process.waitForFinished();
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

TEST(VrltoolPackRefusal, AProjectThatIsNotWholeLeavesOutAsItWas)
{
    // As root, taking away read rights only counts when setpriv is there to run vrltool without
    // root's rights, so the whole test is skipped otherwise.
    if (::geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "root without setpriv reads every file";
    // Each case spoils one fresh whole project in one way and gives the text the error must
    // contain.
    const struct {
        const char *what;
        std::function<void(const QString &p)> spoil;
        const char *named;
    } cases[] = {
        {"a form without its build copy", [](const QString &p) { QFile::remove(p + "/About.vnb"); },
         "\n    About: нет файла About.vnb"},
        {"a resource that cannot be read",
         [](const QString &p) { QFile::setPermissions(p + "/Res/pic.png", QFile::WriteOwner); }, "\n    Res/pic.png: "},
        {"a resource path longer than the name field",
         [](const QString &p) { put(p + "/Res/" + QString(126, u'd') + "/" + QString(126, u'n') + ".png", "x"); },
         "(257 знаков)"},
    };
    // In the third case the path below Res is 126 + 1 + 126 + 4 = 257 characters, the number the
    // error must report.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        // The packed file lies beside the project folder, not in it, so it is never taken as part
        // of the project.
        const QString p = tmp.path() + "/p", out = tmp.path() + "/Project.vln";
        makeWholeProject(p);
        // An older packed file is put in place first so the test can check it keeps every byte.
        put(out, "an older packed project");
        c.spoil(p);
        const VrltoolResult r = pack(p, out);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_TRUE(r.err.startsWith("vrltool pack: Проект в папке \"" + p.toUtf8() + "\" нельзя упаковать целиком:"))
            << r.err.constData();
        EXPECT_TRUE(r.err.contains(c.named)) << r.err.constData();
        EXPECT_EQ(bytesOf(out), QByteArray("an older packed project"));
        // Only Project.vln is in the temporary folder's top level, hidden files included: nothing
        // half-written is left beside it.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Project.vln"});
        // Read rights are given back in every case so that QTemporaryDir can remove the folder.
        vrl::test::makeReadable(p + "/Res/pic.png");
    }
    // Whole, the same folder packs over the old file.
    QTemporaryDir tmp;
    makeWholeProject(tmp.path() + "/p");
    put(tmp.path() + "/Project.vln", "an older packed project");
    const VrltoolResult r = pack(tmp.path() + "/p", tmp.path() + "/Project.vln");
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    // The file starts with the four-byte value 7, matching the seven files makeWholeProject
    // writes, then the name length 13 and the 13 characters of Project.vlnpr: 4 + 1 + 13 = 18
    // bytes.
    EXPECT_TRUE(bytesOf(tmp.path() + "/Project.vln").startsWith(QByteArray("\x07\0\0\0\x0dProject.vlnpr", 18)));
}

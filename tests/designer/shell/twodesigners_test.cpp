// Designers started from one program folder at the same time: the working folder belongs to the
// one that holds it. The other designer runs in a process of its own: this test program run
// again for the same test, which then starts the designer on the given program folder.
#include "common/runstate.h"
#include "designer/designerstate.h"
#include "designer/messages.h"
#include "designer/shell/mainwindow.h"
#include "designer/shell/startup.h"
#include "designer_fixture.h"
#include "platform/files.h"
#include "platform/heldlock.h"
#include "platform/paths.h"
#include "projectfiles/packedproject.h"
#include "startup_fixture.h"
#include "text/strings.h"
#include "waits.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

using namespace vrl;
using namespace vrl::test;

namespace {

// Set in the environment of the other designer's process.
const char kOtherProgramDir[] = "VRL_TEST_OTHER_DESIGNER_OF";
const char kOtherArgument[] = "VRL_TEST_OTHER_DESIGNER_ARGUMENT";
const char kOtherEnd[] = "VRL_TEST_OTHER_DESIGNER_END";   // "orderly" or "killed"
const char kOtherReport[] = "VRL_TEST_OTHER_DESIGNER_REPORT";

bool isOtherDesigner()
{
    return qEnvironmentVariableIsSet(kOtherProgramDir);
}

const QStringList kForms{QStringLiteral("MainForm"), QStringLiteral("About"), QStringLiteral("Gallery")};

// Another designer of the program folder, in its own process.
struct OtherDesigner {
    QProcess process;
    QString report;
    ~OtherDesigner()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kProgramDeadlineMs);
        }
    }
    // What it wrote once started: its working folder, its forms (comma-separated), and the
    // messages it showed.
    QStringList started()
    {
        if (!waitUntil([this] { return QFileInfo::exists(report) || process.state() == QProcess::NotRunning; },
                       "the other designer to start"))
            return {};
        QFile f(report);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n') : QStringList();
    }
    std::string output() { return QString::fromLocal8Bit(process.readAll()).toStdString(); }
};

class TwoDesigners : public ProgramFolderTest {
protected:
    // The user's show.vln: three forms and two pictures.
    QString writeShow()
    {
        writeLines(QStringLiteral("made/Project.vlnpr"), kForms);
        for (const QString &form : kForms) {
            writeLines(QStringLiteral("made/%1.vnf").arg(form),
                       {QStringLiteral("[main]"), QStringLiteral("w=\"400\""), QStringLiteral("h=\"300\"")});
            writeLines(QStringLiteral("made/%1.vnb").arg(form), {QStringLiteral("[main]")});
        }
        for (const auto &[name, colour] : {std::pair{"slide1.png", Qt::red}, std::pair{"slide2.png", Qt::blue}}) {
            QImage picture(32, 24, QImage::Format_RGB32);
            picture.fill(colour);
            QDir().mkpath(path(QStringLiteral("made/Res")));
            EXPECT_TRUE(picture.save(path(QStringLiteral("made/Res/") + QLatin1String(name))));
        }
        const QString show = path(QStringLiteral("show.vln"));
        writeFileAtomically(show, packProjectFolder(path(QStringLiteral("made"))).SaveToStream().value());
        return show;
    }

    // Starts the designer of this program folder in another process, which ends in order at
    // once or runs until it is killed.
    std::unique_ptr<OtherDesigner> startOther(const char *end, const QString &argument = {})
    {
        auto other = std::make_unique<OtherDesigner>();
        other->report = path(QStringLiteral("other-%1.txt").arg(++m_others));
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kOtherProgramDir), dir.path());
        env.insert(QLatin1String(kOtherArgument), argument);
        env.insert(QLatin1String(kOtherEnd), QLatin1String(end));
        env.insert(QLatin1String(kOtherReport), other->report);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        other->process.setProcessEnvironment(env);
        other->process.setProcessChannelMode(QProcess::MergedChannels);
        other->process.start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()),
                                                                        QLatin1String(test->name()))});
        EXPECT_TRUE(other->process.waitForStarted(kProgramDeadlineMs));
        return other;
    }

    // Another designer started and ended in order; what it wrote once started.
    QStringList runOther()
    {
        const std::unique_ptr<OtherDesigner> other = startOther("orderly");
        EXPECT_TRUE(other->process.waitForFinished(kProgramDeadlineMs)) << "the other designer to end";
        EXPECT_EQ(other->process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(other->process.exitCode(), 0) << other->output();
        return other->started();
    }

    // The body of the test in the other designer's process.
    void runAsOtherDesigner()
    {
        const QString argument = qEnvironmentVariable(kOtherArgument);
        const QString programFile = joinPath(qEnvironmentVariable(kOtherProgramDir), QStringLiteral("Vorlane VRL"));
        ASSERT_EQ(runStartup(programFile, argument.isEmpty() ? QStringList() : QStringList{argument}),
                  StartupResult::Running);
        QApplication::processEvents();
        writeFileAtomically(qEnvironmentVariable(kOtherReport),
                            (QStringList{ProjectDir, Form1->FormNames().join(u',')} + messages).join(u'\n').toUtf8());
        if (qEnvironmentVariable(kOtherEnd) == QLatin1String("orderly")) {
            answer = QMessageBox::No;
            EXPECT_TRUE(Form1->close());
            return;
        }
        // Until it is killed; never longer than a program of a test may run.
        runEventsFor(kProgramDeadlineMs);
    }

    QString noteOfASecondDesigner(const QString &own) const
    {
        return QStringLiteral("Рабочая папка \"%1\": ее занимает другая запущенная копия Vorlane VRL. Ее файлы остаются "
                              "как есть. Эта копия программы работает в своей рабочей папке \"%2\".")
            .arg(QDir::toNativeSeparators(path(QStringLiteral("Project"))), QDir::toNativeSeparators(path(own)));
    }

private:
    int m_others = 0;
};

QStringList entryNames(const QString &packedFile)
{
    QStringList names;
    const TStreamDirector packed = readPackedProjectFile(packedFile);
    for (const TStreamItem &item : packed.Items())
        names << item.Name;
    return names;
}

// The case: while one designer works on a project in the working folder, others start
// and end in order; its folder stays as it was, and its Ctrl+S packs the whole project.
TEST_F(TwoDesigners, OthersEndingInOrderLeaveTheHeldWorkingFolderWhole)
{
    if (isOtherDesigner())
        return runAsOtherDesigner();
    addRuntimeModule();
    writeQuietConfig();
    const QString show = writeShow();
    ASSERT_TRUE(start({show}));
    ASSERT_EQ(ProjectDir, path(QStringLiteral("Project/")));
    ASSERT_EQ(Form1->FormNames(), kForms);
    const QMap<QString, QByteArray> before = folderContent(path(QStringLiteral("Project")));
    ASSERT_TRUE(before.contains(QStringLiteral("Res/slide2.png")));
    ASSERT_TRUE(before.contains(QStringLiteral("Gallery.vnf")));

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const QStringList other = runOther();
        EXPECT_EQ(other.value(0), path(QStringLiteral("Project-2/")));
        EXPECT_EQ(other.mid(2), QStringList{noteOfASecondDesigner(QStringLiteral("Project-2"))});
        EXPECT_EQ(folderContent(path(QStringLiteral("Project"))), before);
        // The marker is the one of the run that holds Project: only its end removes it.
        EXPECT_TRUE(exists(QStringLiteral("Close.sys")));
        EXPECT_FALSE(exists(QStringLiteral("Close-2.sys")));
    }

    // Ctrl+S packs the whole project over the user's file, and says so.
    fileAnswers[QStringLiteral("Save")] = show;
    QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_S));
    const QStringList names = entryNames(show);
    for (const char *name : {"Project.vlnpr", "MainForm.vnf", "About.vnf", "Gallery.vnf", "$R\\slide1.png", "$R\\slide2.png"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name << " in " << names.join(u' ').toStdString();
    EXPECT_EQ(Form1->StatusPanel0->text(),
              QStringLiteral("Проект сохранен в файл \"%1\".").arg(QDir::toNativeSeparators(show)));
}

// A designer started while another holds Project works in a folder of its own and says so;
// killed, the holder leaves Project to the next start, which reopens its project.
TEST_F(TwoDesigners, ASecondDesignerWorksInAFolderOfItsOwnAndAKilledHolderLeavesItsProjectToReopen)
{
    if (isOtherDesigner())
        return runAsOtherDesigner();
    addRuntimeModule();
    writeQuietConfig();
    const QString show = writeShow();
    const std::unique_ptr<OtherDesigner> holder = startOther("killed", show);
    const QStringList started = holder->started();
    ASSERT_EQ(started.value(0), path(QStringLiteral("Project/"))) << holder->output();
    ASSERT_EQ(started.value(1), kForms.join(u','));
    const QMap<QString, QByteArray> held = folderContent(path(QStringLiteral("Project")));

    // The same packed project opened by the second: unpacked into its own folder.
    ASSERT_TRUE(start({show}));
    // Said first, before the packed project is opened.
    EXPECT_EQ(messages.value(0), noteOfASecondDesigner(QStringLiteral("Project-2")));
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Vorlane VRL"), messages.value(0), QMessageBox::Ok, Form1);
        showWindow(&box);
        EXPECT_TRUE(QFile::exists(saveAreaScreenshot(&box, QStringLiteral("shell"), QStringLiteral("second-designer.png"))));
    }
    EXPECT_EQ(ProjectDir, path(QStringLiteral("Project-2/")));
    EXPECT_EQ(Form1->FormNames(), kForms);
    EXPECT_TRUE(exists(QStringLiteral("Project-2/Res/slide1.png")));
    EXPECT_EQ(folderContent(path(QStringLiteral("Project"))), held);
    EXPECT_TRUE(exists(QStringLiteral("Close-2.sys")));
    // Its work goes into its own folder.
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Mine"));
    Form1->findChild<QAction *>(QStringLiteral("N67"))->trigger();
    EXPECT_EQ(fileDialogs, QStringList{QStringLiteral("Save")});
    EXPECT_TRUE(read(QStringLiteral("Project-2/MainForm.vnf")).contains("Name=\"Mine\""));
    EXPECT_EQ(folderContent(path(QStringLiteral("Project"))), held);
    ASSERT_TRUE(closeWith(QMessageBox::No));
    EXPECT_FALSE(exists(QStringLiteral("Close-2.sys")));
    EXPECT_TRUE(exists(QStringLiteral("Close.sys")));
    EXPECT_EQ(folderContent(path(QStringLiteral("Project"))), held);

    holder->process.kill();
    ASSERT_TRUE(holder->process.waitForFinished(kProgramDeadlineMs)) << "the killed designer to end";
    messages.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(ProjectDir, path(QStringLiteral("Project/")));
    EXPECT_EQ(Form1->FormNames(), kForms);
    for (const char *picture : {"Res/slide1.png", "Res/slide2.png"})
        EXPECT_EQ(read(QStringLiteral("Project/") + QLatin1String(picture)), held.value(QLatin1String(picture))) << picture;
}

// A folder of its own keeps the crash protocol of Project: after a run that broke off its
// project comes back, after an orderly end the next start in it begins empty.
TEST_F(TwoDesigners, AFolderOfItsOwnComesBackAfterARunThatBrokeOffAndIsEmptiedAfterAnOrderlyEnd)
{
    if (isOtherDesigner())
        return;
    addRuntimeModule();
    writeQuietConfig();
    const QString show = writeShow();
    // Another running designer holds Project all along.
    const HeldLock another(path(QStringLiteral("Project.vrllock")));
    ASSERT_TRUE(another.held());
    ASSERT_TRUE(start({show}));
    ASSERT_EQ(ProjectDir, path(QStringLiteral("Project-2/")));

    // The run breaks off: its windows go as its process would, without an orderly end.
    shutdownForms();
    ASSERT_TRUE(exists(QStringLiteral("Close-2.sys")));
    ASSERT_TRUE(start());
    EXPECT_EQ(ProjectDir, path(QStringLiteral("Project-2/")));
    EXPECT_EQ(Form1->FormNames(), kForms);
    EXPECT_TRUE(exists(QStringLiteral("Project-2/Res/slide2.png")));

    ASSERT_TRUE(closeWith(QMessageBox::No));
    EXPECT_FALSE(exists(QStringLiteral("Close-2.sys")));
    ASSERT_TRUE(start());
    EXPECT_EQ(ProjectDir, path(QStringLiteral("Project-2/")));
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
    EXPECT_FALSE(exists(QStringLiteral("Project-2/Res/slide2.png")));
    EXPECT_FALSE(exists(QStringLiteral("Project-2/Gallery.vnf")));
    EXPECT_FALSE(exists(QStringLiteral("Close.sys"))) << "the marker of Project is its holder's";
}

// Without a working folder of its own to hold, a start stops, says why and touches none.
TEST_F(TwoDesigners, WithNoWorkingFolderToHoldTheStartStopsAndTouchesNothing)
{
    if (isOtherDesigner())
        return;
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("Project/MainForm.vnf"), {QStringLiteral("[main]")});
    writeLines(QStringLiteral("Project/Res/pic.bmp"), {QStringLiteral("x")});
    std::vector<std::unique_ptr<HeldLock>> others;
    for (int n = 1; n <= 99; ++n) {
        others.push_back(std::make_unique<HeldLock>(
            path(n == 1 ? QStringLiteral("Project.vrllock") : QStringLiteral("Project-%1.vrllock").arg(n))));
        ASSERT_TRUE(others.back()->held());
    }
    const QMap<QString, QByteArray> before = folderContent(path(QStringLiteral("Project")));
    EXPECT_FALSE(start());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("а программа будет закрыта."))) << messages[0].toStdString();
    EXPECT_EQ(folderContent(path(QStringLiteral("Project"))), before);
    EXPECT_FALSE(exists(QStringLiteral("Close.sys")));
    EXPECT_FALSE(exists(QStringLiteral("Project-2")));
}

} // namespace

// "Перенос проекта": the moved project names its own files, on the surface, in every form's
// stores and in what its build carries.
#include "common/runstate.h"
#include "designer/designerstate.h"
#include "designer/project/newproject.h"
#include "designer/shell/application.h"
#include "designer/shell/mainwindow.h"
#include "designer_fixture.h"
#include "payloadrecords.h"
#include "platform/files.h"
#include "startup_fixture.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

class ProjectTransferTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        // The working project after a crash, reopened at the start: MainForm, and a form Second
        // whose files hold full paths into the folder (as saves written elsewhere left them).
        QDir().mkpath(path(QStringLiteral("Project/Res")));
        for (const char *picture : {"slide1.png", "two.png"}) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(QColor(30, 120, 200));
            ASSERT_TRUE(image.save(path(QStringLiteral("Project/Res/") + QLatin1String(picture))));
        }
        writeFileAtomically(path(QStringLiteral("Project/Res/move.wav")), "RIFF");
        writeLines(QStringLiteral("Project/Project.vlnpr"), {QStringLiteral("MainForm"), QStringLiteral("Second")});
        writeLines(QStringLiteral("Project/MainForm.vnf"), {QStringLiteral("[main]")});
        const QStringList second{QStringLiteral("[main]"),
                                 QStringLiteral("obj_count=\"1\""),
                                 QStringLiteral("[obj_1]"),
                                 QStringLiteral("Name=\"Image_2\""),
                                 QStringLiteral("Left=\"0\""),
                                 QStringLiteral("Top=\"0\""),
                                 QStringLiteral("Width=\"40\""),
                                 QStringLiteral("Height=\"30\""),
                                 QStringLiteral("type=\"pic\""),
                                 QStringLiteral("ResFile=\"%1\"").arg(path(QStringLiteral("Project/Res/two.png"))),
                                 QStringLiteral("mdown=\"%1\"").arg(path(QStringLiteral("Project/Res/move.wav")))};
        writeLines(QStringLiteral("Project/Second.vnf"), second);
        writeLines(QStringLiteral("Project/Second.vnb"), second);
        writeLines(QStringLiteral("Close.sys"), {});
        ASSERT_TRUE(start());
        ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
        ASSERT_EQ(Form1->FormNames(), (QStringList{QStringLiteral("MainForm"), QStringLiteral("Second")}));
    }
    void TearDown() override
    {
        RecentProjects.clear();
        ProgramFolderTest::TearDown();
    }
    void save() { Form1->findChild<QAction *>(QStringLiteral("N67"))->trigger(); }

    QStringList errors;
};

TEST_F(ProjectTransferTest, TheMovedProjectNamesItsOwnFilesAndItsBuildCarriesThem)
{
    const QString old = ProjectDir;
    ASSERT_EQ(old, path(QStringLiteral("Project/")));
    // As the reader gives them: the picture's full path in Res, a sound held as a full path.
    QWidget *image = Form1->CreateDesignObject(QStringLiteral("TVLNImage"), QStringLiteral("Image_1"));
    image->setProperty("ResFile", old + QStringLiteral("Res/slide1.png"));
    image->setProperty("MusicMove", old + QStringLiteral("Res/move.wav"));
    save();

    ReplaceProject->sDirectoryEdit1->setText(path(QStringLiteral("moved")));
    ReplaceProject->BitBtn1Click();
    ASSERT_EQ(ProjectDir, path(QStringLiteral("moved/")));
    EXPECT_EQ(image->property("ResFile").toString(), path(QStringLiteral("moved/Res/slide1.png")));
    save();

    // Every form of the moved project, both its copies: relative paths, none into the old folder.
    const struct {
        const char *file;
        QStringList lines;
    } forms[] = {
        {"moved/MainForm.vnf", {QStringLiteral("ResFile=\"slide1.png\""), QStringLiteral("mmove=\"move.wav\"")}},
        {"moved/MainForm.vnb", {QStringLiteral("ResFile=\"slide1.png\""), QStringLiteral("mmove=\"move.wav\"")}},
        {"moved/Second.vnf", {QStringLiteral("ResFile=\"two.png\""), QStringLiteral("mdown=\"move.wav\"")}},
        {"moved/Second.vnb", {QStringLiteral("ResFile=\"two.png\""), QStringLiteral("mdown=\"move.wav\"")}},
    };
    for (const auto &form : forms) {
        SCOPED_TRACE(form.file);
        const QString text = QString::fromLatin1(read(QLatin1String(form.file)));
        for (const QString &line : form.lines)
            EXPECT_TRUE(text.contains(line)) << text.toStdString();
        EXPECT_FALSE(text.contains(old)) << text.toStdString();
    }
    // The old folder is left as it was.
    EXPECT_TRUE(read(QStringLiteral("Project/Second.vnf")).contains(path(QStringLiteral("Project/Res/two.png")).toUtf8()));

    // Its build carries the pictures and the forms that name them, and warns of nothing missing.
    fileAnswers[QStringLiteral("SaveExe")] = path(QStringLiteral("Moved.exe"));
    SessionLog.clear();
    Form1->findChild<QAction *>(QStringLiteral("Exe2"))->trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    const QByteArray menu = read(QStringLiteral("moved/Menu.exe"));
    const QStringList resources = recordLines(menu, "$RESLIST");
    for (const char *picture : {"slide1.png", "two.png"})
        EXPECT_TRUE(resources.contains(QLatin1String(picture))) << resources.join(u',').toStdString();
    EXPECT_TRUE(recordLines(menu, "MAINFORM.VNB").contains(QStringLiteral("ResFile=\"slide1.png\"")))
        << recordLines(menu, "MAINFORM.VNB").join(u'\n').toStdString();
    for (const QString &line : std::as_const(SessionLog))
        EXPECT_FALSE(line.contains(QStringLiteral("is missing from Res"))) << line.toStdString();
}

} // namespace

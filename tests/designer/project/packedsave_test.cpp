// A packed save stands for the whole project: when a form of the list has lost its files or a
// file of the project cannot be read, every way of saving a packed file (Save As, Ctrl+S in the
// working folder, the exit question's "Да", the template) says which and leaves the old packed
// file byte for byte as it was, and nothing speaks of success.
#include "designer/designerstate.h"
#include "designer/guarded.h"
#include "designer/project/newproject.h"
#include "designer/shell/mainwindow.h"
#include "designer_fixture.h"
#include "platform/files.h"
#include "projectfiles/streamdirector.h"
#include "startup_fixture.h"
#include "../../projectfiles/unreadable_fixture.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace vrl;
using namespace vrl::test;

namespace {

class PackedSaveTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
    }
    void TearDown() override
    {
        RecentProjects.clear();
        ProgramFolderTest::TearDown();
    }
    QAction *action(const char *name) const
    {
        auto *a = Form1->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // A second form "About" with a button, then MainForm on the surface again.
    void addAboutForm()
    {
        Form1->Edit1->setText(QStringLiteral("About"));
        Form1->findChild<QToolButton *>(QStringLiteral("SpeedButton33"))->click();
        Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("InAbout"));
        Form1->SwitchToForm(0);
        ASSERT_EQ(Form1->FormNames(), (QStringList{QStringLiteral("MainForm"), QStringLiteral("About")}));
        ASSERT_TRUE(exists(QStringLiteral("Project/About.vnb")));
    }
    // The message that refused the save, "" when none did.
    QString refusal() const
    {
        for (const QString &m : messages)
            if (m.contains(QStringLiteral("нельзя упаковать целиком")))
                return m;
        return {};
    }

    QStringList errors;
};

const QByteArray kOldPacked("an older packed project, to be kept byte for byte");

} // namespace

TEST_F(PackedSaveTest, AFormWithoutItsFilesRefusesEveryPackedSaveAndTheOldFileStays)
{
    addAboutForm();
    // old is the packed file that every attempt targets; fileAnswers hands it to the save dialog,
    // so the Save As round and the working-folder round both write to this path.
    const QString old = path(QStringLiteral("Slides.vln"));
    // Each way runs in turn on the same setup. EXPECT_TRUE(way.save()) requires the designer to
    // stay open. For the exit question that means closeWith(QMessageBox::Yes) must return false.
    const struct {
        const char *how;
        std::function<bool()> save;   // false when the designer stayed open for it
    } ways[] = {
        {"Save as", [&] { action("N7")->trigger(); return true; }},
        {"Ctrl+S in the working folder", [&] { QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_S)); return true; }},
        {"the exit question's Да", [&] { return !closeWith(QMessageBox::Yes); }},
    };
    // The build copy is read once, before the first removal, so each round can put it back at its
    // end and the save after the loop finds the form whole again.
    const QByteArray aboutBuild = read(QStringLiteral("Project/About.vnb"));
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        // Each round rewrites the packed file and removes About.vnb again, because the round
        // before restored that file.
        writeFileAtomically(old, kOldPacked);
        ASSERT_TRUE(QFile::remove(path(QStringLiteral("Project/About.vnb"))));
        messages.clear();
        fileAnswers[QStringLiteral("Save")] = old;
        // Clearing status panel 0 means the status check below sees only what this round wrote,
        // not a previous round's text.
        Form1->ShowStatus(0, QString());
        EXPECT_TRUE(way.save());
        EXPECT_EQ(read(QStringLiteral("Slides.vln")), kOldPacked);
        EXPECT_FALSE(SaveAsConfirmed);
        const QString said = refusal();
        // The refusal opens with the sentence that names the file and says it is unchanged, then
        // lists each form that lacks a file, as "About: нет файла About.vnb".
        EXPECT_TRUE(said.startsWith(QStringLiteral("Проект не сохранен в файл \"%1\"; этот файл не изменен.").arg(old)))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("About: нет файла About.vnb"))) << said.toStdString();
        EXPECT_EQ(Form1->StatusPanel0->text(),
                  QStringLiteral("Проект не сохранен в файл \"%1\": его нельзя упаковать целиком.").arg(old));
        // A refused save must not put the untouched file on the recent list.
        EXPECT_FALSE(RecentProjects.contains(old));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_TRUE(Form1->isVisible());
        writeFileAtomically(path(QStringLiteral("Project/About.vnb")), aboutBuild);
    }
    // The form's files back, the same save writes the whole project, and the refusal's word goes.
    action("N7")->trigger();
    EXPECT_TRUE(SaveAsConfirmed);
    EXPECT_FALSE(Form1->StatusPanel0->text().contains(QStringLiteral("не сохранен"))) << Form1->StatusPanel0->text().toStdString();
    // The packed file is read back through TStreamDirector. Finding About.vnb among its entry
    // names shows that the second form went into the pack.
    TStreamDirector packed;
    packed.LoadFromStream(readFileBytes(old));
    QStringList names;
    for (const TStreamItem &item : packed.Items())
        names << item.Name;
    EXPECT_TRUE(names.contains(QStringLiteral("About.vnb"))) << names.join(u'|').toStdString();
}

TEST_F(PackedSaveTest, AResourceThatCannotBeReadIsNamedAndNothingIsWritten)
{
    // A resource under Project/Res that the packed save has to read. The block below makes it
    // unreadable only for the length of one Save As.
    writeLines(QStringLiteral("Project/Res/pic.png"), {QStringLiteral("png")});
    const QString old = path(QStringLiteral("Slides.vln"));
    writeFileAtomically(old, kOldPacked);
    fileAnswers[QStringLiteral("Save")] = old;
    {
        const ReadPermissionsHonoured honoured;
        // If the file cannot be made unreadable, its mode is restored and the test is skipped,
        // since its case cannot be built on such a system.
        if (!makeUnreadable(path(QStringLiteral("Project/Res/pic.png")))) {
            makeReadable(path(QStringLiteral("Project/Res/pic.png")));
            GTEST_SKIP() << "files of mode 000 can be read here";
        }
        action("N7")->trigger();
        // Read permission comes back inside the block, right after the save, so the project folder
        // can be cleaned up afterwards.
        makeReadable(path(QStringLiteral("Project/Res/pic.png")));
    }
    EXPECT_EQ(read(QStringLiteral("Slides.vln")), kOldPacked);
    EXPECT_FALSE(SaveAsConfirmed);
    // The refusal names the unreadable resource on its own indented line, by its path relative to
    // the project, followed by the reason.
    EXPECT_TRUE(refusal().contains(QStringLiteral("\n    Res/pic.png: "))) << refusal().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(PackedSaveTest, ATemplateOfAProjectThatIsNotWholeIsNotOffered)
{
    addAboutForm();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Project/About.vnb"))));
    // A snapshot of Demos taken before the template command. It is compared afterwards to show
    // that no template file was added or changed.
    const QMap<QString, QByteArray> demos = folderContent(path(QStringLiteral("Demos")));
    action("NS")->trigger();
    EXPECT_FALSE(modalWindows.contains(QStringLiteral("NewTemp"))) << modalWindows.join(u'|').toStdString();
    const QString said = refusal();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Шаблон не сохранен.\n\n"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("About: нет файла About.vnb"))) << said.toStdString();
    // Project.$$$ is the file that a template is packed into before its dialog opens, as the
    // SaveAsTemplate test shows. No such file may be left behind here.
    EXPECT_FALSE(exists(QStringLiteral("Project/Project.$$$")));
    EXPECT_EQ(folderContent(path(QStringLiteral("Demos"))), demos);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

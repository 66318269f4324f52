// New project, the template gallery, new templates and the project transfer.
#include "builder/buildglobals.h"
#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/messages.h"
#include "designer/project/loadproject.h"
#include "designer/project/newproject.h"
#include "designer/shell/application.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designglobals.h"
#include "designer_fixture.h"
#include "fulldisk_fixture.h"
#include "modals.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "projectfiles/inibox.h"
#include "projectfiles/packedproject.h"
#include "startup_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

using namespace vrl;
using namespace vrl::test;

namespace {

// Points at the test data folder beside the build's test data directory. The trailing slash lets
// file names be appended directly, as SetUp does with "Temples/" plus each file name.
const QString kDataDir = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/");

// The fixture builds on ProgramFolderTest and starts the program with a seeded Temples folder. It
// collects every message passed to ApplicationExceptionHandler in errors, so a test can end by
// asserting that nothing went wrong behind the dialogs' backs.
class NewProjectTest : public ProgramFolderTest {
protected:
    // The order matters: the base SetUp runs first, then the runtime module, the quiet config and
    // the Temples files are put in place, and only then is start() called. The handler is
    // installed after start(), so anything reported while starting does not reach errors.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        // Def.vlnpr, Project.cfg and Project.ico are copied from the data folder. The new-project
        // test compares the new project's Temp/Project.cfg and Temp/Project.ico byte for byte with
        // these copies. QFile::copy fails if the target exists, and an ASSERT in SetUp skips the
        // test body.
        QDir().mkpath(path(QStringLiteral("Temples")));
        for (const char *file : {"Def.vlnpr", "Project.cfg", "Project.ico"})
            ASSERT_TRUE(QFile::copy(kDataDir + QStringLiteral("Temples/") + QLatin1String(file),
                                    path(QStringLiteral("Temples/") + QLatin1String(file))));
        ASSERT_TRUE(start());
        ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
    }
    // Parent folders are made first, so a path several levels deep such as "Demos/Menu.vln" or
    // "Project/Temp/Project.ico" can be written into a tree that does not exist yet.
    void writeFile(const QString &relative, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        writeFileAtomically(path(relative), bytes);
    }
    // A template in Demos: its packed project, and optionally a picture and a description.
    void writeTemplate(const QString &name, const QImage &picture = {}, const QStringList &ini = {})
    {
        // The packed template holds a Project.vlnpr that lists one form, name + "Form", plus that
        // form's file with a caption. writeTemplate("Menu") therefore opens as the single form
        // "MenuForm", which later tests expect in FormNames().
        TStreamDirector d;
        d.AddString(QStringLiteral("Project.vlnpr"), name + QStringLiteral("Form\r\n"));
        d.AddString(name + QStringLiteral("Form.vnf"), QStringLiteral("[main]\r\ncaption=\"%1\"\r\n").arg(name));
        writeFile(QStringLiteral("Demos/") + name + QStringLiteral(".vln"), d.SaveToStream().value());
        // A default-constructed QImage is null, so a template written without a picture has no
        // .jpg. Likewise an empty ini list writes no .ini. The gallery then shows its defaults for
        // the missing author and description.
        if (!picture.isNull())
            picture.save(path(QStringLiteral("Demos/") + name + QStringLiteral(".jpg")));
        if (!ini.isEmpty())
            writeLines(QStringLiteral("Demos/") + name + QStringLiteral(".ini"), ini);
    }
    // The template must match exactly one list item, or the ASSERT fails. An ASSERT inside a void
    // helper returns only from the helper, so the calling test goes on and reports the later
    // checks as well.
    void select(const QString &templateName)
    {
        const QList<QListWidgetItem *> items = Temples->ListView1->findItems(templateName, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        Temples->ListView1->setCurrentItem(items.first());
    }
    // The image is a blue field with a yellow centred rectangle half its size plus white text, so
    // smoothing and scaling have edges to work on. For 640x400 the rectangle starts at (160,100)
    // and is 320x200.
    static QImage picture(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(40, 110, 200));
        QPainter p(&image);
        p.fillRect(w / 4, h / 4, w / 2, h / 2, QColor(250, 220, 60));
        p.setPen(Qt::white);
        p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Меню"));
        return image;
    }

    // Answers the question about a project already in the folder (or files there) with
    // `folderAnswer` and the question about saving the open project with `saveAnswer`.
    void answerNewProject(QMessageBox::StandardButton folderAnswer, QMessageBox::StandardButton saveAnswer)
    {
        // Every question's text is appended to messages, in order. The save question is recognised
        // only by its opening words. Any other question, including an unexpected one, gets
        // folderAnswer.
        messageBoxHook = [this, folderAnswer, saveAnswer](const QString &, const QString &text,
                                                          QMessageBox::StandardButtons) {
            messages << text;
            return text.startsWith(QStringLiteral("Сохранить ваш проект")) ? saveAnswer : folderAnswer;
        };
    }

    // Filled by ApplicationExceptionHandler. Tests join it with '|' in the failure output, so
    // every error is shown at once.
    QStringList errors;
};

// --- new project ------------------------------------------------------------------------------

TEST_F(NewProjectTest, NewProjectEmptiesTheFolderAndStartsFromTheDefaults)
{
    // The same folder "new" is used twice. The second round finds the project the first round made
    // there, plus the freshly rewritten entries. With resDelete false, Res and Package survive,
    // while Temp/VarPath.ini goes in both rounds.
    for (const bool resDelete : {true, false}) {
        SCOPED_TRACE(resDelete);
        writeLines(QStringLiteral("new/Project.vlnpr"), {QStringLiteral("Old")});
        writeLines(QStringLiteral("new/Old.vnf"), {QStringLiteral("[main]")});
        writeLines(QStringLiteral("new/readme.txt"), {QStringLiteral("x")});
        writeLines(QStringLiteral("new/Docs/letter.txt"), {QStringLiteral("x")});
        writeLines(QStringLiteral("new/Menu.exe"), {QStringLiteral("x")});
        writeLines(QStringLiteral("new/Autorun.inf"), {QStringLiteral("x")});
        writeLines(QStringLiteral("new/Res/pic.bmp"), {QStringLiteral("x")});
        writeLines(QStringLiteral("new/Package/p.vlnsc"), {QStringLiteral("x")});
        writeLines(QStringLiteral("new/Temp/VarPath.ini"), {QStringLiteral("x")});
        // The dialog's fields are set directly and BitBtn1Click is called without showing the
        // dialog, so no modal loop runs.
        Form5->sDirectoryEdit1->setText(path(QStringLiteral("new")));
        Form5->c_ResDelete->setChecked(resDelete);
        Form5->c_MenuStyle->setChecked(true);
        Form5->c_MagicQuites->setChecked(false);
        // Yes lets the folder's project files go. No skips saving the project that is open.
        answerNewProject(QMessageBox::Yes, QMessageBox::No);
        Form5->BitBtn1Click();
        // ProjectDir carries a trailing slash, unlike path("new").
        EXPECT_EQ(ProjectDir, path(QStringLiteral("new/")));
        EXPECT_EQ(exists(QStringLiteral("new/Res/pic.bmp")), !resDelete);
        EXPECT_EQ(exists(QStringLiteral("new/Package/p.vlnsc")), !resDelete);
        EXPECT_FALSE(exists(QStringLiteral("new/Temp/VarPath.ini")));
        // Only the project's own files go; the user's stay.
        EXPECT_TRUE(exists(QStringLiteral("new/readme.txt")));
        EXPECT_TRUE(exists(QStringLiteral("new/Docs/letter.txt")));
        EXPECT_FALSE(exists(QStringLiteral("new/Menu.exe")));
        EXPECT_FALSE(exists(QStringLiteral("new/Autorun.inf")));
        EXPECT_FALSE(exists(QStringLiteral("new/Old.vnf")));
        // The new project's form, list, settings and icon all come from the Temples folder. The
        // list names the single form "MainForm" with CRLF.
        EXPECT_EQ(read(QStringLiteral("new/MainForm.vnf")), read(QStringLiteral("Temples/Def.vnf")));
        EXPECT_EQ(read(QStringLiteral("new/Project.vlnpr")), QByteArray("MainForm\r\n"));
        EXPECT_EQ(read(QStringLiteral("new/Temp/Project.cfg")), read(QStringLiteral("Temples/Project.cfg")));
        EXPECT_EQ(read(QStringLiteral("new/Temp/Project.ico")), read(QStringLiteral("Temples/Project.ico")));
        EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
        EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));
        // A new project starts from the defaults whatever the previous project had set. Here that
        // means a grid of 10, the menu style and quotes taken from the check boxes, and no stored
        // design forms.
        EXPECT_EQ(DesignGridSize, 10);
        EXPECT_TRUE(Form1->surface()->MenuStyle);
        EXPECT_FALSE(MagicQuotes);
        EXPECT_EQ(DesignFormStore().count(), 0);
        EXPECT_EQ(Form1->FrontPanel(), Form1->p_Forms);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NewProjectTest, FolderWithFilesButNoProjectKeepsThemAndAsksBeforeWhatGoes)
{
    // Only files of the user's: nothing of them goes, nothing to ask but the open project.
    writeLines(QStringLiteral("docs/letter.txt"), {QStringLiteral("mine")});
    // A folder with only user files raises no folder question. The one question left is the save
    // question, whose expected text is taken from the dialog's Label2.
    Form5->sDirectoryEdit1->setText(path(QStringLiteral("docs")));
    answerNewProject(QMessageBox::No, QMessageBox::No);
    Form5->BitBtn1Click();
    EXPECT_EQ(messages, QStringList{Form5->Label2->text()});
    EXPECT_TRUE(exists(QStringLiteral("docs/letter.txt")));
    EXPECT_EQ(ProjectDir, path(QStringLiteral("docs/")));

    // Entries named like a project's own: the question names them; No keeps everything.
    writeLines(QStringLiteral("cd/letter.txt"), {QStringLiteral("mine")});
    // Only project-named entries are named in the question: Menu.exe, plus Res because c_ResDelete
    // is checked. letter.txt is not among them.
    writeLines(QStringLiteral("cd/Menu.exe"), {QStringLiteral("x")});
    writeLines(QStringLiteral("cd/Res/pic.bmp"), {QStringLiteral("x")});
    Form5->sDirectoryEdit1->setText(path(QStringLiteral("cd")));
    Form5->c_ResDelete->setChecked(true);
    messages.clear();
    answer = QMessageBox::No;
    Form5->BitBtn1Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("В папке \"%1\" нет проекта VLN, но есть Menu.exe, Res. Они будут удалены, "
                                          "другие файлы в папке останутся. Продолжить?")
                               .arg(path(QStringLiteral("cd"))));
    EXPECT_TRUE(exists(QStringLiteral("cd/Menu.exe")));
    EXPECT_TRUE(exists(QStringLiteral("cd/Res/pic.bmp")));
    // After No the previous project, "docs", stays open, and cd is untouched.
    EXPECT_EQ(ProjectDir, path(QStringLiteral("docs/")));
    answerNewProject(QMessageBox::Yes, QMessageBox::No);
    Form5->BitBtn1Click();
    EXPECT_TRUE(exists(QStringLiteral("cd/letter.txt")));
    EXPECT_FALSE(exists(QStringLiteral("cd/Menu.exe")));
    EXPECT_FALSE(exists(QStringLiteral("cd/Res/pic.bmp")));
    EXPECT_EQ(ProjectDir, path(QStringLiteral("cd/")));

    // The home folder is never a project folder.
    const QByteArray home = qgetenv("HOME");
    writeLines(QStringLiteral("home/canary.txt"), {QStringLiteral("x")});
    qputenv("HOME", path(QStringLiteral("home")).toUtf8());
    messages.clear();
    Form5->sDirectoryEdit1->setText(path(QStringLiteral("home")));
    Form5->BitBtn1Click();
    qputenv("HOME", home);
    // One message is shown and nothing is written, even though the hook would answer Yes to a
    // folder question. The canary shows no file was removed.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(exists(QStringLiteral("home/canary.txt")));
    EXPECT_FALSE(exists(QStringLiteral("home/MainForm.vnf")));
}

TEST_F(NewProjectTest, ProjectInTheFolderAndTheOpenProjectAreAskedAboutFirst)
{
    const QString folderQuestion = QStringLiteral("В папке \"%1\" уже есть проект. Его файлы (формы *.vnf и *.vnb, "
                                                  "Project.vlnpr, Menu.exe, Autorun.inf, папки Res, Temp и Package) "
                                                  "будут удалены, другие файлы в папке останутся. Продолжить?");
    // Asked for the new project, not for an exit.
    const QString saveQuestion = QStringLiteral("Сохранить ваш проект перед созданием нового?");
    // Each case lays out the folder "old", fixes both answers and what Save As reports, then
    // states the expected question count, Save As calls and outcome.
    struct Case {
        const char *name;
        QStringList files;                 // in the folder "old"
        QMessageBox::StandardButton folderAnswer, saveAnswer;
        bool saveConfirmed;
        int questions;                     // 2: the folder's, then the save question
        int saves;
        bool created;
    };
    const QStringList project{QStringLiteral("Project.vlnpr"), QStringLiteral("Old.vnf"), QStringLiteral("Old.vnb"),
                              QStringLiteral("Res/Intro.png"), QStringLiteral("Package/p.vlnsc")};
    // "forms without a list" shows that a lone .vnf counts as a project. Cancel on the save
    // question stops everything. A Save As that is not confirmed also stops, after one save call.
    // Yes and No to saving both go on to create the project.
    const Case cases[] = {
        {"project, No keeps it", project, QMessageBox::No, QMessageBox::No, false, 1, 0, false},
        {"forms without a list are a project", {QStringLiteral("Old.vnf")}, QMessageBox::No, QMessageBox::No, false, 1, 0, false},
        {"Yes, then Cancel on saving", project, QMessageBox::Yes, QMessageBox::Cancel, false, 2, 0, false},
        {"Yes, save not confirmed", project, QMessageBox::Yes, QMessageBox::Yes, false, 2, 1, false},
        {"Yes, saved first", project, QMessageBox::Yes, QMessageBox::Yes, true, 2, 1, true},
        {"Yes, not saved", project, QMessageBox::Yes, QMessageBox::No, false, 2, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is removed before each case, so a case never sees the project the previous
        // case created there.
        QDir(path(QStringLiteral("old"))).removeRecursively();
        for (const QString &file : c.files)
            writeLines(QStringLiteral("old/") + file, {QStringLiteral("[main]")});
        // ProjectDir is reset each time, so the check that it equals old/ reflects only this
        // case's outcome.
        ProjectDir = path(QStringLiteral("Project/"));
        messages.clear();
        int saves = 0;
        // Save As is replaced by a counter. SaveAsConfirmed takes the case's value to stand for
        // the user confirming or dismissing the save.
        Form1->saveAsCommand = [&saves, &c] {
            ++saves;
            SaveAsConfirmed = c.saveConfirmed;
        };
        answerNewProject(c.folderAnswer, c.saveAnswer);
        Form5->sDirectoryEdit1->setText(path(QStringLiteral("old")));
        Form5->BitBtn1Click();
        ASSERT_EQ(messages.size(), c.questions) << messages.join(u'|').toStdString();
        EXPECT_EQ(messages[0], folderQuestion.arg(path(QStringLiteral("old"))));
        if (c.questions > 1) {
            EXPECT_EQ(messages[1], saveQuestion);
        }
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(ProjectDir == path(QStringLiteral("old/")), c.created);
        // Project.vlnpr is left out here because a created project rewrites it rather than
        // removing it. The check after the loop expects "MainForm\r\n" exactly when created.
        for (const QString &file : c.files) {
            if (file != QLatin1String("Project.vlnpr")) {
                EXPECT_EQ(exists(QStringLiteral("old/") + file), !c.created) << file.toStdString();
            }
        }
        EXPECT_EQ(exists(QStringLiteral("old/MainForm.vnf")), c.created);
        if (c.files.contains(QStringLiteral("Project.vlnpr"))) {
            EXPECT_EQ(read(QStringLiteral("old/Project.vlnpr")) == "MainForm\r\n", c.created);
        }
    }

    // An empty folder: only the open project is asked about.
    messages.clear();
    answerNewProject(QMessageBox::Yes, QMessageBox::No);
    Form5->sDirectoryEdit1->setText(path(QStringLiteral("empty")));
    Form5->BitBtn1Click();
    EXPECT_EQ(messages, QStringList{saveQuestion});
    EXPECT_EQ(ProjectDir, path(QStringLiteral("empty/")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// The open project is loaded from tx/Res, while tx itself holds a user file. folderContent maps
// each relative path under tx to its bytes, so any change, addition or removal shows in the
// comparison.
TEST_F(NewProjectTest, NewProjectWhereTheOpenProjectWouldGoIsRefused)
{
    // The open project lies in tx/Res: a new project in tx would take it with tx's Res.
    writeLines(QStringLiteral("tx/Res/Project.vlnpr"), {QStringLiteral("Main")});
    writeLines(QStringLiteral("tx/Res/Main.vnf"), {QStringLiteral("[main]")});
    writeLines(QStringLiteral("tx/notes.txt"), {QStringLiteral("mine")});
    ASSERT_TRUE(LoadProject->OpenAtOnce(1, {}, path(QStringLiteral("tx/Res"))));
    const QMap<QString, QByteArray> before = folderContent(path(QStringLiteral("tx")));
    messages.clear();
    answerNewProject(QMessageBox::Yes, QMessageBox::No);
    Form5->c_ResDelete->setChecked(true);
    Form5->sDirectoryEdit1->setText(path(QStringLiteral("tx")));
    Form5->BitBtn1Click();
    // Even with Yes ready for any question, exactly one message appears. It says the open project
    // lies in that folder, and the map of tx is unchanged.
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("открытый проект находится в ее папке"))) << messages[0].toStdString();
    EXPECT_EQ(folderContent(path(QStringLiteral("tx"))), before);
    EXPECT_EQ(ProjectDir, path(QStringLiteral("tx/Res/")));

    // Without Res among what goes, the open project stays where it is and the new one is made.
    messages.clear();
    // With c_ResDelete unchecked, tx/Res is not among the entries removed. The new project is made
    // in tx while tx/Res/Main.vnf keeps its bytes.
    Form5->c_ResDelete->setChecked(false);
    Form5->BitBtn1Click();
    EXPECT_EQ(ProjectDir, path(QStringLiteral("tx/")));
    EXPECT_TRUE(exists(QStringLiteral("tx/MainForm.vnf")));
    EXPECT_EQ(read(QStringLiteral("tx/Res/Main.vnf")), before.value(QStringLiteral("Res/Main.vnf")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NewProjectTest, NewProjectThatCannotBeWrittenLeavesTheFolderAndTheOpenProject)
{
    // The folder "old" holds a project, a Res file and a user file. "fresh" does not exist yet.
    writeLines(QStringLiteral("old/Project.vlnpr"), {QStringLiteral("Old")});
    writeLines(QStringLiteral("old/Old.vnf"), {QStringLiteral("[main]")});
    writeLines(QStringLiteral("old/Res/pic.bmp"), {QStringLiteral("x")});
    writeLines(QStringLiteral("old/notes.txt"), {QStringLiteral("mine")});
    const QMap<QString, QByteArray> before = folderContent(path(QStringLiteral("old")));
    const QString open = ProjectDir;
    // The same write failure is tried over an existing project and over a missing folder. In both,
    // nothing of "old" may change, "fresh" must not even be created, and the open project stays
    // open with its single form.
    for (const char *folder : {"old", "fresh"}) {
        SCOPED_TRACE(folder);
        messages.clear();
        answerNewProject(QMessageBox::Yes, QMessageBox::No);
        Form5->sDirectoryEdit1->setText(path(QLatin1String(folder)));
        {
            // FileSizeLimit(8) restricts how many bytes a file may take while it is in scope. It
            // is destroyed at the closing brace, before the checks read files back.
            const FileSizeLimit full(8);
            Form5->BitBtn1Click();
        }
        // The failure report is the last message, after the folder and save questions.
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Новый проект не создан"))) << messages.last().toStdString();
        EXPECT_EQ(folderContent(path(QStringLiteral("old"))), before);
        EXPECT_FALSE(exists(QStringLiteral("fresh")));
        EXPECT_EQ(ProjectDir, open);
        EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Each question before the files of a folder go or change keeps them when the user only
// presses Enter.
TEST_F(NewProjectTest, QuestionsBeforeFilesGoOrChangeDefaultToNo)
{
    // Three folders each provoke one kind of question. "full" holds a project, "loose" an entry
    // named like a project's (Menu.exe), and "same" a file at a path the packed project also
    // holds.
    writeLines(QStringLiteral("full/Project.vlnpr"), {QStringLiteral("Old")});
    writeLines(QStringLiteral("full/Old.vnf"), {QStringLiteral("[main]")});
    writeLines(QStringLiteral("loose/Menu.exe"), {QStringLiteral("mine")});
    writeLines(QStringLiteral("same/Res/disc.png"), {QStringLiteral("mine")});
    TStreamDirector d;
    d.AddString(QStringLiteral("Project.vlnpr"), QStringLiteral("New\r\n"));
    d.AddString(QStringLiteral("New.vnf"), QStringLiteral("[main]\r\n"));
    // "$R\\" stands for Res, as the merge test shows with $R\\Sprites\\logo.png ending up in
    // Res/Sprites. So opening in.vln into "same" would overwrite same/Res/disc.png with "theirs".
    d.AddString(QStringLiteral("$R\\disc.png"), QStringLiteral("theirs"));
    writeFile(QStringLiteral("in.vln"), d.SaveToStream().value());
    // Each factory returns a closure that fills one dialog's folder field and presses its action.
    // answerRealMessageBox runs the closure and handles the real message box it raises.
    const auto newProject = [this](const char *folder) {
        return [this, folder] {
            Form5->sDirectoryEdit1->setText(path(QLatin1String(folder)));
            Form5->BitBtn1Click();
        };
    };
    const auto transfer = [this](const char *folder) {
        return [this, folder] {
            ReplaceProject->sDirectoryEdit1->setText(path(QLatin1String(folder)));
            ReplaceProject->BitBtn1Click();
        };
    };
    const auto open = [this](const char *folder) {
        return [this, folder] {
            // OpenFolderOnly false and PackedFileName set to in.vln make the dialog unpack that
            // file into the typed folder, rather than open a project already there.
            LoadProject->OpenFolderOnly = false;
            LoadProject->PackedFileName = path(QStringLiteral("in.vln"));
            LoadProject->sDirectoryEdit1->setText(path(QLatin1String(folder)));
            LoadProject->Button1->click();
        };
    };
    // The opens come last: "Нет" to emptying a folder merges into it and opens it.
    const struct {
        const char *name;
        std::function<void()> ask;
        const char *shot;
    } cases[] = {
        {"new project over a project", newProject("full"), "newproject-over-project.png"},
        {"new project over entries named like a project's", newProject("loose"), "newproject-over-entries.png"},
        {"transfer over a project", transfer("full"), "transfer-over-project.png"},
        {"transfer over entries named like a project's", transfer("loose"), "transfer-over-entries.png"},
        {"open into a folder of files of the same paths", open("same"), "open-same-paths.png"},
        {"open over a project", open("full"), "open-over-project.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString question;
        // The handler records the question, saves a screenshot and checks that No is the default
        // button. It then makes any later question answer Cancel, and only after that sends Return
        // to the real box, so Enter alone decides the answer.
        answerRealMessageBox(c.ask, [&question, &c](QMessageBox &box) {
            question = box.text();
            saveScreenshot(&box, QLatin1String(c.shot));
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
            // Whatever Enter answered, a question after this one is cancelled, not left open.
            messageBoxHook = [](const QString &, const QString &, QMessageBox::StandardButtons) {
                return QMessageBox::Cancel;
            };
            keyToWindow(box, Qt::Key_Return);
        });
        EXPECT_FALSE(question.isEmpty());
        // writeLines ends each line with CRLF, so "mine" reads back as "mine\r\n". All three
        // folders must still hold the user's bytes after every case, Enter having answered No.
        EXPECT_TRUE(exists(QStringLiteral("full/Old.vnf")));
        EXPECT_EQ(read(QStringLiteral("loose/Menu.exe")), QByteArray("mine\r\n"));
        EXPECT_EQ(read(QStringLiteral("same/Res/disc.png")), QByteArray("mine\r\n"));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NewProjectTest, ProjectCreationDialogAsTheUserSeesIt)
{
    // modalHook is cleared so the real dialog runs modally. answerNextModal handles it from inside
    // its event loop.
    modalHook = nullptr;
    answerNextModal<QDialog>(
        "the project creation dialog", [] { EXPECT_EQ(Form5->exec(), int(QDialog::Rejected)); },
        [](QDialog &) {
            // BitBtn2 closes the dialog with Rejected, which the exec() check expects. The
            // screenshot is taken while it is shown.
            EXPECT_TRUE(QFile::exists(saveScreenshot(Form5, QStringLiteral("newproject.png"))));
            Form5->BitBtn2->click();
        });
    // A folder of its own beside the working folder, not the open project's.
    EXPECT_EQ(Form5->sDirectoryEdit1->text(), path(QStringLiteral("Project1")));
    EXPECT_EQ(Form5->windowTitle(), QStringLiteral("Создание проекта"));
    EXPECT_FALSE(exists(QStringLiteral("Project1")));
}

TEST_F(NewProjectTest, NewProjectFolderIsAFreeNameBesideTheWorkingFolder)
{
    // "menu" exists as a folder, "Menu1" as a file and "Quiz" as a link to nothing. The case list
    // shows that each of these counts as taken.
    QDir().mkpath(path(QStringLiteral("menu")));
    writeLines(QStringLiteral("Menu1"), {QStringLiteral("a file")});
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("Quiz"))));
    const struct {
        const char *name, *folder;
    } cases[] = {
        {"Project", "Project1"}, {"Menu", "Menu2"}, {"Quiz", "Quiz1"}, {"Fresh", "Fresh"}, {"../Up", "Project1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NewProjectFolder(QLatin1String(c.name)), path(QLatin1String(c.folder))) << c.name;
}

// --- templates --------------------------------------------------------------------------------

TEST_F(NewProjectTest, GalleryShowsPictureAuthorAndDescriptionOrTheirDefaults)
{
    // Without templates nothing is chosen; with them the first one is, at once.
    Temples->FormActivate();
    // With no templates the list is empty and Button1 stays disabled.
    EXPECT_TRUE(Temples->TemplateNames().isEmpty());
    EXPECT_FALSE(Temples->Button1->isEnabled());
    writeTemplate(QStringLiteral("Menu"), picture(640, 400),
                  {QStringLiteral("[info]"), QStringLiteral("author=Мастер"), QStringLiteral("about=Меню для диска")});
    writeTemplate(QStringLiteral("Bare"));
    writeTemplate(QStringLiteral("Small"), picture(100, 60));
    Temples->FormActivate();
    // The templates are written as Menu, Bare, Small but listed as Bare, Menu, Small. The first,
    // Bare, is selected as soon as the gallery activates, and Label1 shows its name.
    EXPECT_EQ(Temples->TemplateNames(), (QStringList{"Bare", "Menu", "Small"}));
    EXPECT_TRUE(Temples->Button1->isEnabled());
    EXPECT_EQ(Temples->Label1->text(), QStringLiteral("Bare"));
    EXPECT_EQ(Temples->ListView1->selectedItems().value(0), Temples->ListView1->item(0));

    select(QStringLiteral("Menu"));
    EXPECT_TRUE(Temples->Button1->isEnabled());
    EXPECT_EQ(Temples->Label1->text(), QStringLiteral("Menu"));
    // Label5 shows the ini's author and Label4 its about text.
    EXPECT_EQ(Temples->Label5->text(), QStringLiteral("Мастер"));
    EXPECT_EQ(Temples->Label4->text(), QStringLiteral("Меню для диска"));
    // Larger than the picture box: smoothed once, 24 bits a pixel.
    EXPECT_EQ(Temples->ShownPicture().format(), QImage::Format_RGB888);
    EXPECT_FALSE(Temples->Image1->pixmap().isNull());
    EXPECT_TRUE(QFile::exists(saveScreenshot(Temples, QStringLiteral("templates.png"))));

    select(QStringLiteral("Small"));
    // The 100x60 picture is not larger than the box, so it is not converted to 24 bits.
    EXPECT_NE(Temples->ShownPicture().format(), QImage::Format_RGB888);

    select(QStringLiteral("Bare"));
    EXPECT_TRUE(Temples->ShownPicture().isNull());
    EXPECT_TRUE(Temples->Image1->pixmap().isNull());
    // Without an ini, the author shows "Anonym" and the description "--//--". Without a jpg, both
    // the shown picture and the pixmap are null.
    EXPECT_EQ(Temples->Label5->text(), QStringLiteral("Anonym"));
    EXPECT_EQ(Temples->Label4->text(), QStringLiteral("--//--"));

    // The start option follows the check box.
    Temples->CheckBox1->setChecked(false);
    // Unchecking CheckBox1 changes the config's temples option at once, with no OK to press.
    EXPECT_FALSE(Form1->config().temples);
}

TEST_F(NewProjectTest, TemplateOpensAsANewProjectInAFolderOfItsOwn)
{
    // Each round reopens Project, adds nothing and opens the template again. A Button_1 saved into
    // Project's MainForm lets the test prove that form is left alone.
    writeTemplate(QStringLiteral("Menu"));
    // The open project, with a file of the user's beside it.
    writeLines(QStringLiteral("Project/notes.txt"), {QStringLiteral("mine")});
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    Form1->forms().SaveCurrentForm(Form1->surface());
    // In the first round "Menu" is free. In the second, the folder made by the first round takes
    // "Menu", so the gallery proposes "Menu1", as NewProjectFolder does.
    for (const char *folder : {"Menu", "Menu1"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(LoadProject->OpenAtOnce(1, {}, path(QStringLiteral("Project"))));
        const QByteArray form = read(QStringLiteral("Project/MainForm.vnf"));
        ASSERT_TRUE(form.contains("Button_1"));
        modalWindows.clear();
        QString proposed;
        // The folder dialog's proposed text is captured before Button1 accepts it. The gallery is
        // answered by double-clicking the chosen item, so no OK button is involved.
        answerModal(QStringLiteral("LoadProject"), [&proposed](QDialog &) {
            proposed = LoadProject->sDirectoryEdit1->text();
            LoadProject->Button1->click();
        });
        answerModal(QStringLiteral("Temples"), [this](QDialog &) {
            select(QStringLiteral("Menu"));
            emit Temples->ListView1->itemDoubleClicked(Temples->ListView1->currentItem());
        });
        Form1->showTemplateGallery();
        // modalWindows lists the dialogs in the order they opened: the gallery first, then the
        // folder dialog.
        EXPECT_EQ(modalWindows, (QStringList{"Temples", "LoadProject"}));
        EXPECT_EQ(proposed, path(QLatin1String(folder)));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        EXPECT_EQ(ProjectDir, path(QLatin1String(folder)) + u'/');
        EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MenuForm")});
        // The project that was open stays as it was.
        EXPECT_EQ(read(QStringLiteral("Project/notes.txt")), QByteArray("mine\r\n"));
        EXPECT_EQ(read(QStringLiteral("Project/MainForm.vnf")), form);
        EXPECT_TRUE(exists(QStringLiteral("Project/Project.vlnpr")));
    }
    // The proposal is the gallery's: the open command's dialog shows the open project again.
    LoadProject->FormActivate();
    // The text ends with a slash because it is the open project's folder, not the gallery's
    // proposal.
    EXPECT_EQ(LoadProject->sDirectoryEdit1->text(), path(QStringLiteral("Menu1/")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NewProjectTest, TemplateMergedIntoTheOpenProjectKeepsItsSettingsAndIcon)
{
    // The template carries its own settings in $T\\Project.cfg (a "Net" plugin) and its own
    // $T\\Project.ico, so the checks can show that the open project's settings and icon win.
    TStreamDirector d;
    d.AddString(QStringLiteral("Project.vlnpr"), QStringLiteral("MainForm\r\n"));
    d.AddString(QStringLiteral("MainForm.vnf"), QStringLiteral("[main]\r\ncaption=\"Template\"\r\n"));
    d.AddString(QStringLiteral("$R\\Sprites\\logo.png"), QStringLiteral("template picture"));
    d.AddString(QStringLiteral("$T\\Project.cfg"), QStringLiteral("[Plugins]\r\n1=\"Net\"\r\n"));
    d.AddString(QStringLiteral("$T\\Project.ico"), QStringLiteral("template icon"));
    writeFile(QStringLiteral("Demos/Menu.vln"), d.SaveToStream().value());
    // The open project chose a package and has an icon of its own.
    ProjectPlugins = QStringList{QStringLiteral("Zip")};
    // Saving the current form writes the project's settings. The ASSERT confirms that the Zip
    // plugin reached Temp/Project.cfg before the merge.
    Form1->forms().SaveCurrentForm(Form1->surface());
    writeFile(QStringLiteral("Project/Temp/Project.ico"), "my icon");
    writeLines(QStringLiteral("Project/notes.txt"), {QStringLiteral("mine")});
    const QByteArray settings = read(QStringLiteral("Project/Temp/Project.cfg"));
    ASSERT_TRUE(settings.contains("Zip"));
    // An object made after the last save: the merge reloads the forms from their files.
    ASSERT_TRUE(Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Unsaved_1")));

    // The folder dialog is given the open project's own folder, and No is the answer to emptying
    // it, which merges the template into the project.
    answerModal(QStringLiteral("LoadProject"), [this](QDialog &) {
        LoadProject->sDirectoryEdit1->setText(path(QStringLiteral("Project")));
        LoadProject->Button1->click();
    });
    answerModal(QStringLiteral("Temples"), [this](QDialog &) {
        select(QStringLiteral("Menu"));
        Temples->Button1->click();
    });
    answer = QMessageBox::No;
    Form1->showTemplateGallery();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Другие файлы в папке останутся.")));
    EXPECT_EQ(ProjectDir, path(QStringLiteral("Project/")));
    // The template's form is also named MainForm and arrives as MainForm1 beside the existing one.
    // Its Res file is copied, while Temp's settings and icon keep the open project's bytes.
    EXPECT_EQ(Form1->FormNames(), (QStringList{QStringLiteral("MainForm"), QStringLiteral("MainForm1")}));
    EXPECT_EQ(read(QStringLiteral("Project/Res/Sprites/logo.png")), QByteArray("template picture"));
    EXPECT_EQ(read(QStringLiteral("Project/Temp/Project.cfg")), settings);
    EXPECT_EQ(read(QStringLiteral("Project/Temp/Project.ico")), QByteArray("my icon"));
    EXPECT_EQ(ProjectPlugins, QStringList{QStringLiteral("Zip")});
    EXPECT_EQ(read(QStringLiteral("Project/notes.txt")), QByteArray("mine\r\n"));
    // Unsaved_1 appears in the file after the merge, so the open form is written out before the
    // forms are read back.
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnf")).contains("Unsaved_1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NewProjectTest, TemplateOpensThroughTheFolderDialogInAFolderTyped)
{
    writeTemplate(QStringLiteral("Menu"));
    answerModal(QStringLiteral("LoadProject"), [this](QDialog &) {
        LoadProject->sDirectoryEdit1->setText(path(QStringLiteral("mine")));
        LoadProject->Button1->click();
    });
    answerModal(QStringLiteral("Temples"), [this](QDialog &) {
        select(QStringLiteral("Menu"));
        emit Temples->ListView1->itemDoubleClicked(Temples->ListView1->currentItem());
    });
    Form1->showTemplateGallery();
    EXPECT_EQ(modalWindows, (QStringList{"Temples", "LoadProject"}));
    // Double-clicking ends the gallery with Accepted and hides it before the project is opened.
    EXPECT_EQ(Temples->result(), int(QDialog::Accepted));
    EXPECT_FALSE(Temples->isVisible());
    EXPECT_EQ(ProjectDir, path(QStringLiteral("mine/")));
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MenuForm")});
    // "Последние" offers the new project, not the template.
    EXPECT_EQ(RecentProjects, QStringList{path(QStringLiteral("mine/Project.vlnpr"))});
    // The project is there: nothing says it is still loading.
    EXPECT_FALSE(Form1->Panel5->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// "Последние" lists the user's projects: a template opened from the gallery or with the open
// command is listed as the folder it was opened into, never as the gallery's own file, which
// would unpack the template again; opened into the working folder, which the next start
// empties, it is not listed at all.
TEST_F(NewProjectTest, ATemplateIsListedAsTheFolderItWasOpenedInto)
{
    writeTemplate(QStringLiteral("Презентация"));
    const QString templateFile = path(QStringLiteral("Demos/Презентация.vln"));
    const struct {
        bool fromGallery;
        const char *folder;
        const char *listed;   // at the top of the list afterwards; nullptr: the list as it was
    } cases[] = {
        {true, "slides", "slides/Project.vlnpr"},
        {false, "talk", "talk/Project.vlnpr"},
        {true, "Project", nullptr},
    };
    // The list starts with one entry. Each case compares against the list as the previous case
    // left it.
    RecentProjects = QStringList{path(QStringLiteral("older.vln"))};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const QStringList before = RecentProjects;
        // The folder is captured by value as a QLatin1String, since the handler runs later, inside
        // the modal opened by this case.
        answerModal(QStringLiteral("LoadProject"), [this, folder = QLatin1String(c.folder)](QDialog &) {
            LoadProject->sDirectoryEdit1->setText(path(folder));
            LoadProject->Button1->click();
        });
        answer = QMessageBox::Yes;   // the working folder's project goes
        if (c.fromGallery) {
            answerModal(QStringLiteral("Temples"), [this](QDialog &) {
                select(QStringLiteral("Презентация"));
                Temples->Button1->click();
            });
            Form1->showTemplateGallery();
        } else {
            // The file dialog named "Open" is answered with the template file itself, and the
            // action found by its object name is triggered.
            fileAnswers[QStringLiteral("Open")] = templateFile;
            Form1->findChild<QAction *>(QStringLiteral("N6"))->trigger();
        }
        ASSERT_EQ(ProjectDir, path(QLatin1String(c.folder)) + u'/');
        EXPECT_FALSE(RecentProjects.contains(templateFile)) << RecentProjects.join(u'|').toStdString();
        // The folder's Project.vlnpr is expected at the head of the earlier list, and the template
        // file never appears. The case with no listed path expects the list untouched.
        if (c.listed)
            EXPECT_EQ(RecentProjects, QStringList{path(QLatin1String(c.listed))} + before);
        else
            EXPECT_EQ(RecentProjects, before);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NewProjectTest, InstallAndDeleteTemplates)
{
    writeTemplate(QStringLiteral("Old"));
    // incoming.vln is Old's packed bytes plus "!", so the copy check proves Fresh.vln came from
    // incoming.vln and not from Old.
    writeFile(QStringLiteral("incoming.vln"), read(QStringLiteral("Demos/Old.vln")) + "!");
    // The empty file is replaced at once by the saved 320x200 picture.
    writeFile(QStringLiteral("shot.jpg"), QByteArray());
    picture(320, 200).save(path(QStringLiteral("shot.jpg")));
    Temples->FormActivate();
    // File dialogs are answered by object name: "Open" with incoming.vln and "OpenPictureDialog1"
    // with shot.jpg.
    fileAnswers[QStringLiteral("Open")] = path(QStringLiteral("incoming.vln"));
    fileAnswers[QStringLiteral("OpenPictureDialog1")] = path(QStringLiteral("shot.jpg"));
    answerModal(QStringLiteral("NewTemp"), [](QDialog &) {
        NewTemp->Edit1->setText(QStringLiteral("Fresh"));
        NewTemp->Edit2->setText(QStringLiteral("Автор"));
        NewTemp->Edit3->setText(QStringLiteral("Описание"));
        NewTemp->Button3->click();
        EXPECT_TRUE(QFile::exists(saveScreenshot(NewTemp, QStringLiteral("newtemplate.png"))));
        NewTemp->Button1->click();
    });
    // Installing writes three files under the typed name: the packed project, the picture and an
    // ini whose [info] section holds author and about. The list is then re-sorted as Fresh, Old.
    Temples->Button4->click();
    EXPECT_EQ(read(QStringLiteral("Demos/Fresh.vln")), read(QStringLiteral("incoming.vln")));
    EXPECT_TRUE(exists(QStringLiteral("Demos/Fresh.jpg")));
    const IniFile ini(path(QStringLiteral("Demos/Fresh.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("info"), QStringLiteral("author"), {}), QStringLiteral("Автор"));
    EXPECT_EQ(ini.readString(QStringLiteral("info"), QStringLiteral("about"), {}), QStringLiteral("Описание"));
    EXPECT_EQ(Temples->TemplateNames(), (QStringList{"Fresh", "Old"}));

    // An existing name is asked about; No keeps the old template, a name that is no file name
    // is refused.
    const QByteArray old = read(QStringLiteral("Demos/Old.vln"));
    // Each name yields exactly one message and leaves Old.vln as it was. For "Old", the No answer
    // keeps the old template. For "../Escape", the name is refused outright.
    for (const char *name : {"Old", "../Escape"}) {
        SCOPED_TRACE(name);
        messages.clear();
        answer = QMessageBox::No;
        NewTemp->Edit1->setText(QLatin1String(name));
        NewTemp->Button1Click();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(read(QStringLiteral("Demos/Old.vln")), old);
    }
    // messages is cleared each round, so its first entry here is the refusal from the last round.
    EXPECT_EQ(messages.first(), QStringLiteral("\"../Escape\" - is not correct name!"));
    EXPECT_FALSE(exists(QStringLiteral("Escape.vln")));

    // Delete asks; No keeps, Yes removes all three files.
    select(QStringLiteral("Fresh"));
    // The confirmation is asked both times. No removes nothing; only after Yes are the .vln, .jpg
    // and .ini of Fresh gone and the list reduced to Old.
    for (const QMessageBox::StandardButton a : {QMessageBox::No, QMessageBox::Yes}) {
        messages.clear();
        answer = a;
        Temples->Button5->click();
        EXPECT_EQ(messages, QStringList{QStringLiteral("Ты уверен что хочешь удалить этот шаблон?")});
    }
    EXPECT_FALSE(exists(QStringLiteral("Demos/Fresh.vln")));
    EXPECT_FALSE(exists(QStringLiteral("Demos/Fresh.jpg")));
    EXPECT_FALSE(exists(QStringLiteral("Demos/Fresh.ini")));
    EXPECT_EQ(Temples->TemplateNames(), QStringList{QStringLiteral("Old")});
}

TEST(TemplatePicture, SmoothingReadsAlreadySmoothedNeighbours)
{
    // One channel shown; all three are treated alike.
    const struct {
        int w, h;
        QList<int> in, out;
    } cases[] = {
        {3, 3, {0, 40, 0, 80, 255, 120, 0, 160, 0}, {0, 40, 0, 80, 100, 120, 0, 160, 0}},
        // The second inner pixel reads the first one already smoothed: (0 + 0 + 120 + 0) >> 2.
        {4, 3, {0, 40, 0, 0, 80, 0, 200, 0, 0, 160, 0, 0}, {0, 40, 0, 0, 80, 120, 30, 0, 0, 160, 0, 0}},
        {2, 2, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        QImage image(c.w, c.h, QImage::Format_RGB32);
        for (int i = 0; i < c.in.size(); ++i)
            image.setPixel(i % c.w, i / c.w, qRgb(c.in[i], c.in[i], 255 - c.in[i]));
        SmoothTemplatePicture(image);
        EXPECT_EQ(image.format(), QImage::Format_RGB888);
        for (int i = 0; i < c.out.size(); ++i)
            EXPECT_EQ(qRed(image.pixel(i % c.w, i / c.w)), c.out[i]) << c.w << "x" << c.h << " #" << i;
    }
}

// --- transfer ---------------------------------------------------------------------------------

TEST_F(NewProjectTest, TransferCopiesTheProjectAndLeavesTheOldFolder)
{
    // A Res file and an unsaved Button_1 are in the open project. old keeps the working folder's
    // path, to show afterwards that its files were left in place.
    writeLines(QStringLiteral("Project/Res/pic.bmp"), {QStringLiteral("x")});
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    const QString old = ProjectDir;
    // Into a folder that holds another project: asked, No changes nothing, Yes replaces it.
    writeLines(QStringLiteral("other/Project.vlnpr"), {QStringLiteral("Foreign")});
    writeLines(QStringLiteral("other/Foreign.vnf"), {QStringLiteral("[main]")});
    writeLines(QStringLiteral("other/Res/foreign.bmp"), {QStringLiteral("x")});
    writeLines(QStringLiteral("other/keep.txt"), {QStringLiteral("x")});
    // Backup.vlnpr shows that only Project.vlnpr counts as the target's project list. It and
    // keep.txt must survive, while the foreign form and the Res file go.
    writeLines(QStringLiteral("other/Backup.vlnpr"), {QStringLiteral("x")});
    // No is tried first and must change nothing. Yes then moves the project. The same question
    // text is expected both times.
    for (const QMessageBox::StandardButton a : {QMessageBox::No, QMessageBox::Yes}) {
        messages.clear();
        answer = a;
        ReplaceProject->sDirectoryEdit1->setText(path(QStringLiteral("other")));
        ReplaceProject->BitBtn1Click();
        EXPECT_EQ(messages.first(), QStringLiteral("В папке найден проект, он будет удален, переносить проект в эту папку?"));
    }
    EXPECT_EQ(ProjectDir, path(QStringLiteral("other/")));
    // The project now lives under a name of the user's; the working folder's is none.
    EXPECT_EQ(RecentProjects, QStringList{path(QStringLiteral("other/Project.vlnpr"))});
    EXPECT_FALSE(exists(QStringLiteral("other/Foreign.vnf")));
    EXPECT_FALSE(exists(QStringLiteral("other/Res/foreign.bmp")));
    EXPECT_TRUE(exists(QStringLiteral("other/Res/pic.bmp")));
    EXPECT_TRUE(exists(QStringLiteral("other/keep.txt")));
    EXPECT_TRUE(exists(QStringLiteral("other/Backup.vlnpr")));
    // The button, never saved before, is found in the transferred form, so the transfer writes the
    // open forms into the target.
    EXPECT_TRUE(read(QStringLiteral("other/MainForm.vnf")).contains("Name=\"Button_1\""));
    EXPECT_EQ(read(QStringLiteral("other/Project.vlnpr")), QByteArray("MainForm\r\n"));
    EXPECT_TRUE(QFile::exists(old + QStringLiteral("MainForm.vnf")));
    EXPECT_TRUE(QFile::exists(old + QStringLiteral("Res/pic.bmp")));

    // Into a folder of loose files without a project: asked, naming the folder; No keeps it.
    writeLines(QStringLiteral("loose/Res/mine.bmp"), {QStringLiteral("x")});
    messages.clear();
    answer = QMessageBox::No;
    ReplaceProject->sDirectoryEdit1->setText(path(QStringLiteral("loose")));
    ReplaceProject->BitBtn1Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(path(QStringLiteral("loose"))));
    EXPECT_TRUE(exists(QStringLiteral("loose/Res/mine.bmp")));
    EXPECT_EQ(ProjectDir, path(QStringLiteral("other/")));

    // Into its own folder: refused before anything is deleted.
    messages.clear();
    // The target is now the open project's own folder. A single message refuses the transfer
    // before any deletion, so Res/pic.bmp stays.
    ReplaceProject->sDirectoryEdit1->setText(path(QStringLiteral("other")));
    ReplaceProject->BitBtn1Click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(exists(QStringLiteral("other/Res/pic.bmp")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NewProjectTest, TransferRemovesALinkedResAsALinkAndWritesNothingThrough)
{
    writeLines(QStringLiteral("Project/Res/pic.bmp"), {QStringLiteral("x")});
    writeLines(QStringLiteral("other/Project.vlnpr"), {QStringLiteral("Foreign")});
    writeLines(QStringLiteral("outside/theirs.bmp"), {QStringLiteral("x")});
    // The target's Res is a symbolic link to a folder outside the target, with a file of its own.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("other/Res"))));
    answer = QMessageBox::Yes;
    ReplaceProject->sDirectoryEdit1->setText(path(QStringLiteral("other")));
    ReplaceProject->BitBtn1Click();
    EXPECT_EQ(ProjectDir, path(QStringLiteral("other/")));
    // After the transfer, Res is a real folder holding the project's picture. The outside folder
    // still holds exactly theirs.bmp, so nothing was deleted or written through the link.
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("other/Res"))).isSymLink());
    EXPECT_TRUE(exists(QStringLiteral("other/Res/pic.bmp")));
    EXPECT_EQ(QDir(path(QStringLiteral("outside"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("theirs.bmp")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NewProjectTest, TransferThatFailsLeavesBothFoldersAndTheOpenProject)
{
    writeLines(QStringLiteral("Project/Res/pic.bmp"), {QStringLiteral("x")});
    // big.bin is 64 KiB, four times the 16384-byte limit of the first case, so copying it is what
    // fails.
    writeFile(QStringLiteral("Project/Res/big.bin"), QByteArray(64 * 1024, 'x'));
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    const QString open = ProjectDir;
    const QStringList recent = RecentProjects;
    const struct {
        const char *name;
        qint64 room;       // bytes a file may take; 0: as much as the disk holds
        bool resIsAFile;   // the folder holds a file of the user's named Res
        const char *told;
    } cases[] = {
        {"a full disk", 16384, false, "big.bin"},
        {"a file where the folder Res goes", 0, true, "Res"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The target is rebuilt from scratch for each case. Its folderContent map is taken just
        // before the click, so it must match exactly afterwards.
        QDir(path(QStringLiteral("other"))).removeRecursively();
        writeLines(QStringLiteral("other/Project.vlnpr"), {QStringLiteral("Foreign")});
        writeLines(QStringLiteral("other/Foreign.vnf"), {QStringLiteral("[main]")});
        writeLines(QStringLiteral("other/Temp/Project.cfg"), {QStringLiteral("[Editor]")});
        writeLines(QStringLiteral("other/keep.txt"), {QStringLiteral("x")});
        if (c.resIsAFile)
            writeLines(QStringLiteral("other/Res"), {QStringLiteral("a file of the user's")});
        const QMap<QString, QByteArray> before = folderContent(path(QStringLiteral("other")));
        messages.clear();
        answer = QMessageBox::Yes;
        ReplaceProject->sDirectoryEdit1->setText(path(QStringLiteral("other")));
        {
            // The optional stays empty when room is 0, so the second case runs with no size limit.
            // A limit that is set is lifted at the closing brace, before the checks.
            std::optional<FileSizeLimit> full;
            if (c.room > 0)
                full.emplace(c.room);
            ReplaceProject->BitBtn1Click();
        }
        ASSERT_FALSE(messages.isEmpty());
        // The failure report starts with its fixed words and names the file or entry that failed:
        // big.bin for the full disk, Res for the file in the way.
        EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Проект не перенесен"))) << messages.last().toStdString();
        EXPECT_TRUE(messages.last().contains(QString::fromUtf8(c.told))) << messages.last().toStdString();
        EXPECT_EQ(folderContent(path(QStringLiteral("other"))), before);
        EXPECT_EQ(ProjectDir, open);
        EXPECT_EQ(RecentProjects, recent);
        // The source project is untouched, the open project and the recent list are as before, and
        // Panel1 is hidden again after the failure.
        EXPECT_TRUE(exists(QStringLiteral("Project/Res/big.bin")));
        EXPECT_TRUE(ReplaceProject->Panel1->isHidden());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NewProjectTest, TransferIntoAFolderOfTheOpenProjectIsRefused)
{
    // The open project lies in tx/Res: tx's own Res is that project.
    writeLines(QStringLiteral("tx/Res/Project.vlnpr"), {QStringLiteral("Main")});
    writeLines(QStringLiteral("tx/Res/Main.vnf"), {QStringLiteral("[main]")});
    writeLines(QStringLiteral("tx/Res/Res/pic.bmp"), {QStringLiteral("x")});
    writeLines(QStringLiteral("tx/notes.txt"), {QStringLiteral("mine")});
    // The open project lives in tx/Res and has its own Res/Res/pic.bmp, so the three targets are
    // the folder around the project, the project's folder itself and a folder inside the project's
    // Res.
    ASSERT_TRUE(LoadProject->OpenAtOnce(1, {}, path(QStringLiteral("tx/Res"))));
    const QMap<QString, QByteArray> before = folderContent(path(QStringLiteral("tx")));
    const struct {
        const char *folder, *told;
    } cases[] = {
        {"tx", "открытый проект находится в ней"},
        {"tx/Res", "Проект уже находится в папке"},
        {"tx/Res/Res/Sprites", "самого проекта, которая переносится"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        messages.clear();
        // Each target is refused with a single message and no question, and the whole of tx, the
        // project included, keeps its bytes.
        answer = QMessageBox::Yes;   // no question is asked: nothing to say yes to
        ReplaceProject->sDirectoryEdit1->setText(path(QLatin1String(c.folder)));
        ReplaceProject->BitBtn1Click();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.told))) << messages[0].toStdString();
        EXPECT_EQ(folderContent(path(QStringLiteral("tx"))), before);
        EXPECT_EQ(ProjectDir, path(QStringLiteral("tx/Res/")));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NewProjectTest, TransferDialogAsTheUserSeesIt)
{
    modalHook = nullptr;
    answerNextModal<QDialog>(
        "the transfer dialog", [] { EXPECT_EQ(ReplaceProject->exec(), int(QDialog::Rejected)); },
        [](QDialog &) {
            // A sample path is typed and Panel1 shown only to fill the screenshot. BitBtn2 then
            // closes the dialog as Rejected, so nothing is transferred.
            ReplaceProject->sDirectoryEdit1->setText(QStringLiteral("/home/user/Projects/Menu"));
            ReplaceProject->Panel1->show();
            EXPECT_TRUE(QFile::exists(saveScreenshot(ReplaceProject, QStringLiteral("transfer.png"))));
            ReplaceProject->BitBtn2->click();
        });
    EXPECT_EQ(ReplaceProject->windowTitle(), QStringLiteral("Перенос проекта..."));
    // After the dialog closes, its title is checked and Label2 must be hidden.
    EXPECT_TRUE(ReplaceProject->Label2->isHidden());
}

} // namespace

// The forms of the project through their buttons, menu items and the name field.
#include "designer/shell/application.h"
#include "designer/designerstate.h"
#include "designer/messages.h"
#include "designer/project/projectforms.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "designer_fixture.h"
#include "modals.h"
#include "projectfiles/inibox.h"
#include "projectfiles/virtualinifile.h"
#include "startup_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace vrl;
using namespace vrl::test;

namespace {

class ProjectFormsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        forms = Form1->findChild<ProjectForms *>();
        ASSERT_NE(forms, nullptr);
        surface = Form1->surface();
        ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
        answers[QString::fromUtf8(kDeleteFormCaption)] = QMessageBox::Yes;
    }
    QToolButton *button(const char *name) const
    {
        auto *b = Form1->findChild<QToolButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    QAction *popupItem(const char *name) const
    {
        QAction *a = Form1->findChild<QAction *>(QLatin1String(name));
        EXPECT_TRUE(a && Form1->FormsPopur->actions().contains(a)) << name;
        return a;
    }
    // Types a name into the form name field and presses the new-form button.
    void newForm(const QString &name)
    {
        Form1->Edit1->setText(name);
        button("SpeedButton33")->click();
    }
    // Types a name into the form name field and presses Enter there: the shown form is renamed.
    // The texts of the messages it showed.
    QStringList renameTo(const QString &name)
    {
        messages.clear();
        Form1->Edit1->setText(name);
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        return messages;
    }
    QStringList tabs() const
    {
        QStringList names;
        for (int i = 0; i < Form1->ListForm->count(); ++i)
            names << Form1->ListForm->tabText(i);
        return names;
    }
    QStringList listFile() const
    {
        return QString::fromUtf8(read(QStringLiteral("Project/Project.vlnpr"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    void placeButton(const QString &name, QPoint at)
    {
        Form1->CreateDesignObject(QStringLiteral("TVLNButton"), name)->move(at);
        Form1->SaveObjectsToStores(QStringLiteral("null"));
    }
    QStringList objectNames() const
    {
        QStringList names;
        for (int i = 0; i < Form1->box->count(); ++i)
            names << Form1->box->itemText(i);
        return names;
    }
    // Three forms A, B, C with one button each, saved, A on the surface.
    void threeForms()
    {
        for (const char *f : {"B", "C"}) {
            newForm(QLatin1String(f));
            placeButton(QStringLiteral("In") + QLatin1String(f), QPoint(8, 8));
        }
        Form1->SwitchToForm(0);
        Form1->Edit1->setText(QStringLiteral("A"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        placeButton(QStringLiteral("InA"), QPoint(8, 8));
        Form1->SwitchToForm(0);
    }

    ProjectForms *forms = nullptr;
    TForm2 *surface = nullptr;
    QStringList errors;
};

TEST(FormNames, ValidNamesAndTheNameFieldsKeyFilter)
{
    const struct {
        const char *name;
        bool valid;
    } cases[] = {
        {"A", true}, {"a1", true}, {"Main_Form2", true}, {"x9_", true},
        {"", false}, {"1a", false}, {"_a", false}, {"-a", false}, {"a-b", false}, {"ab-", false}, {"a b", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidFormName(QString::fromUtf8(c.name)), c.valid) << c.name;
    EXPECT_FALSE(IsValidFormName(QStringLiteral("Форма")));
    EXPECT_TRUE(FormNameKeyAccepted(u'_', 0));
    EXPECT_FALSE(FormNameKeyAccepted(u'7', 0));
    EXPECT_TRUE(FormNameKeyAccepted(u'7', 3));
    EXPECT_FALSE(FormNameKeyAccepted(u'-', 3));
}

TEST_F(ProjectFormsTest, NameFieldTakesOnlyWhatANameMayHold)
{
    Form1->Edit1->clear();
    Form1->Edit1->setFocus();
    QTest::keyClicks(Form1->Edit1, QStringLiteral("1ab-2 _c"));
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("ab2_c"));
    QTest::keyClick(Form1->Edit1, Qt::Key_Home);
    QTest::keyClicks(Form1->Edit1, QStringLiteral("9Z"));
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("Zab2_c"));
}

TEST_F(ProjectFormsTest, NewFormFromTheNameFieldOrAskedOrRefused)
{
    placeButton(QStringLiteral("Button_1"), QPoint(16, 16));
    newForm(QStringLiteral("Second"));
    EXPECT_EQ(Form1->FormNames(), (QStringList{QStringLiteral("MainForm"), QStringLiteral("Second")}));
    EXPECT_EQ(tabs(), Form1->FormNames());
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("Second"));
    EXPECT_EQ(Form1->ListForm->currentIndex(), 1);
    EXPECT_TRUE(objectNames().isEmpty());
    EXPECT_EQ(read(QStringLiteral("Project/Second.vnf")), read(QStringLiteral("Temples/Def.vnf")));
    EXPECT_TRUE(exists(QStringLiteral("Project/Second.vnb")));
    EXPECT_EQ(listFile(), Form1->FormNames());
    // The form that was shown kept its object.
    Form1->SwitchToForm(0);
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("Button_1")});

    // Refused names change nothing.
    for (const char *bad : {"3rd", "mainform", "Sec-ond", ""}) {
        SCOPED_TRACE(bad);
        messages.clear();
        newForm(QLatin1String(bad));
        EXPECT_EQ(messages, QStringList{u'"' + QLatin1String(bad) + QStringLiteral("\" - is not correct name!")});
        EXPECT_EQ(Form1->FormNames().size(), 2);
    }

    // Asked in an input box, from the tab bar's button and from the forms menu.
    QStringList asked;
    answerModal(QStringLiteral("InputQuery"), [&](QDialog &dialog) {
        auto &box = static_cast<QInputDialog &>(dialog);
        asked << box.windowTitle() + u'|' + box.labelText();
        if (asked.size() == 1) {
            EXPECT_TRUE(QFile::exists(saveScreenshot(&box, QStringLiteral("newform-name.png"))));
        }
        if (asked.size() == 3)
            return;   // cancelled
        box.setTextValue(asked.size() == 1 ? QStringLiteral("Third") : QStringLiteral("Fourth"));
        box.accept();
    });
    button("SpeedButton13")->click();
    popupItem("N73")->trigger();
    popupItem("N73")->trigger();   // cancelled
    // Asked in the interface's language.
    EXPECT_EQ(asked, QStringList(3, QStringLiteral("Новая форма|Название формы:")));
    EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "Second", "Third", "Fourth"}));
    EXPECT_EQ(Form1->FrontPanel(), Form1->p_Forms);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(ProjectFormsTest, CopyTakesTheStoresUnderTheNextFreeName)
{
    placeButton(QStringLiteral("Button_1"), QPoint(16, 16));
    for (int round = 0; round < 2; ++round)
        button("SpeedButton23")->click();
    EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "MainForm_1", "MainForm_2"}));
    EXPECT_EQ(tabs(), Form1->FormNames());
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm_2.vnf")).contains("Name=\"Button_1\""));
    EXPECT_EQ(read(QStringLiteral("Project/MainForm_1.vnb")), read(QStringLiteral("Project/MainForm.vnb")));
    Form1->SwitchToForm(2);
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("Button_1")});
}

TEST_F(ProjectFormsTest, RenameWithEnterMovesFilesListAndTab)
{
    newForm(QStringLiteral("Second"));
    placeButton(QStringLiteral("Button_1"), QPoint(16, 16));
    Form1->Edit1->setText(QStringLiteral("About"));
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "About"}));
    EXPECT_EQ(tabs(), Form1->FormNames());
    EXPECT_FALSE(exists(QStringLiteral("Project/Second.vnf")));
    EXPECT_TRUE(read(QStringLiteral("Project/About.vnf")).contains("Name=\"Button_1\""));
    EXPECT_EQ(listFile(), Form1->FormNames());
    EXPECT_EQ(Form1->StatusPanel0->text(), QStringLiteral("Проект успешно сохранен..."));
    // Edits after the rename belong to the renamed form.
    placeButton(QStringLiteral("Button_2"), QPoint(16, 64));
    Form1->SwitchToForm(0);
    Form1->SwitchToForm(1);
    EXPECT_EQ(objectNames(), (QStringList{"Button_1", "Button_2"}));

    // The same name does nothing; another form's name, in any case, and bad names are refused.
    for (const char *bad : {"MAINFORM", "9lives"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(renameTo(QLatin1String(bad)).size(), 1);
        EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "About"}));
    }
    EXPECT_TRUE(renameTo(QStringLiteral("About")).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A rename offers to carry the new name into every script of the project that names the form
// (the forms' event lists, the shown form's included, and the Package scripts), listing them;
// No keeps the scripts, Yes changes them in both copies of each form and nothing else of them.
TEST_F(ProjectFormsTest, RenameOffersToCarryTheNameIntoTheScriptsThatNameIt)
{
    const QStringList menu{"LoadForm(`Video`)", "Video.Video_1.Play", "Message(\"Video\")", "MyVideo.Play"};
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"))->setProperty("CodeList", menu);
    newForm(QStringLiteral("Video"));
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Video_1"))
        ->setProperty("CodeList", QStringList{"Video.Hide"});
    writeLines(QStringLiteral("Project/Package/menu.vlnsc"), {QStringLiteral("ShowForm(`Video`, 7)")});
    const QString caption = QString::fromUtf8(kRenameFormCaption);

    answers[caption] = QMessageBox::No;
    EXPECT_EQ(renameTo(QStringLiteral("Clip")),
              QStringList{CarryFormNameQuestion(QStringLiteral("Video"), QStringLiteral("Clip"),
                                                {"MainForm.Button_1 (CodeList)", "Clip.Video_1 (CodeList)",
                                                 "Package\\menu.vlnsc"})});
    EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "Clip"}));
    EXPECT_EQ(ReadIniList(DesignFormStore().ini(QStringLiteral("MainForm")), QStringLiteral("obj_1"), QStringLiteral("r")), menu);
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnf")).contains("LoadForm(`Video`)"));
    // Back to its name: no script names Clip, so nothing is asked.
    EXPECT_TRUE(renameTo(QStringLiteral("Video")).isEmpty());

    answers[caption] = QMessageBox::Yes;
    EXPECT_EQ(renameTo(QStringLiteral("Film")).size(), 1);
    EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "Film"}));
    const QStringList carried{"LoadForm(`Film`)", "Film.Video_1.Play", "Message(\"Video\")", "MyVideo.Play"};
    EXPECT_EQ(ReadIniList(DesignFormStore().ini(QStringLiteral("MainForm")), QStringLiteral("obj_1"), QStringLiteral("r")), carried);
    const QByteArray design = read(QStringLiteral("Project/MainForm.vnf"));
    const QByteArray build = read(QStringLiteral("Project/MainForm.vnb"));
    EXPECT_TRUE(design.contains("LoadForm(`Film`)") && !design.contains("`Video`")) << design.constData();
    EXPECT_TRUE(build.contains("`Film`") && build.contains("FILM.VIDEO_1") && !build.contains("VIDEO.VIDEO_1")) << build.constData();
    EXPECT_TRUE(design.contains("Caption=\"Button_1\""));
    // The shown form, loaded again, has its own script carried too; so has the package.
    EXPECT_EQ(surface->findChild<QWidget *>(QStringLiteral("Video_1"))->property("CodeList").toStringList(),
              QStringList{"Film.Hide"});
    EXPECT_EQ(read(QStringLiteral("Project/Package/menu.vlnsc")), QByteArray("ShowForm(`Film`, 7)\r\n"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// F9 names, in the designer's window, each script that opens or addresses a form or object the
// project lacks and each object whose file Res lacks; the program is still built and started.
TEST_F(ProjectFormsTest, CompileAndRunNamesWhatTheScriptsAskForAndTheProjectLacks)
{
    const QByteArray launcher = qgetenv("VRL_MENU_LAUNCHER");
    qputenv("VRL_MENU_LAUNCHER", "/bin/true");
    const auto restore = qScopeGuard([&] {
        if (launcher.isEmpty())
            qunsetenv("VRL_MENU_LAUNCHER");
        else
            qputenv("VRL_MENU_LAUNCHER", launcher);
    });
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"))
        ->setProperty("CodeList", QStringList{"LoadForm(`Video`)", "Video.Video_1.Play"});
    messages.clear();
    QAction *compil = Form1->findChild<QAction *>(QStringLiteral("Compil"));
    ASSERT_NE(compil, nullptr);
    compil->trigger();
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages[0].contains(
        QStringLiteral("Сценарий \"MainForm.Button_1 (CodeList)\" открывает форму \"Video\", которой нет в проекте.")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("обращается к \"Video.Video_1\"")));
    EXPECT_TRUE(read(QStringLiteral("Project/Menu.exe")).startsWith("MZ"));

    // Once the form is there, F9 says nothing.
    newForm(QStringLiteral("Video"));
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Video_1"));
    messages.clear();
    compil->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(ProjectFormsTest, MoveSwapsEntriesAndTabsAndWritesTheList)
{
    threeForms();
    // The first cannot move towards the start, the last not towards the end.
    button("SpeedButton49")->click();
    EXPECT_EQ(Form1->FormNames(), (QStringList{"A", "B", "C"}));
    button("SpeedButton50")->click();
    EXPECT_EQ(Form1->FormNames(), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(listFile(), Form1->FormNames());
    popupItem("N76")->trigger();
    EXPECT_EQ(Form1->FormNames(), (QStringList{"B", "C", "A"}));
    popupItem("N76")->trigger();
    EXPECT_EQ(Form1->FormNames(), (QStringList{"B", "C", "A"}));
    popupItem("N75")->trigger();
    EXPECT_EQ(Form1->FormNames(), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(tabs(), Form1->FormNames());
    EXPECT_EQ(listFile(), Form1->FormNames());
    // The selection followed the moved form, which is still on the surface.
    EXPECT_EQ(Form1->CurrentFormName(), QStringLiteral("A"));
    EXPECT_EQ(Form1->ListForm->currentIndex(), 1);
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("InA")});
    Form1->SwitchToForm(2);
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("InC")});
}

TEST_F(ProjectFormsTest, DeleteAsksFirstNamingTheFormAndEnterKeepsIt)
{
    threeForms();
    // The real question, answered with the keys and the mouse.
    const auto deleteWith = [this](const std::function<void(QMessageBox &)> &press) {
        QString text;
        answerRealMessageBox([this] { QTest::mouseClick(button("SpeedButton24"), Qt::LeftButton); },
                             [&](QMessageBox &box) {
                                 text = box.text();
                                 press(box);
                             });
        return text;
    };
    const QString question = QStringLiteral("Удалить форму \"A\" вместе с ее файлами?\nA.vnf\nA.vnb");
    const struct {
        const char *what;
        std::function<void(QMessageBox &)> press;
        bool deleted;
    } steps[] = {
        {"Enter", [](QMessageBox &box) {
             saveScreenshot(&box, QStringLiteral("delete-form-question.png"));
             EXPECT_TRUE(QTest::qWaitForWindowActive(&box)) << "the question did not become the active window";
             // The key goes to the box's own focus: the application's may still be the surface.
             keyToWindow(box, Qt::Key_Return);
         }, false},
        {"No", [](QMessageBox &box) { QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); }, false},
        {"Yes", [](QMessageBox &box) { QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); }, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(deleteWith(step.press), question);
        EXPECT_EQ(Form1->FormNames(), (step.deleted ? QStringList{"B", "C"} : QStringList{"A", "B", "C"}));
        EXPECT_EQ(tabs(), Form1->FormNames());
        EXPECT_EQ(exists(QStringLiteral("Project/A.vnf")), !step.deleted);
        EXPECT_EQ(exists(QStringLiteral("Project/A.vnb")), !step.deleted);
        EXPECT_EQ(Form1->ShownFormName(), step.deleted ? QStringLiteral("B") : QStringLiteral("A"));
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ProjectFormsTest, DeleteAsksBeforeRemovingResourcesOfTheFormsName)
{
    writeLines(QStringLiteral("Project/Res/Intro2.ico"), {QStringLiteral("x")});
    for (const QMessageBox::StandardButton a : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(a == QMessageBox::Yes ? "Yes" : "No");
        newForm(QStringLiteral("Intro"));
        ASSERT_EQ(Form1->CurrentFormName(), QStringLiteral("Intro"));
        writeLines(QStringLiteral("Project/Res/Intro.png"), {QStringLiteral("x")});
        writeLines(QStringLiteral("Project/Res/intro.txt"), {QStringLiteral("x")});
        messages.clear();
        answer = a;
        button("SpeedButton24")->click();
        EXPECT_EQ(messages, (QStringList{QStringLiteral("Удалить форму \"Intro\" вместе с ее файлами?\nIntro.vnf\nIntro.vnb"),
                                         QStringLiteral("В папке ресурсов есть файлы с тем же именем:\nIntro.png\nintro.txt\nУдалить их?")}));
        EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
        EXPECT_FALSE(exists(QStringLiteral("Project/Intro.vnf")));
        EXPECT_EQ(exists(QStringLiteral("Project/Res/Intro.png")), a == QMessageBox::No);
        EXPECT_EQ(exists(QStringLiteral("Project/Res/intro.txt")), a == QMessageBox::No);
        EXPECT_TRUE(exists(QStringLiteral("Project/Res/Intro2.ico")));
    }
    // A form without such files is deleted after its own question only.
    newForm(QStringLiteral("Plain"));
    messages.clear();
    button("SpeedButton24")->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Удалить форму \"Plain\" вместе с ее файлами?\nPlain.vnf\nPlain.vnb")});
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
}

TEST_F(ProjectFormsTest, DeleteRemovesTheFormsFilesAndOnlyItsOwnResources)
{
    threeForms();
    writeLines(QStringLiteral("Project/Res/A.bmp"), {QStringLiteral("x")});
    writeLines(QStringLiteral("Project/Res/Arrow.ico"), {QStringLiteral("x")});
    answer = QMessageBox::Yes;
    button("SpeedButton24")->click();
    EXPECT_EQ(Form1->FormNames(), (QStringList{"B", "C"}));
    EXPECT_EQ(tabs(), Form1->FormNames());
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("B"));
    EXPECT_EQ(objectNames(), QStringList{QStringLiteral("InB")});
    EXPECT_FALSE(exists(QStringLiteral("Project/A.vnf")));
    EXPECT_FALSE(exists(QStringLiteral("Project/A.vnb")));
    EXPECT_FALSE(exists(QStringLiteral("Project/Res/A.bmp")));
    EXPECT_TRUE(exists(QStringLiteral("Project/Res/Arrow.ico")));
    // Deleting a later form selects the one before it; the only form stays.
    Form1->SwitchToForm(1);
    popupItem("N72")->trigger();
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("B")});
    button("SpeedButton14")->click();
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("B")});
    EXPECT_TRUE(exists(QStringLiteral("Project/B.vnf")));
}

// The question names the form's files that go, and only those go: files that merely begin with
// its name stay, and a form without files says so.
TEST_F(ProjectFormsTest, DeleteNamesTheFilesThatGoAndOnlyThoseGo)
{
    threeForms();
    Form1->SwitchToForm(1);
    // B has lost its build copy; beside it lie files that only begin with its name.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Project/B.vnb"))));
    writeLines(QStringLiteral("Project/B.vnf.bak"), {QStringLiteral("backup")});
    writeLines(QStringLiteral("Project/B_old.vnf"), {QStringLiteral("[main]")});
    messages.clear();
    answer = QMessageBox::Yes;
    button("SpeedButton24")->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Удалить форму \"B\" вместе с ее файлами?\nB.vnf")});
    EXPECT_EQ(Form1->FormNames(), (QStringList{"A", "C"}));
    EXPECT_FALSE(exists(QStringLiteral("Project/B.vnf")));
    EXPECT_EQ(read(QStringLiteral("Project/B.vnf.bak")), QByteArray("backup\r\n"));
    EXPECT_TRUE(exists(QStringLiteral("Project/B_old.vnf")));
    EXPECT_TRUE(exists(QStringLiteral("Project/A.vnf")));
    EXPECT_TRUE(exists(QStringLiteral("Project/C.vnb")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A form's rename moves its own files and never writes over another file of the new name: one
// in any letter case, a link that leads nowhere and a folder are refused, and stay as they were.
TEST_F(ProjectFormsTest, RenameNeverWritesOverAFileOfTheNewName)
{
    newForm(QStringLiteral("Second"));
    placeButton(QStringLiteral("Button_1"), QPoint(16, 16));
    QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_S));
    writeLines(QStringLiteral("elsewhere/keep.txt"), {QStringLiteral("outside")});
    const struct {
        const char *name, *obstacle;
        std::function<void(const QString &)> make;
    } cases[] = {
        {"Other", "Project/other.VNB", [this](const QString &p) { writeLines(p, {QStringLiteral("[main]"), QStringLiteral("theirs=\"1\"")}); }},
        {"Linked", "Project/Linked.vnb", [this](const QString &p) { QFile::link(path(QStringLiteral("elsewhere/none.vnb")), path(p)); }},
        {"Folder", "Project/Folder.vnf", [this](const QString &p) { QDir().mkpath(path(p)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString obstacle = QString::fromUtf8(c.obstacle);
        c.make(obstacle);
        const QMap<QString, QByteArray> before = folderContent(path(QStringLiteral("Project")));
        EXPECT_EQ(renameTo(QString::fromUtf8(c.name)).size(), 1);
        EXPECT_EQ(folderContent(path(QStringLiteral("Project"))), before);
        EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "Second"}));
        EXPECT_FALSE(exists(QStringLiteral("elsewhere/none.vnb")));
    }
    // A free name takes the form's own files, and nothing else moves.
    EXPECT_TRUE(renameTo(QStringLiteral("Third")).isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("Project/Second.vnf")));
    EXPECT_TRUE(read(QStringLiteral("Project/Third.vnf")).contains("Name=\"Button_1\""));
    EXPECT_EQ(read(QStringLiteral("Project/other.VNB")), QByteArray("[main]\r\ntheirs=\"1\"\r\n"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Project/Folder.vnf"))).isDir());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Project/Linked.vnb"))).isSymLink());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A form that does not load is left out of the project, and the opening says which and why. Its
// files, and any form files outside the list, are never written over: a new form of that name
// gets a free one, a copy skips it, a rename onto it is refused.
TEST_F(ProjectFormsTest, FormFilesOutsideTheListAreNeverWrittenOver)
{
    const auto put = [this](const QString &relative, const QByteArray &bytes) {
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << relative.toStdString();
        f.write(bytes);
    };
    writeLines(QStringLiteral("work/Project.vlnpr"), {QStringLiteral("Main"), QStringLiteral("Old")});
    writeLines(QStringLiteral("work/Main.vnf"), {QStringLiteral("[main]")});
    const QMap<QString, QByteArray> unlisted{{QStringLiteral("work/Old.vnf"), QByteArray("[main]\0w=\"1\"", 12)},
                                             {QStringLiteral("work/Old.vnb"), "[main]\r\nintact=\"1\"\r\n"},
                                             {QStringLiteral("work/UPPER.VNF"), "[main]\r\nupper=\"1\"\r\n"},
                                             {QStringLiteral("work/Half.vnb"), "[main]\r\nhalf=\"1\"\r\n"},
                                             {QStringLiteral("work/Main_1.vnf"), "[main]\r\ncopy=\"1\"\r\n"}};
    for (auto it = unlisted.cbegin(); it != unlisted.cend(); ++it)
        put(it.key(), it.value());
    const auto unlistedKept = [&] {
        for (auto it = unlisted.cbegin(); it != unlisted.cend(); ++it)
            EXPECT_EQ(read(it.key()), it.value()) << it.key().toStdString();
    };

    fileAnswers[QStringLiteral("Open")] = path(QStringLiteral("work/Project.vlnpr"));
    QString told;
    answerRealMessageBox([this] { button("SpeedButton7")->click(); },
                         [&told](QMessageBox &box) {
                             told = box.text();
                             saveScreenshot(&box, QStringLiteral("form-left-out.png"));
                             box.button(QMessageBox::Ok)->click();
                         });
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("Main")});
    EXPECT_TRUE(told.contains(QStringLiteral("\"Old\": Файл \"%1\" не является файлом формы: в нем двоичные данные")
                                  .arg(path(QStringLiteral("work/Old.vnf")))))
        << told.toStdString();
    unlistedKept();

    // A new form of such a name gets a free one, and the user is told.
    QString freeName;
    answerRealMessageBox([this] { newForm(QStringLiteral("Old")); },
                         [&freeName](QMessageBox &box) {
                             freeName = box.text();
                             saveScreenshot(&box, QStringLiteral("new-form-free-name.png"));
                             box.button(QMessageBox::Ok)->click();
                         });
    EXPECT_TRUE(freeName.contains(QStringLiteral("\"Old1\""))) << freeName.toStdString();
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("Old1"));
    // Files of either kind, in any letter case, take the name.
    const struct {
        const char *asked, *given;
    } fresh[] = {{"Upper", "Upper1"}, {"Half", "Half1"}, {"Fresh", "Fresh"}};
    for (const auto &c : fresh) {
        SCOPED_TRACE(c.asked);
        messages.clear();
        newForm(QLatin1String(c.asked));
        EXPECT_EQ(Form1->ShownFormName(), QLatin1String(c.given));
        EXPECT_TRUE(exists(QStringLiteral("work/%1.vnf").arg(QLatin1String(c.given))));
        EXPECT_EQ(messages.size(), qsizetype(qstrcmp(c.asked, c.given) != 0)) << messages.join(u'|').toStdString();
    }
    Form1->SwitchToForm(0);
    button("SpeedButton23")->click();
    EXPECT_EQ(Form1->FormNames(), (QStringList{"Main", "Old1", "Upper1", "Half1", "Fresh", "Main_2"}));

    // A rename onto files outside the list is refused naming them; one that changes only the
    // letter case of the form's own files is no such rename.
    for (const char *taken : {"Old", "Upper"}) {
        SCOPED_TRACE(taken);
        const QStringList told = renameTo(QLatin1String(taken));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(qstrcmp(taken, "Old") == 0 ? QStringLiteral("Old.vnf, Old.vnb") : QStringLiteral("UPPER.VNF")))
            << told[0].toStdString();
        EXPECT_EQ(Form1->FormNames().constFirst(), QStringLiteral("Main"));
        EXPECT_TRUE(exists(QStringLiteral("work/Main.vnf")));
    }
    EXPECT_TRUE(renameTo(QStringLiteral("MAIN")).isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(Form1->FormNames().constFirst(), QStringLiteral("MAIN"));
    EXPECT_TRUE(exists(QStringLiteral("work/MAIN.vnf")));

    QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_S));
    unlistedKept();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A project without a form it can open starts with a form of its own, never over form files
// that are there: a MainForm whose design file is there is taken as it is.
TEST_F(ProjectFormsTest, AProjectWithoutAFormThatLoadsGetsOneBesideWhatIsThere)
{
    const struct {
        const char *what, *folder;
        QStringList list;
        const char *vnf, *vnb;   // nullptr: no such file
        const char *form;
        qsizetype told;
    } cases[] = {
        {"its only form does not load", "one", {"MainForm"}, "no form at all", "[main]", "MainForm1", 1},
        {"an empty list beside a MainForm", "two", {}, "[main]", nullptr, "MainForm", 0},
        {"an empty list beside the build file of a MainForm", "three", {}, nullptr, "[main]", "MainForm1", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QLatin1String(c.folder) + u'/';
        writeLines(folder + QStringLiteral("Project.vlnpr"), c.list);
        if (c.vnf)
            writeLines(folder + QStringLiteral("MainForm.vnf"), {QLatin1String(c.vnf), QStringLiteral("mark=\"vnf\"")});
        if (c.vnb)
            writeLines(folder + QStringLiteral("MainForm.vnb"), {QLatin1String(c.vnb), QStringLiteral("mark=\"vnb\"")});
        const QByteArray design = read(folder + QStringLiteral("MainForm.vnf")), build = read(folder + QStringLiteral("MainForm.vnb"));
        fileAnswers[QStringLiteral("Open")] = path(folder + QStringLiteral("Project.vlnpr"));
        messages.clear();
        button("SpeedButton7")->click();
        EXPECT_EQ(Form1->FormNames(), QStringList{QLatin1String(c.form)});
        EXPECT_EQ(messages.size(), c.told) << messages.join(u'|').toStdString();
        EXPECT_EQ(read(folder + QStringLiteral("MainForm.vnf")), design);
        if (qstrcmp(c.form, "MainForm") != 0) {
            placeButton(QStringLiteral("Button_1"), QPoint(8, 8));
            QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_S));
            EXPECT_TRUE(read(folder + QLatin1String(c.form) + QStringLiteral(".vnf")).contains("Button_1"));
            EXPECT_EQ(read(folder + QStringLiteral("MainForm.vnf")), design);
            EXPECT_EQ(read(folder + QStringLiteral("MainForm.vnb")), build);
        }
    }
}

TEST_F(ProjectFormsTest, RevertDropsWhatTheStoresDoNotHold)
{
    placeButton(QStringLiteral("Button_1"), QPoint(16, 16));
    auto *b = qobject_cast<QWidget *>(surface->FindComponent(QStringLiteral("Button_1")));
    b->move(200, 120);   // not saved into the stores
    Form1->findChild<QAction *>(QStringLiteral("N44"))->trigger();
    b = qobject_cast<QWidget *>(surface->FindComponent(QStringLiteral("Button_1")));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pos(), QPoint(16, 16));
    EXPECT_FALSE(Form1->Panel5->isVisible());
    EXPECT_EQ(Form1->findChild<QAction *>(QStringLiteral("N44"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));

    // Showing the form list saves the surface into the stores: revert keeps the move then.
    b->move(200, 120);
    button("SpeedButton34")->click();
    EXPECT_EQ(Form1->FrontPanel(), Form1->p_Forms);
    Form1->findChild<QAction *>(QStringLiteral("N44"))->trigger();
    EXPECT_EQ(qobject_cast<QWidget *>(surface->FindComponent(QStringLiteral("Button_1")))->pos(), QPoint(200, 120));
}

// "Вернуть" says when it can do nothing: once the form is saved nothing can come back, so its
// item is disabled and its key says so; an edit or a delete not saved yet enables it again,
// and after it has brought the form back there is nothing left to bring.
TEST_F(ProjectFormsTest, VernutIsDisabledWhenNothingCanComeBack)
{
    placeButton(QStringLiteral("Button_1"), QPoint(16, 16));
    placeButton(QStringLiteral("Button_2"), QPoint(16, 64));
    QAction *revert = Form1->findChild<QAction *>(QStringLiteral("N44"));
    QMenu *edit = Form1->findChild<QMenu *>(QStringLiteral("Edit2"));
    ASSERT_TRUE(revert && edit);
    const auto enabledInMenu = [&] {
        emit edit->aboutToShow();
        const bool enabled = revert->isEnabled();
        emit edit->aboutToHide();
        return enabled;
    };
    const auto buttonAt = [this](const char *name) {
        return qobject_cast<QWidget *>(surface->FindComponent(QLatin1String(name)))->pos();
    };
    const QString caption = surface->FindComponent(QStringLiteral("Button_2"))->property("Caption").toString();
    Form1->findChild<QAction *>(QStringLiteral("N67"))->trigger();
    EXPECT_FALSE(enabledInMenu());
    // The key still reaches the command, which says why nothing happens.
    Form1->StatusPanel0->clear();
    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form1->StatusPanel0->text(), QStringLiteral("Вернуть нечего: форма не менялась после сохранения."));

    const struct {
        const char *what;
        std::function<void()> change;
        std::function<void()> checkBack;
    } cases[] = {
        {"a move", [&] { surface->FindComponent(QStringLiteral("Button_1"))->setProperty("Left", 200); },
         [&] { EXPECT_EQ(buttonAt("Button_1"), QPoint(16, 16)); }},
        {"a caption", [&] { surface->FindComponent(QStringLiteral("Button_2"))->setProperty("Caption", QStringLiteral("Дальше")); },
         [&] { EXPECT_EQ(surface->FindComponent(QStringLiteral("Button_2"))->property("Caption").toString(), caption); }},
        {"the form's title", [&] { surface->setWindowTitle(QStringLiteral("Слайды")); },
         [&] { EXPECT_NE(surface->windowTitle(), QStringLiteral("Слайды")); }},
        {"a delete", [&] {
             surface->ClearCTRL();
             surface->AddControl(qobject_cast<QWidget *>(surface->FindComponent(QStringLiteral("Button_2"))));
             Form1->a_DelObjClick();
         },
         [&] { EXPECT_NE(surface->FindComponent(QStringLiteral("Button_2")), nullptr); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(enabledInMenu());
        revert->trigger();
        c.checkBack();
        EXPECT_FALSE(enabledInMenu());
    }
    // Outside its menu the item stays live for its key.
    EXPECT_TRUE(revert->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

} // namespace

// The project settings and skin dialogs: what they hold goes to Temp/Project.cfg and comes
// back from it through the one settings adapter, their edge cases and their pictures.
#include "common/klvcolordialogbtn.h"
#include "builder/form6.h"
#include "common/klveditfiles.h"
#include "common/modalhook.h"
#include "designer/dialogs/errordialog.h"
#include "designer/dialogs/infofile.h"
#include "designer/dialogs/skinmaster.h"
#include "designer/productinfo.h"
#include "designer/project/loadproject.h"
#include "designer/project/newproject.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designsurface.h"
#include "designer_fixture.h"
#include "platform/desktop.h"
#include "projectfiles/projectconfig.h"
#include "startup_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// The password mixes Latin and Cyrillic letters, so typing it, writing it to the file and reading
// it back all carry non-ASCII text. The tests also search SessionLog for this exact value to show
// it was never logged.
const QString kPassword = QStringLiteral("s3cret-пароль");

// Each test runs the designer in its own program folder. Both dialog globals must exist before a
// test body runs.
class SettingsDialogs : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The runtime module and the quiet config are written before start(), so they are already
        // there when the program starts.
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        // An ASSERT in SetUp ends the test before its body when either dialog global is null.
        ASSERT_TRUE(InfoFile && SkinMaster);
    }

    // Runs a menu command whose modal dialog `act` answers (it closes it, or it is rejected).
    void command(const char *action, const std::function<void(QDialog &)> &act)
    {
        // The hook lambda holds `act` by reference. That is sound only because the hook runs
        // inside a->trigger() below, while `act` is still alive. Every modal window's objectName
        // is recorded. An error dialog is not passed to `act`: its label text goes to `messages`,
        // so a test can count reported errors.
        modalHook = [&](QDialog &dialog) {
            modalWindows << dialog.objectName();
            if (auto *error = qobject_cast<Td_Excaption *>(&dialog))
                messages << error->Exc_Lab->text();
            else
                act(dialog);
        };
        // The action is found by object name among Form1's children. An ASSERT in this void helper
        // returns from the helper only, so the test goes on without the dialog having run.
        QAction *a = Form1->findChild<QAction *>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        // Events posted while the action ran are handled here, before the caller checks any
        // result.
        QApplication::processEvents();
    }

    // ProjectDir ends in a slash (the B/ check further down relies on that), so the relative part
    // is appended directly.
    QString configFile() const { return ProjectDir + QStringLiteral("Temp/Project.cfg"); }
    QByteArray saveConfig()
    {
        // The old file is removed first, so the returned bytes come only from this save. Two saves
        // can then be compared byte for byte.
        QFile::remove(configFile());
        Form1->forms().SaveINI(Form1->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
        return read(QStringLiteral("Project/Temp/Project.cfg"));
    }
    // A picture file under the project's Res folder; returns its full path.
    QString resPicture(const QString &relative, const char *format)
    {
        const QString file = ProjectDir + QStringLiteral("Res/") + relative;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(file, format)) << file.toStdString();
        return file;
    }
    // Each skin file holds a single line. The tests here only look at the names the skin dialog
    // lists.
    void makeSkins(const QStringList &names)
    {
        for (const QString &name : names)
            writeLines(QStringLiteral("Skins/") + name, {QStringLiteral("skin")});
    }
};

// A click on the box or radio button itself (a wide one takes clicks on its text only).
void clickBox(QAbstractButton *box)
{
    // The click lands 6 px from the left edge at half height, the start of the button, rather than
    // at its centre.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Types the text key by key (any letters, Cyrillic too) over the edit's text.
void typeInto(QLineEdit *edit, const QString &text)
{
    // selectAll makes the first character replace whatever the edit held.
    edit->selectAll();
    // Each character is sent as the event's text with no key code, so the edit inserts it whatever
    // letter it is.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST_F(SettingsDialogs, SettingsSetInTheDialogsComeBackFromTheFileIntoFreshDialogs)
{
    // The same .ico file is used twice: as the project icon bytes and later as the user cursor.
    // The two skins differ in the case of their extension.
    const QString cursor = resPicture(QStringLiteral("Cursor/arrow.ico"), "ICO");
    const QString splash = resPicture(QStringLiteral("Pics/splash.bmp"), "BMP");
    makeSkins({QStringLiteral("Blue.asz"), QStringLiteral("green.ASZ")});
    // The project icon of the build settings shows in the dialog.
    QFile icon(cursor);
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    // The icon bytes go to the build settings before the dialog opens, so Image1 must show a
    // picture when it does.
    Form6->setProjectIcon(icon.readAll());

    command("N85", [&](QDialog &) {
        TInfoFile &d = *InfoFile;
        EXPECT_FALSE(d.Image1->pixmap().isNull());
        clickBox(d.CheckBox1);
        typeInto(d.Edit1, QStringLiteral("admin"));
        typeInto(d.Edit2, kPassword);
        // Index 13 is read back below as "RUSSIAN_CHARSET", with FontCharset 204.
        d.ComboBox2->setCurrentIndex(13);
        clickBox(d.c_Tray);
        clickBox(d.CheckBox7);
        d.PageControl1->setCurrentIndex(1);
        clickBox(d.RadioButton1);
        // The colour button's signal is emitted directly, so no colour dialog opens.
        emit d.b_SelColor->colorSelected(clRed);
        clickBox(d.RadioButton2);
        // The full path is given. The settings keep it relative to Res with backslashes,
        // "Pics\\splash.bmp", and the edit shows only "splash.bmp".
        d.Edit5->SelectFile(splash);
        clickBox(d.CheckBox3);
        d.Edit6->selectAll();
        // The typed "15" replaces the selected text and becomes Loading.Sleep.
        QTest::keyClicks(d.Edit6, QStringLiteral("15"));
        d.PageControl1->setCurrentIndex(2);
        clickBox(d.CheckBox8);
        // The cursor name is stored as "\\Cursor\\arrow.ico", with a leading backslash, while the
        // loading picture has none. The assertions below expect exactly these strings.
        d.KLVEditFiles1->SelectFile(cursor);
        // Screenshots are taken page by page, ending on page 0 so that infofile.png shows the
        // first page.
        saveScreenshot(&d, QStringLiteral("../dialogs/infofile-cursors.png"));
        d.PageControl1->setCurrentIndex(1);
        saveScreenshot(&d, QStringLiteral("../dialogs/infofile-loading.png"));
        d.PageControl1->setCurrentIndex(0);
        saveScreenshot(&d, QStringLiteral("../dialogs/infofile.png"));
        // BitBtn4 is the button that accepts this dialog. The values are checked only after it.
        QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
    });
    command("N11", [&](QDialog &) {
        TSkinMaster &d = *SkinMaster;
        clickBox(d.CheckBox1);
        // Both skin files are listed although their extensions differ in case.
        ASSERT_EQ(d.ComboBox1->count(), 2);
        d.ComboBox1->setFocus();
        // The list is sorted by name ignoring case, so End selects "green.ASZ", after "Blue.asz".
        QTest::keyClick(d.ComboBox1, Qt::Key_End);
        // The track bar value is saved times ten: 18 becomes HueOffset 180.
        d.sTrackBar1->setValue(18);
        clickBox(d.c_SkinDialogs);
        saveScreenshot(&d, QStringLiteral("../dialogs/skinmaster.png"));
        QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
    });
    // OK in each dialog has already applied its values to the globals, before any save.
    EXPECT_EQ(ProjectSkinName, QStringLiteral("green.ASZ"));
    EXPECT_EQ(Form1->surface()->FontCharset, 204);

    // The bytes of this first save are the reference for the two round trips below.
    const QByteArray first = saveConfig();
    // Every setting made through the dialogs is checked as read back from Temp/Project.cfg.
    const ProjectSettings s = readProjectConfigFile(configFile());
    EXPECT_TRUE(s.InfoFile.Write && s.Security.Use && s.InfoFile.StayOnTop && s.Loading.ToTray);
    EXPECT_EQ(s.Security.L, QStringLiteral("admin"));
    EXPECT_EQ(s.Security.P, kPassword);
    EXPECT_EQ(s.CharSet.CharSet, 13);
    EXPECT_TRUE(s.Loading.Show && s.Loading.ShowImage && s.Loading.ImageTransparent);
    EXPECT_EQ(s.Loading.Image, QStringLiteral("Pics\\splash.bmp"));
    EXPECT_EQ(s.Loading.Color, clRed);
    EXPECT_EQ(s.Loading.Sleep, 15);
    EXPECT_TRUE(s.Cursors.UserCursor);
    EXPECT_EQ(s.Cursors.CursorName, QStringLiteral("\\Cursor\\arrow.ico"));
    EXPECT_FALSE(s.Cursors.HandCursor);
    EXPECT_TRUE(s.InfoFile.UseSkin);
    EXPECT_EQ(s.InfoFile.SkinName, QStringLiteral("green.ASZ"));
    EXPECT_EQ(s.InfoFile.HueOffset, 180);
    EXPECT_FALSE(s.InfoFile.SkinDialogs);
    // The password is kept for the runtime module and nowhere else.
    EXPECT_EQ(InfoFile->Edit2->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(SessionLog.join(u'\n').contains(kPassword));

    // Fresh dialogs, set by the loader's way in from the file, hold and write the same.
    delete InfoFile;
    delete SkinMaster;
    InfoFile = new TInfoFile(Form1);
    SkinMaster = new TSkinMaster(Form1);
    ProjectSkinName.clear();
    Form1->surface()->FontCharset = 1;
    Form1->forms().io().ProjectSettingsToControls(readProjectConfigFile(configFile()));
    EXPECT_EQ(Form1->surface()->FontCharset, 204);
    // Loading the file into fresh dialogs and saving again gives identical bytes, so the round
    // trip loses nothing.
    EXPECT_EQ(saveConfig(), first);

    command("N85", [&](QDialog &) {
        TInfoFile &d = *InfoFile;
        EXPECT_TRUE(d.CheckBox1->isChecked());
        // Ticking CheckBox1 enables the login and password edits. Loading must leave them enabled
        // too.
        EXPECT_TRUE(d.Edit2->isEnabled());
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("admin"));
        EXPECT_EQ(d.Edit2->text(), kPassword);
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("RUSSIAN_CHARSET"));
        EXPECT_TRUE(d.c_Tray->isChecked());
        EXPECT_TRUE(d.CheckBox7->isChecked());
        // The picture radio button is on, so the picture path edit is enabled and the colour text
        // edit is not. clRed shows as "$0000FF".
        EXPECT_TRUE(d.RadioButton2->isChecked());
        EXPECT_TRUE(d.Edit5->isEnabled());
        EXPECT_FALSE(d.Edit4->isEnabled());
        EXPECT_EQ(d.Edit4->text(), QStringLiteral("$0000FF"));
        EXPECT_EQ(d.Edit5->getText(), QStringLiteral("splash.bmp"));
        EXPECT_EQ(d.Edit6->value(), 15);
        EXPECT_TRUE(d.CheckBox8->isChecked());
        EXPECT_TRUE(d.KLVEditFiles1->getEnabled());
        EXPECT_EQ(d.KLVEditFiles1->getText(), QStringLiteral("arrow.ico"));
        EXPECT_FALSE(d.Image2->pixmap().isNull());
        // The hand cursor is off, so its file box and BitBtn6 stay disabled.
        EXPECT_FALSE(d.CheckBox9->isChecked());
        EXPECT_FALSE(d.KLVEditFiles2->isEnabled());
        EXPECT_FALSE(d.BitBtn6->isEnabled());
    });
    command("N11", [&](QDialog &) {
        TSkinMaster &d = *SkinMaster;
        EXPECT_TRUE(d.CheckBox1->isChecked());
        // With skins in use the group box holding the skin controls is visible.
        EXPECT_TRUE(d.sGroupBox1->isVisible());
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("green.ASZ"));
        EXPECT_EQ(d.sTrackBar1->value(), 18);
        EXPECT_FALSE(d.c_SkinDialogs->isChecked());
    });
    // This pass only looks at the dialogs without pressing OK, and the saved bytes still equal the
    // first save.
    EXPECT_EQ(saveConfig(), first);
    EXPECT_FALSE(SessionLog.join(u'\n').contains(kPassword));
}

TEST_F(SettingsDialogs, ClosingWithoutOkKeepsTheCopiedValues)
{
    // Esc and the window's button close the dialog as well; only OK copies the lock, the
    // character set and the tray switch.
    for (const bool escape : {true, false}) {
        // Both ways of closing run in turn, and each starts from the values the previous round
        // left.
        SCOPED_TRACE(escape ? "Esc" : "close button");
        command("N85", [&](QDialog &d) {
            clickBox(InfoFile->CheckBox1);
            typeInto(InfoFile->Edit1, QStringLiteral("guest"));
            InfoFile->ComboBox2->setCurrentIndex(0);
            clickBox(InfoFile->c_Tray);
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        });
        // The comma operator runs saveConfig first and discards its bytes, then reads the file it
        // wrote.
        const ProjectSettings s = (saveConfig(), readProjectConfigFile(configFile()));
        // These are the values of an untouched project: the info file is written, security is off,
        // the character set index is 4 and the tray switch is off.
        EXPECT_TRUE(s.InfoFile.Write);
        EXPECT_FALSE(s.Security.Use);
        EXPECT_EQ(s.Security.L, QString());
        EXPECT_EQ(s.CharSet.CharSet, 4);
        EXPECT_FALSE(s.Loading.ToTray);
        // The reopened dialog shows the stored values, not what was typed before closing. Edit1
        // stays disabled while CheckBox1 is unticked.
        command("N85", [&](QDialog &) {
            EXPECT_FALSE(InfoFile->CheckBox1->isChecked());
            EXPECT_FALSE(InfoFile->Edit1->isEnabled());
            EXPECT_EQ(InfoFile->Edit1->text(), QString());
            EXPECT_EQ(InfoFile->ComboBox2->currentIndex(), 4);
        });
    }
}

TEST_F(SettingsDialogs, StoredPathsKeepTheirTextAndMissingCursorsKeepWhatWasShown)
{
    const QString shown = resPicture(QStringLiteral("Cursor/shown.ico"), "ICO");
    const QString added = resPicture(QStringLiteral("Cursor/added.ico"), "ICO");
    const QString splash = resPicture(QStringLiteral("Pics/s.bmp"), "BMP");
    // addCursor is replaced before the dialog opens, so the path it returns is fixed. The checks
    // below expect the hand cursor to end up as the added.ico that resPicture created under
    // Res/Cursor.
    InfoFile->addCursor = [] { return QStringLiteral("C:\\Downloads\\added.cur"); };
    command("N85", [&](QDialog &) {
        TInfoFile &d = *InfoFile;
        clickBox(d.CheckBox8);
        d.KLVEditFiles1->SelectFile(shown);
        clickBox(d.CheckBox9);
        QTest::mouseClick(d.BitBtn6, Qt::LeftButton);
        clickBox(d.RadioButton2);
        d.Edit5->SelectFile(splash);
        QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
    });
    // The two cursor names are kept in different forms: the user cursor with a leading backslash,
    // the hand cursor without one.
    EXPECT_EQ(InfoFile->CursorName, QStringLiteral("\\Cursor\\shown.ico"));
    EXPECT_EQ(InfoFile->HandName, QStringLiteral("Cursor\\added.ico"));
    EXPECT_EQ(InfoFile->KLVEditFiles2->getText(), QStringLiteral("added.ico"));
    EXPECT_EQ(InfoFile->LoadingImage, QStringLiteral("Pics\\s.bmp"));
    // ProjectResourcePath turns the stored name back into an existing file under ProjectDir.
    EXPECT_TRUE(QFileInfo::exists(ProjectResourcePath(InfoFile->CursorName)));
    EXPECT_TRUE(ProjectResourcePath(InfoFile->CursorName).startsWith(ProjectDir));

    // A project whose cursor file is gone: the dialog shows what it showed, the name is kept.
    ProjectSettings s = Form1->forms().io().ProjectSettingsFromControls();
    s.Cursors.CursorName = QStringLiteral("Cursor\\gone.ico");
    Form1->forms().io().ProjectSettingsToControls(s);
    command("N85", [&](QDialog &) {
        EXPECT_EQ(InfoFile->KLVEditFiles1->getText(), QStringLiteral("shown.ico"));
        EXPECT_FALSE(InfoFile->Image2->pixmap().isNull());
        // "Отсутствует..." takes the loading picture back.
        clickBox(InfoFile->RadioButton3);
    });
    // The missing cursor's name is saved as given. Choosing the third radio button cleared both
    // the picture path and the Show flag.
    const ProjectSettings saved = (saveConfig(), readProjectConfigFile(configFile()));
    EXPECT_EQ(saved.Cursors.CursorName, QStringLiteral("Cursor\\gone.ico"));
    EXPECT_EQ(saved.Loading.Image, QString());
    EXPECT_FALSE(saved.Loading.Show);

    // A cursor file that is no picture is refused and changes nothing.
    QFile junk(ProjectDir + QStringLiteral("Res/Cursor/junk.ico"));
    // The file has the .ico name but holds plain text.
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // `messages` is cleared, so the count below is exactly the errors of this one selection.
    messages.clear();
    command("N85", [&](QDialog &d) {
        InfoFile->KLVEditFiles1->SelectFile(junk.fileName());
        // The refusal does not close the dialog.
        EXPECT_TRUE(d.isVisible());
    });
    // The stored name is still the missing file from before, and exactly one error was shown.
    EXPECT_EQ(InfoFile->CursorName, QStringLiteral("Cursor\\gone.ico"));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(SettingsDialogs, TheLoaderSetsEveryValueOfEachProject)
{
    const QString splash = resPicture(QStringLiteral("Pics/s.bmp"), "BMP");
    // Each case sets the character set index, delay and screen flags, then gives the expected list
    // row, FontCharset and radio button. For example, index 1 gives 178, index 17 gives 162, and
    // index 18 lies outside the list, so there is no row (-1) and FontCharset is 0.
    struct Case {
        const char *name;
        int charSet, sleep;
        bool show, showImage;
        const char *image;
        int selected, fontCharset;
        const char *radio;
    };
    const Case cases[] = {
        {"picture screen", 1, 7, true, true, "Pics\\s.bmp", 1, 178, "RadioButton2"},
        {"progress bar", 17, 0, true, false, "", 17, 162, "RadioButton1"},
        {"no screen, charset outside the list", 18, 3, false, false, "", -1, 0, "RadioButton3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProjectSettings s;
        s.CharSet.CharSet = c.charSet;
        s.Loading.Sleep = c.sleep;
        s.Loading.Show = c.show;
        s.Loading.ShowImage = c.showImage;
        s.Loading.Image = QLatin1String(c.image);
        // The loader sets FontCharset at once, before the dialog is opened.
        Form1->forms().io().ProjectSettingsToControls(s);
        EXPECT_EQ(Form1->surface()->FontCharset, c.fontCharset);
        command("N85", [&](QDialog &) {
            EXPECT_EQ(InfoFile->ComboBox2->currentIndex(), c.selected);
            // Show with a picture selects RadioButton2, Show alone selects RadioButton1, and no
            // Show selects RadioButton3.
            EXPECT_TRUE(InfoFile->findChild<QRadioButton *>(QLatin1String(c.radio))->isChecked());
            EXPECT_EQ(InfoFile->Edit6->value(), c.sleep);
            QTest::mouseClick(InfoFile->BitBtn4, Qt::LeftButton);
        });
        // OK stores the list's selection: -1 for no selection, whose character set is 0.
        const ProjectSettings saved = (saveConfig(), readProjectConfigFile(configFile()));
        // The saved index is the list's row, so in the third case 18 is saved as -1.
        EXPECT_EQ(saved.CharSet.CharSet, c.selected);
        EXPECT_EQ(Form1->surface()->FontCharset, CharSetIndexToCode(c.selected));
        EXPECT_EQ(saved.Loading.Sleep, c.sleep);
        EXPECT_EQ(saved.Loading.Image, QLatin1String(c.image));
        EXPECT_EQ(saved.Loading.Show, c.show);
        EXPECT_EQ(saved.Loading.ShowImage, c.showImage);
    }
}

TEST_F(SettingsDialogs, OpeningAnotherProjectReplacesEveryValueOfTheLastOne)
{
    // Each project gets a project file naming MainForm and a form file with a [main] section.
    for (const char *project : {"A", "B"}) {
        writeLines(QStringLiteral("%1/Project.vlnpr").arg(QLatin1String(project)), {QStringLiteral("MainForm")});
        writeLines(QStringLiteral("%1/MainForm.vnf").arg(QLatin1String(project)), {QStringLiteral("[main]")});
    }
    // Project A's file sets security with a password, the delay, the tray switch, a skin name and
    // a hue offset. Values are written in quotes.
    writeLines(QStringLiteral("A/Temp/Project.cfg"),
               {QStringLiteral("[Security]"), QStringLiteral("Use=\"1\""), QStringLiteral("L=\"owner\""),
                QStringLiteral("P=\"") + kPassword + u'"', QStringLiteral("[Loading]"), QStringLiteral("Sleep=\"7\""),
                QStringLiteral("ToTray=\"1\""), QStringLiteral("[InfoFile]"), QStringLiteral("SkinName=\"a.asz\""),
                QStringLiteral("HueOffset=\"185\"")});
    ASSERT_TRUE(LoadProject->OpenAtOnce(1, path(QStringLiteral("A/Project.vlnpr")), path(QStringLiteral("A"))));
    EXPECT_EQ(InfoFile->Edit6->value(), 7);
    EXPECT_EQ(InfoFile->SecurityPassword, kPassword);
    // A HueOffset of 185 puts the track bar at 18: the value is divided by ten and the remainder
    // dropped.
    EXPECT_EQ(SkinMaster->sTrackBar1->value(), 18);
    EXPECT_EQ(ProjectSkinName, QStringLiteral("a.asz"));

    // Project B has no settings file: every value is the default, none is A's.
    ASSERT_TRUE(LoadProject->OpenAtOnce(1, path(QStringLiteral("B/Project.vlnpr")), path(QStringLiteral("B"))));
    const ProjectSettings s = (saveConfig(), readProjectConfigFile(configFile()));
    EXPECT_EQ(ProjectDir, path(QStringLiteral("B/")));
    EXPECT_EQ(s.Loading.Sleep, 0);
    EXPECT_FALSE(s.Security.Use);
    EXPECT_EQ(s.Security.L, QString());
    EXPECT_EQ(s.Security.P, QString());
    EXPECT_FALSE(s.Loading.ToTray);
    EXPECT_EQ(s.InfoFile.SkinName, QString());
    EXPECT_EQ(s.InfoFile.HueOffset, 0);
    EXPECT_FALSE(SessionLog.join(u'\n').contains(kPassword));
}

TEST_F(SettingsDialogs, ANewProjectHasNoSkinAndNoUserCursors)
{
    // The template settings set a skin and both user cursors along with a delay of 4.
    writeLines(QStringLiteral("Temples/Project.cfg"),
               {QStringLiteral("[InfoFile]"), QStringLiteral("SkinName=\"t.asz\""), QStringLiteral("UseSkin=\"1\""),
                QStringLiteral("[Cursors]"), QStringLiteral("UserCursor=\"1\""), QStringLiteral("CursorName=\"Cursor\\a.ico\""),
                QStringLiteral("HandCursor=\"1\""), QStringLiteral("HandName=\"Cursor\\b.ico\""),
                QStringLiteral("[Loading]"), QStringLiteral("Sleep=\"4\"")});
    Form5->sDirectoryEdit1->setText(path(QStringLiteral("Fresh")));
    // This creates the project in the Fresh folder through Form5's button handler.
    Form5->BitBtn1Click();
    EXPECT_EQ(ProjectDir, path(QStringLiteral("Fresh/")));
    // The skin name and both user cursors from the template are not taken into the new project.
    EXPECT_EQ(ProjectSkinName, QString());
    EXPECT_FALSE(InfoFile->UserCursor || InfoFile->HandCursor);
    EXPECT_EQ(InfoFile->CursorName + InfoFile->HandName, QString());
    // The rest comes from the template's settings.
    EXPECT_TRUE(SkinMaster->CheckBox1->isChecked());
    EXPECT_EQ(InfoFile->Edit6->value(), 4);
    const ProjectSettings s = (saveConfig(), readProjectConfigFile(configFile()));
    EXPECT_EQ(s.InfoFile.SkinName, QString());
    EXPECT_FALSE(s.Cursors.UserCursor || s.Cursors.HandCursor);
    EXPECT_EQ(s.Loading.Sleep, 4);
}

TEST_F(SettingsDialogs, SkinListFollowsTheFolderAndTheStoredName)
{
    // Only files ending in .asz, in any case, are listed, sorted ignoring case. The stored name
    // matches ignoring case ("BETA.asz" selects "beta.Asz"). A stored name with no file selects
    // nothing. An empty folder disables OK.
    struct Case {
        const char *name;
        QStringList files;
        QString stored;
        bool useSkins;
        QStringList listed;
        QString selected;
        bool okEnabled;
    };
    const Case cases[] = {
        {"sorted, any case", {"zeta.asz", "Alpha.ASZ", "notes.txt", "beta.Asz"}, "BETA.asz", true,
         {"Alpha.ASZ", "beta.Asz", "zeta.asz"}, "beta.Asz", true},
        {"stored skin gone", {"zeta.asz"}, "gone.asz", true, {"zeta.asz"}, "", true},
        {"no skins", {}, "gone.asz", true, {}, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied and made again for each case, so no file from an earlier case is
        // listed.
        QDir(path(QStringLiteral("Skins"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("Skins")));
        makeSkins(c.files);
        ProjectSettings s;
        s.InfoFile.SkinName = c.stored;
        s.InfoFile.UseSkin = c.useSkins;
        Form1->forms().io().ProjectSettingsToControls(s);
        command("N11", [&](QDialog &) {
            TSkinMaster &d = *SkinMaster;
            QStringList listed;
            for (int i = 0; i < d.ComboBox1->count(); ++i)
                listed << d.ComboBox1->itemText(i);
            EXPECT_EQ(listed, c.listed);
            EXPECT_EQ(d.ComboBox1->currentText(), c.selected);
            EXPECT_EQ(d.BitBtn3->isEnabled(), c.okEnabled);
            // Panel5 is visible only while the skin dialog is open.
            EXPECT_TRUE(Form1->Panel5->isVisible());
            if (!c.okEnabled)
                saveScreenshot(&d, QStringLiteral("../dialogs/skinmaster-empty.png"));
            // When OK is disabled, BitBtn1 closes the dialog instead.
            QTest::mouseClick(c.okEnabled ? d.BitBtn3 : d.BitBtn1, Qt::LeftButton);
        });
        EXPECT_FALSE(Form1->Panel5->isVisible());
        // OK with skins in use stores the selection, none when the stored skin is gone.
        EXPECT_EQ(ProjectSkinName, c.okEnabled ? c.selected : c.stored);
    }
}

TEST_F(SettingsDialogs, SkinPackCreditOpensItsWebPage)
{
    QStringList opened;
    // The hook records the target instead of opening it and reports success.
    desktopOpenHook = [&opened](const QString &target) {
        opened << target;
        return true;
    };
    command("N11", [&](QDialog &) { emit SkinMaster->sWebLabel1->linkActivated(QStringLiteral("skins")); });
    // The hook is cleared before the test returns, because it captures `opened` by reference.
    desktopOpenHook = nullptr;
    // Exactly one target was opened: SkinPackWebSite.
    EXPECT_EQ(opened, QStringList{QLatin1String(SkinPackWebSite)});
}

TEST_F(SettingsDialogs, SkinButtonsAndTheHueTrackBar)
{
    makeSkins({QStringLiteral("Blue.asz"), QStringLiteral("Red.asz")});
    struct Case {
        const char *name;
        // Each case picks the last skin, sets the hue, may switch skins off, then closes with one
        // of three buttons. Only the skin name afterwards differs; the hue is saved whichever
        // button is used.
        bool untick;    // switch "Использовать скины" off before closing
        const char *button;
        int hue;
        QString skinAfter;
    };
    const Case cases[] = {
        {"Принять stores the choice, with skins switched off too", true, "BitBtn4", 36, "Red.asz"},
        {"OK with skins switched off empties it", true, "BitBtn3", 5, ""},
        {"Отмена keeps it", false, "BitBtn1", 10, "before.asz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The skin name is reset before each case, so the Cancel case can show it is kept.
        ProjectSkinName = QStringLiteral("before.asz");
        ProjectSettings s;
        s.InfoFile.UseSkin = true;
        s.InfoFile.SkinName = ProjectSkinName;
        Form1->forms().io().ProjectSettingsToControls(s);
        command("N11", [&](QDialog &) {
            TSkinMaster &d = *SkinMaster;
            d.ComboBox1->setFocus();
            QTest::keyClick(d.ComboBox1, Qt::Key_End);
            // The preview names the skin without its extension.
            EXPECT_EQ(d.preview().skinName, QStringLiteral("Red"));
            d.sTrackBar1->setValue(c.hue);
            // The preview uses the track bar value times ten: 36 gives 360.
            EXPECT_EQ(d.preview().hueOffset, c.hue * 10);
            // The preview tints its own panel, not the dialog.
            EXPECT_NE(d.sPanel1->palette().color(QPalette::Window), d.palette().color(QPalette::Window));
            if (c.untick) {
                clickBox(d.CheckBox1);
                // Switching skins off stops the preview, hides the group and gives the panel the
                // dialog's colour back.
                EXPECT_FALSE(d.preview().active);
                EXPECT_FALSE(d.sGroupBox1->isVisible());
                EXPECT_EQ(d.sPanel1->palette().color(QPalette::Window), d.palette().color(QPalette::Window));
            }
            // "Принять" lies in the group, hidden once skins are off: pressed from code then.
            d.findChild<QPushButton *>(QLatin1String(c.button))->click();
        });
        EXPECT_EQ(ProjectSkinName, c.skinAfter);
        // The preview is off after the dialog closes, whichever button closed it.
        EXPECT_FALSE(SkinMaster->preview().active);
        const ProjectSettings saved = (saveConfig(), readProjectConfigFile(configFile()));
        // The hue is saved even after Cancel: 10 is stored as 100.
        EXPECT_EQ(saved.InfoFile.HueOffset, c.hue * 10);
        EXPECT_EQ(saved.InfoFile.SkinName, c.skinAfter);
    }
}

} // namespace

// The path and value picker: the result rules, and each page driven with the mouse and keys
// on a project made in the test.
#include "scripteditors/selfiles.h"
#include "scripteditors/selfilesrules.h"

#include "common/klvcolorform.h"
#include "common/klveditbtn.h"
#include "common/klveditcolor.h"
#include "common/modalhook.h"
#include "common/resourcetree.h"
#include "common/runstate.h"
#include "editors_fixture.h"
#include "waits.h"
#include "platform/colors.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace vrl;

namespace {

// --- the result rules ------------------------------------------------------------------------

TEST(SelFilesRules, ResultsOfThePages)
{
    // Each path case gives a result rule, the project folder, the chosen path and the text the
    // rule should give.
    const struct {
        QString (*rule)(const QString &, const QString &);
        const char *projectDir, *path, *result;
    } paths[] = {
        {MyFilesResult, "/home/u/Project/", "/home/u/Project/Res/x.png", "\\Res\\x.png"},
        {MyFilesResult, "/home/u/Project", "/home/u/Project/a.txt", "\\a.txt"},
        // Outside the project as many characters go.
        {MyFilesResult, "/home/u/Project/", "/home/u/Other/deep/b.txt", "eep\\b.txt"},
        {MyFilesResult, "/home/u/Project/", "/x", ""},
        {ResourceResult, "/home/u/Project/", "/home/u/Project/Res/Sprites/a.png", "$ResDir$\\Sprites\\a.png"},
        {ResourceResult, "/home/u//Project/", "/home/u/Project/Res//Sounds/b.wav", "$ResDir$\\Sounds\\b.wav"},
        {ResourceResult, "/home/u/Project/", "/home/u/Project/Res/top.txt", "$ResDir$\\top.txt"},
    };
    // MyFilesResult drops ProjectDir's length minus one characters: "/home/u/Project/" is 16 long,
    // so 15 go and "/home/u/Other/deep/b.txt" keeps "eep/b.txt", while "/x" is too short and gives
    // "".
    for (const auto &c : paths)
        EXPECT_EQ(c.rule(QString::fromUtf8(c.projectDir), QString::fromUtf8(c.path)), QString::fromUtf8(c.result)) << c.path;

    const struct {
        const char *text, *result;
    } colours[] = {
        {"clRed", "clRed"},
        {"clBtnFace", "clBtnFace"},
        {"$00FF8000", "0xFF8000"},     // blue, green, red as the text shows them
        {"$000000FF", "0x0000FF"},
        {"$1FFFFFFF", "0x$1FFFFFFF"},
    };
    // Named colours pass through unchanged; "$00" texts keep their last six digits after "0x", and
    // a text with any other top byte only gets "0x" put in front.
    for (const auto &c : colours)
        EXPECT_EQ(ColourResult(QLatin1String(c.text)), QLatin1String(c.result)) << c.text;

    // A folder comes with the "\\" that keeps the name typed after it a word of its own.
    const QStringList values{"$Prog_Dir$\\", "$Windows$\\", "$Temp$\\",       "$Desktop$\\",   "$Fonts$\\",
                             "$StartUp$\\",  "$CD_ROM$\\",  "$ComputerName$", "$UserName$"};
    QStringList listed;
    // Folder constants keep their table order; the nine values are compared in that order.
    for (const FolderConstant &c : FolderConstants())
        listed << QString::fromUtf8(c.value);
    EXPECT_EQ(listed, values);
    // Lookup goes by the caption shown in the menu, and an unknown caption gives an empty value.
    EXPECT_EQ(FolderConstantValue(QStringLiteral("Имя компьютера")), QStringLiteral("$ComputerName$"));
    EXPECT_EQ(FolderConstantValue(QStringLiteral("Имя пользователя")), QStringLiteral("$UserName$"));
    EXPECT_EQ(FolderConstantValue(QStringLiteral("Папка \"ПУСК\"")), QStringLiteral("$StartUp$\\"));
    EXPECT_TRUE(FolderConstantValue(QStringLiteral("Нет такой")).isEmpty());
}

// --- the window ------------------------------------------------------------------------------

class SelFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // ProjectDir is a global; its value is kept here so that TearDown can put it back.
        m_projectDir = ProjectDir;
        ProjectDir = dir.filePath(QStringLiteral("Project")) + u'/';
        // The tree holds a folder with a dot, a file with no extension, files outside the project,
        // and a separate folder for the browser page.
        for (const char *file : {"Project/x.txt", "Project/Res/Sprites/a.png", "Project/Res/Sounds/b.wav",
                                 "Project/Res/top.txt", "Project/Res/Photos.old/inside.png", "Project/Res/README",
                                 "outside/far.txt", "outside/inner/deep.txt", "browse/pick.txt", "browse/x.txt"})
            make(QLatin1String(file));
        // A link out of the resource folder is shown, never walked.
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), dir.filePath(QStringLiteral("Project/Res/Linked"))));
        picker = std::make_unique<TSelFiles>(&services);
    }

    void TearDown() override
    {
        picker.reset();
        ProjectDir = m_projectDir;
        // modalHook is global, so it is cleared here to keep the next test from calling this one's
        // lambda.
        modalHook = nullptr;
    }

    void make(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        // Parent folders are made first, so a nested path such as "Project/Res/Sprites/a.png" can
        // be written in one call.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    // The result field is where each page puts its value and where OK takes it from.
    QString result() const { return picker->Label2->getText(); }

    // The row of a name in a shell list, once the folder is read.
    QModelIndex row(QTreeView *list, const QString &name)
    {
        // QFileSystemModel reads folders in the background, so the row is polled for; the last
        // match is kept, and an invalid index stays if it never appears.
        auto *model = static_cast<QFileSystemModel *>(list->model());
        QModelIndex found;
        test::waitUntil(
            [&] {
                for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
                    const QModelIndex i = model->index(r, 0, list->rootIndex());
                    if (model->fileName(i) == name)
                        found = i;
                }
                return found.isValid();
            },
            "the shell list to show " + name.toStdString());
        return found;
    }

    void clickRow(QTreeView *list, const QString &name, bool twice = false)
    {
        const QModelIndex i = row(list, name);
        // A missing row has already been reported by the wait, so the click is simply skipped.
        if (!i.isValid())
            return;
        list->scrollTo(i);
        const QPoint at = list->visualRect(i).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    void clickNode(QTreeWidget *tree, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }

    void showPage(const char *name)
    {
        // Pages are found by object name, so a case names "TabSheet3" and not its tab's caption.
        picker->PageControl1->setCurrentWidget(picker->PageControl1->findChild<QWidget *>(QLatin1String(name)));
    }

    QTemporaryDir dir;
    test::FakeEditorServices services;
    std::unique_ptr<TSelFiles> picker;

private:
    QString m_projectDir;
};

TEST_F(SelFilesTest, OkReturnsTheResultFieldAndEverythingElseReturnsNothing)
{
    EXPECT_EQ(picker->objectName(), QStringLiteral("SelFiles"));
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Выбор..."));
    EXPECT_EQ(picker->Button1->property("Tag").toInt(), 1989);
    QStringList tabs;
    for (int i = 0; i < picker->PageControl1->count(); ++i)
        tabs << picker->PageControl1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Браузер", "Мои файлы", "Ресурсы", "Константы", "Функции"}));
    // The window opens on index 1, the "Мои файлы" page.
    EXPECT_EQ(picker->PageControl1->currentIndex(), 1);

    const struct {
        const char *how;
        std::function<void(TSelFiles &)> act;
        int code;
        const char *value;
    } cases[] = {
        {"Enter in the field", [](TSelFiles &p) { QTest::keyClick(p.Label2->edit(), Qt::Key_Return); }, QDialog::Accepted, "typed"},
        {"OK", [](TSelFiles &p) { QTest::mouseClick(p.Button1, Qt::LeftButton); }, QDialog::Accepted, "typed"},
        {"Отмена", [](TSelFiles &p) { QTest::mouseClick(p.Button2, Qt::LeftButton); }, QDialog::Rejected, ""},
        {"Esc", [](TSelFiles &p) { QTest::keyClick(&p, Qt::Key_Escape); }, QDialog::Rejected, ""},
        {"closed", [](TSelFiles &) {}, QDialog::Rejected, ""},
    };
    for (const auto &c : cases) {
        // SelectedValue is set beforehand, so each case shows it replaced, either by the typed
        // text or by nothing.
        picker->SelectedValue = QStringLiteral("earlier");
        // The hook runs while the dialog is modal: it types "typed" over the field, then does the
        // case's action; in "closed" it does nothing more, and the test expects Rejected.
        modalHook = [&](QDialog &) {
            picker->Label2->edit()->setFocus();
            picker->Label2->edit()->selectAll();
            QTest::keyClicks(picker->Label2->edit(), QStringLiteral("typed"));
            c.act(*picker);
        };
        EXPECT_EQ(execModal(*picker), c.code) << c.how;
        EXPECT_EQ(picker->SelectedValue, QLatin1String(c.value)) << c.how;
    }

    // The field's button adds a property path; no choice leaves the field.
    services.property = QStringLiteral("Form1.Button_1.Text");
    QTest::mouseClick(picker->Label2->button(), Qt::LeftButton);
    EXPECT_EQ(result(), QStringLiteral("Form1.Button_1.Text"));
    services.property.clear();
    QTest::mouseClick(picker->Label2->button(), Qt::LeftButton);
    EXPECT_EQ(result(), QStringLiteral("Form1.Button_1.Text"));
    // Both clicks reach the picker, even the one whose result is left unused.
    EXPECT_EQ(services.calls.count(QStringLiteral("PickProperty")), 2);

    // The field runs from its left to "Отмена", 2 below its top.
    picker->resize(700, 500);
    test::showWindow(picker.get());
    EXPECT_LT(picker->Button2->x(), picker->Button1->x());
    // For example, with Отмена at x 600 and y 460, the field is at (8, 462) and 584 wide.
    EXPECT_EQ(picker->Label2->geometry(), QRect(8, picker->Button2->y() + 2, picker->Button2->x() - 16, picker->Label2->height()));
}

TEST_F(SelFilesTest, MyFilesGivesPathsInsideTheProject)
{
    // The folder field is pointed elsewhere before showing, to check that showing resets it.
    picker->Edit1->setText(QStringLiteral("/elsewhere/"));
    test::showWindow(picker.get());
    // Shown: the folder field is the project folder again and the list shows it.
    EXPECT_EQ(picker->Edit1->text(), ProjectDir);
    clickRow(picker->ShellListView2, QStringLiteral("x.txt"));
    EXPECT_EQ(result(), QStringLiteral("\\x.txt"));
    EXPECT_EQ(picker->Edit1->text(), ProjectDir);
    test::saveScreenshot(picker.get(), QStringLiteral("SelFiles_myfiles.png"), QStringLiteral("actions"));

    // A double click opens a folder; its items give their path inside the project.
    clickRow(picker->ShellListView2, QStringLiteral("Res"), true);
    // Opening a folder puts it into the folder field with a trailing slash.
    EXPECT_EQ(picker->Edit1->text(), ProjectDir + QStringLiteral("Res/"));
    clickRow(picker->ShellListView2, QStringLiteral("top.txt"));
    EXPECT_EQ(result(), QStringLiteral("\\Res\\top.txt"));
    // A key released in the list takes the item under the cursor.
    picker->ShellListView2->setFocus();
    QTest::keyClick(picker->ShellListView2, Qt::Key_Up);
    // Which item is above depends on the list's order, so only the "\Res\" prefix is checked.
    EXPECT_TRUE(result().startsWith(QStringLiteral("\\Res\\"))) << result().toStdString();
    QTest::mouseClick(picker->BitBtn4, Qt::LeftButton);
    // BitBtn4 goes back to the project folder, which MyFilesFolder gives without the trailing
    // slash.
    EXPECT_EQ(picker->MyFilesFolder(), ProjectDir.chopped(1));

    // Outside the project the same number of characters goes.
    const QString outside = dir.filePath(QStringLiteral("outside"));
    picker->Edit1->setFocus();
    picker->Edit1->selectAll();
    QTest::keyClicks(picker->Edit1, outside);
    QTest::keyClick(picker->Edit1, Qt::Key_Return);
    clickRow(picker->ShellListView2, QStringLiteral("far.txt"));
    // ProjectDir is <tmp>/Project/, and "Project" and "outside" are both 7 letters, so dropping
    // its length minus one from <tmp>/outside/far.txt leaves "\far.txt".
    EXPECT_EQ(result(), QString(outside + QStringLiteral("/far.txt")).mid(ProjectDir.size() - 1).replace(u'/', u'\\'));
}

TEST_F(SelFilesTest, MyFilesSpeaksTheInterfaceLanguage)
{
    // The designer in Russian: Qt's translations and the locale, as its start-up sets them.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator qt;
    // Qt's own Russian translations must load from Qt's install, or the test stops here.
    ASSERT_TRUE(qt.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&qt);
    {
        QFile big(ProjectDir + QStringLiteral("big.txt"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // 5000 bytes is about 4.9 KiB; with the 1-byte x.txt it shows how sizes are rounded.
        big.write(QByteArray(5000, 'x'));
    }
    TSelFiles *myFiles = picker.get();
    myFiles->resize(700, 400);
    test::showWindow(myFiles);
    auto *model = static_cast<QFileSystemModel *>(myFiles->ShellListView2->model());
    // The cell reads column 1 (size), 2 (type) or 3 (date) of a named row, waiting for the row
    // first.
    const auto cell = [&](const char *name, int column) {
        const QModelIndex index = row(myFiles->ShellListView2, QLatin1String(name));
        return model->data(index.siblingAtColumn(column)).toString();
    };
    const QLocale ru;
    const QString kb = QStringLiteral(" кБ");
    EXPECT_EQ(cell("Res", 1), QString());
    EXPECT_EQ(cell("Res", 2), QStringLiteral("Папка"));
    // Sizes round up to whole kilobytes: 1 byte shows as 1 and 5000 bytes as 5.
    EXPECT_EQ(cell("x.txt", 1), QStringLiteral("1") + kb);   // whole kilobytes, as the shell's list counts
    EXPECT_EQ(cell("big.txt", 1), QStringLiteral("5") + kb);
    const QModelIndex text = row(myFiles->ShellListView2, QStringLiteral("x.txt"));
    EXPECT_EQ(cell("x.txt", 2), QMimeDatabase().mimeTypeForFile(model->fileInfo(text)).comment());
    EXPECT_EQ(cell("x.txt", 3), ru.toString(model->lastModified(text), QLocale::ShortFormat));
    for (int column = 1; column < 4; ++column)
        EXPECT_FALSE(cell("x.txt", column).contains(QRegularExpression(QStringLiteral("bytes|KiB|[A-Za-z]{3} \\d{4}"))))
            << cell("x.txt", column).toStdString();
    test::saveScreenshot(myFiles, QStringLiteral("SelFiles_myfiles_ru.png"), QStringLiteral("actions"));
    // The translator and locale are process-wide, so both are undone here for the tests that
    // follow.
    QCoreApplication::removeTranslator(&qt);
    QLocale::setDefault(before);
}

TEST_F(SelFilesTest, ResourcesPageWritesTheResourceFolderConstant)
{
    test::showWindow(picker.get());
    showPage("TabSheet3");
    const QString res = ProjectDir + QStringLiteral("Res/");
    // ResourcePaths is a sorted flat list of files and folders under Res; the link and the dotted
    // folder are listed, but nothing inside them is.
    EXPECT_EQ(ResourcePaths,
              (QStringList{res + "Linked", res + "Photos.old", res + "README", res + "Sounds", res + "Sounds/b.wav",
                           res + "Sprites", res + "Sprites/a.png", res + "top.txt"}));
    // A link and a folder with a dot are not walked.
    EXPECT_EQ(picker->TreeView1->topLevelItem(0)->childCount(), 0);
    // In sorted order the first two top-level items are Linked and Photos.old.
    EXPECT_EQ(picker->TreeView1->topLevelItem(1)->childCount(), 0);
    // Every node is expanded so that nested items like a.png have a place on screen to click.
    picker->TreeView1->expandAll();
    clickNode(picker->TreeView1, QStringLiteral("a.png"));
    EXPECT_EQ(result(), QStringLiteral("$ResDir$\\Sprites\\a.png"));
    clickNode(picker->TreeView1, QStringLiteral("Sounds"));
    // A folder gives its path with no trailing backslash.
    EXPECT_EQ(result(), QStringLiteral("$ResDir$\\Sounds"));
    test::saveScreenshot(picker.get(), QStringLiteral("SelFiles_resources.png"), QStringLiteral("actions"));

    // The resource editor changes the folder; the tree follows.
    int edited = 0;
    // The hook takes the place of the resource editor and adds a file, so after the button the
    // list must be read again to contain it.
    picker->showResourceEditor = [&] {
        ++edited;
        make(QStringLiteral("Project/Res/new.png"));
    };
    QTest::mouseClick(picker->BitBtn5, Qt::LeftButton);
    EXPECT_EQ(edited, 1);
    EXPECT_TRUE(ResourcePaths.contains(res + QStringLiteral("new.png")));
}

TEST_F(SelFilesTest, ConstantsAndFunctionsPutTheirTexts)
{
    test::showWindow(picker.get());
    showPage("TabSheet4");
    test::saveScreenshot(picker.get(), QStringLiteral("SelFiles_constants.png"), QStringLiteral("actions"));
    for (QLineEdit *word : picker->KeyWords) {
        QTest::mouseClick(word, Qt::LeftButton);
        EXPECT_EQ(result(), word->text());
    }
    // Two keyword fields are expected, and clicking each puts its own text into the result.
    EXPECT_EQ(picker->KeyWords.size(), 2);

    // Each folder constant carries its value as its hint.
    QTest::mouseClick(picker->BitBtn6, Qt::LeftButton);
    EXPECT_TRUE(picker->PopupMenu1->isVisible());
    const QList<QAction *> items = picker->PopupMenu1->actions();
    ASSERT_EQ(items.size(), FolderConstants().size());
    for (QAction *item : items) {
        item->trigger();
        EXPECT_EQ(result(), FolderConstantValue(item->text())) << item->text().toStdString();
        // Each menu item's hint is exactly the value it puts.
        EXPECT_EQ(item->toolTip(), result());
    }
    picker->PopupMenu1->hide();

    // The colour: a named colour as named, any other in "0x" and six digits.
    EXPECT_EQ(picker->KLVEditColor1->getText(), QStringLiteral("clBlack"));
    for (const auto &[colour, text] : {std::pair{TColor(clRed), "clRed"}, std::pair{TColor(0x00FF8000), "0xFF8000"}}) {
        // The hook answers the colour dialog at once: clRed should come back as its name and
        // 0x00FF8000 as "0xFF8000".
        modalHook = [colour](QDialog &dialog) {
            static_cast<TKLVColorForm &>(dialog).SelectedColor = colour;
            dialog.accept();
        };
        QTest::mouseClick(picker->KLVEditColor1->button(), Qt::LeftButton);
        EXPECT_EQ(result(), QLatin1String(text));
    }
    picker->KLVEditColor1->edit()->setFocus();
    picker->KLVEditColor1->edit()->selectAll();
    QTest::keyClicks(picker->KLVEditColor1->edit(), QStringLiteral("$00102030"));
    // The result follows the typing, so once the last key is in, it holds the converted
    // "0x102030".
    EXPECT_EQ(result(), QStringLiteral("0x102030"));

    // Only the children of "Другое:" put their text.
    clickNode(picker->TreeView2, QStringLiteral("Screen.W"));
    EXPECT_EQ(result(), QStringLiteral("Screen.W"));
    clickNode(picker->TreeView2, QStringLiteral("Dialog"));
    // "Dialog" is not a child of "Другое:", so clicking it leaves the previous result.
    EXPECT_EQ(result(), QStringLiteral("Screen.W"));
    clickNode(picker->TreeView2, QStringLiteral("$_FILENAME"));
    EXPECT_EQ(result(), QStringLiteral("$_FILENAME"));

    showPage("TabSheet5");
    test::saveScreenshot(picker.get(), QStringLiteral("SelFiles_functions.png"), QStringLiteral("actions"));
    QStringList templates;
    for (QLineEdit *t : picker->Templates) {
        QTest::mouseClick(t, Qt::LeftButton);
        EXPECT_EQ(result(), t->text());
        templates << t->text();
    }
    // All 22 function templates are clickable fields, each putting its own text.
    EXPECT_EQ(templates.size(), 22);
    EXPECT_TRUE(templates.contains(QStringLiteral("Copy(s,i,length)")));
    EXPECT_TRUE(templates.contains(QStringLiteral("RGB(r,g,b)")));
}

TEST_F(SelFilesTest, BrowserStartsAtHomeAndCopiesIntoTheProjectUnderAFreeName)
{
    test::showWindow(picker.get());
    showPage("TabSheet1");
    auto *folders = static_cast<QFileSystemModel *>(picker->ShellTreeView1->model());
    EXPECT_EQ(folders->rootPath(), QDir::rootPath());
    // The folder tree is rooted at the filesystem root, with the home folder selected at the
    // start.
    EXPECT_EQ(folders->filePath(picker->ShellTreeView1->currentIndex()), QDir::homePath());
    EXPECT_EQ(picker->BrowserFolder(), QDir::homePath());

    // The path box takes a folder; the list and the tree follow it.
    const QString browse = dir.filePath(QStringLiteral("browse"));
    picker->ShellComboBox1->lineEdit()->setFocus();
    picker->ShellComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(picker->ShellComboBox1->lineEdit(), browse);
    // Return in the path box moves the list and the tree to the typed folder.
    QTest::keyClick(picker->ShellComboBox1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(picker->BrowserFolder(), browse);
    EXPECT_EQ(folders->filePath(picker->ShellTreeView1->currentIndex()), browse);
    clickRow(picker->ShellListView1, QStringLiteral("pick.txt"));
    EXPECT_EQ(result(), browse + QStringLiteral("/pick.txt"));
    test::saveScreenshot(picker.get(), QStringLiteral("SelFiles_browser.png"), QStringLiteral("actions"));

    // Copied into the project; a name the project has gets a new one.
    QTest::mouseClick(picker->BitBtn2, Qt::LeftButton);
    clickRow(picker->ShellListView1, QStringLiteral("x.txt"));
    // The project already has an x.txt, so the copy is named "Copy of x.txt".
    QTest::mouseClick(picker->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(ProjectDir + QStringLiteral("pick.txt")));
    EXPECT_TRUE(QFileInfo::exists(ProjectDir + QStringLiteral("Copy of x.txt")));

    // A folder clicked in the tree is the result; "Вверх" goes one folder up.
    picker->ShellTreeView1->scrollTo(picker->ShellTreeView1->currentIndex());
    // Clicking the tree's current folder makes that folder the result.
    QTest::mouseClick(picker->ShellTreeView1->viewport(), Qt::LeftButton, {},
                      picker->ShellTreeView1->visualRect(picker->ShellTreeView1->currentIndex()).center());
    EXPECT_EQ(result(), browse);
    QTest::mouseClick(picker->BitBtn1, Qt::LeftButton);
    // "Вверх" goes from browse up to its parent, the temporary folder itself.
    EXPECT_EQ(picker->BrowserFolder(), dir.path());
}

} // namespace

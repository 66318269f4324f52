// The resource editor worked as a person works it: clicks on the tree, its buttons, tool bar,
// menus and keys, the input boxes and file dialogs answered. Links in the Res folder are never
// followed, typed names are plain names, and an existing text survives a cancelled
// "Добавить текст".
#include "common/anyform.h"
#include "common/klveditfiles.h"
#include "common/resourcetree.h"
#include "common/runstate.h"
#include "designer/resources/editbutton.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/richeditor.h"
#include "platform/desktop.h"
#include "platform/rtf.h"
#include "scripteditors/codeeditor.h"
#include "scripteditors/scripttextedit.h"

#include "designer_fixture.h"
#include "editorservices_fixture.h"
#include "resources_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <memory>

using namespace vrl;
using namespace vrl::test;

namespace {

class ResourceEditor : public ResourceProjectTest {
protected:
    void SetUp() override
    {
        ResourceProjectTest::SetUp();
        // The rich editor is created first and published through RichEditor, and rich keeps
        // ownership, so the Edit button on a text file always has a dialog to open. TearDown
        // destroys the editor before this dialog.
        rich = std::make_unique<TRichEditor>();
        RichEditor = rich.get();
        editor = std::make_unique<Tm_ResEdit>();
        // The editor holds a pointer to the fixture's own list, so a click on c_AlwaysToAdd can be
        // checked directly on always. The list must outlive the editor, which TearDown resets
        // first.
        editor->AlwaysToAddList = &always;
        // A fixed size keeps visualItemRect clicks and the press near the bottom of the viewport
        // (height minus 5) on predictable points.
        editor->resize(640, 460);
        // Each target the editor hands to the desktop is recorded instead of being opened.
        // OpenAndTheResourceFolderGoToTheDesktop compares the whole list in order.
        desktopOpenHook = [this](const QString &target) {
            opened << target;
            return true;
        };
    }
    void TearDown() override
    {
        // The hook is cleared before anything is destroyed, so no later open can reach a lambda
        // that captured this fixture.
        desktopOpenHook = nullptr;
        editor.reset();
        rich.reset();
        ResourceProjectTest::TearDown();
    }

    void open()
    {
        // The tests call this again after accept() to check the bounds that were kept.
        showWindow(editor.get());
    }

    // Returns only the column-0 text of each node, in ResourceNodes order, so nested entries come
    // out flat. As the tests show, the order is depth-first and by name without regard to case: a
    // folder Sprites holding a.png gives {"Sprites", "a.png"}.
    QStringList shown() const
    {
        QStringList names;
        for (QTreeWidgetItem *node : editor->ResourceNodes)
            names << node->text(0);
        return names;
    }

    // A click on the node of the path, as the mouse gives it.
    void click(const QString &path)
    {
        // A failed ASSERT here ends only this helper and not the calling test, so later
        // expectations still run and report against whatever is selected.
        QTreeWidgetItem *node = editor->NodeOfPath(path);
        ASSERT_NE(node, nullptr) << path.toStdString();
        // The node is scrolled into view first so its rect lies inside the viewport, and the press
        // reaches it as a real mouse press would.
        editor->TreeView1->scrollToItem(node);
        const QRect rect = editor->TreeView1->visualItemRect(node);
        QTest::mouseClick(editor->TreeView1->viewport(), Qt::LeftButton, {}, rect.center());
        // This proves the press itself changed the selection; selecting the node in code would
        // bypass the editor's click handling.
        ASSERT_EQ(editor->TreeView1->currentItem(), node);
    }

    // Finds a tool button by object name. A wrong name yields null, which the tests would then
    // dereference.
    QToolButton *tool(const char *name) const { return editor->findChild<QToolButton *>(QLatin1String(name)); }

    QString current() const { return QDir::cleanPath(editor->CurrentPath); }

    std::unique_ptr<TRichEditor> rich;
    std::unique_ptr<Tm_ResEdit> editor;
    // Entries are Res-relative paths with backslashes, e.g. "Sprites\\logo.png".
    QStringList always;
    // Filled only by the desktop hook set in SetUp.
    QStringList opened;
};

} // namespace

TEST_F(ResourceEditor, EmptyFolderAndAFileAddedWithNothingSelected)
{
    open();
    // An empty Res gives no nodes, and Delete has nothing to act on.
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(editor->b_Delete->isEnabled());
    put(outside("readme.txt"), "hello");
    // answer is the fixture's modal hook: the file dialog opened by tb_AddFile picks readme.txt
    // from outside Res.
    answer = [this](QDialog &d) { chooseFile(d, outside("readme.txt")); };
    // With nothing selected, the copy lands at the root of Res.
    tool("tb_AddFile")->click();
    EXPECT_EQ(bytesOf(res("readme.txt")), "hello");
    EXPECT_EQ(shown(), QStringList{"readme.txt"});
    // The new file becomes the current entry, and its name goes into Edit1.
    EXPECT_EQ(current(), QDir::cleanPath(res("readme.txt")));
    EXPECT_EQ(editor->Edit1->text(), "readme.txt");
    EXPECT_TRUE(editor->b_Delete->isEnabled());

    // With a file selected the next one goes beside it; a clash gets the shell's new name.
    tool("tb_AddFile")->click();
    // The same answer still applies, so the same source clashes with readme.txt. The copy is named
    // "Copy of readme.txt", which sorts before it and becomes current.
    EXPECT_EQ(shown(), (QStringList{"Copy of readme.txt", "readme.txt"}));
    EXPECT_EQ(current(), QDir::cleanPath(res("Copy of readme.txt")));
}

TEST_F(ResourceEditor, SelectingAFileShowsItsFactsAndWhetherItCanBeEdited)
{
    // Worked sizes: 1024 bytes is 1024/1024 = 1.0 and shows as "1,0 кБ". 6022 bytes is about 5.88,
    // rounded to one decimal as "5,9".
    put(res("Texts/kilo.dat"), QByteArray(1024, 'k'));
    put(res("Texts/picture.png"), QByteArray(6022, 'p'));
    const struct {
        const char *name;
        bool editable;
    } cases[] = {{"a.lst", true}, {"b.vlnsc", true}, {"c.rtf", true}, {"d.png", false},
                 {"e.LST", false}, {"f.ini", true}, {"g.vln", true}, {"h.exe", false}};
    // The contents are irrelevant; only the extension decides b_Edit. The expected flags show the
    // test is case-sensitive: "e.LST" is refused while "a.lst" is accepted.
    for (const auto &c : cases)
        put(res(QLatin1String("Texts/") + QLatin1String(c.name)), "x");
    open();
    // Sizes in kilobytes to one decimal, in the interface's locale, as the shell shows a file's.
    const QLocale interfaceLocale;
    // The "ru" locale gives the comma decimal separator the expected strings use.
    QLocale::setDefault(QLocale(QStringLiteral("ru")));
    const auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(interfaceLocale); });
    click(res("Texts/picture.png"));
    EXPECT_EQ(editor->l_Size->text(), QStringLiteral("5,9 кБ"));
    click(res("Texts/kilo.dat"));
    EXPECT_EQ(editor->l_Size->text(), QStringLiteral("1,0 кБ"));
    // l_Name shows the base name without its extension.
    EXPECT_EQ(editor->l_Name->text(), "kilo");
    // Only presence is checked, since the creation time depends on the file system.
    EXPECT_FALSE(editor->l_Created->text().isEmpty());
    EXPECT_TRUE(editor->c_AlwaysToAdd->isEnabled());
    for (const auto &c : cases) {
        click(res(QLatin1String("Texts/") + QLatin1String(c.name)));
        // ".vln" lies within ".vlnsc": the substring test of the designer.
        EXPECT_EQ(editor->b_Edit->isEnabled(), c.editable) << c.name;
    }
    // A folder disables the checkbox and the Edit button, and it has no size.
    click(res("Texts"));
    EXPECT_FALSE(editor->c_AlwaysToAdd->isEnabled());
    EXPECT_FALSE(editor->b_Edit->isEnabled());
    EXPECT_TRUE(editor->l_Size->text().isEmpty());
}

TEST_F(ResourceEditor, AlwaysToAddFollowsTheBox)
{
    put(res("Sprites/logo.png"), "p");
    // This entry for another file must survive both clicks untouched.
    always = QStringList{"Other\\x.bmp"};
    open();
    click(res("Sprites/logo.png"));
    EXPECT_FALSE(editor->c_AlwaysToAdd->isChecked());
    // x = 6 at half height is pressed so the press lands on the check indicator at the left of the
    // box.
    QTest::mouseClick(editor->c_AlwaysToAdd, Qt::LeftButton, {}, QPoint(6, editor->c_AlwaysToAdd->height() / 2));
    // The new entry is appended after the existing one, as a Res-relative path with a backslash.
    EXPECT_EQ(always, (QStringList{"Other\\x.bmp", "Sprites\\logo.png"}));
    // Selected again, the box shows the entry (compared without regard to case).
    always[1] = "SPRITES\\LOGO.PNG";
    // Selecting the folder first makes the next click a fresh change, so the box is read again
    // from the edited list.
    click(res("Sprites"));
    click(res("Sprites/logo.png"));
    EXPECT_TRUE(editor->c_AlwaysToAdd->isChecked());
    // Unchecking removes the entry even though its stored case differs from the file's.
    QTest::mouseClick(editor->c_AlwaysToAdd, Qt::LeftButton, {}, QPoint(6, editor->c_AlwaysToAdd->height() / 2));
    EXPECT_EQ(always, QStringList{"Other\\x.bmp"});
}

TEST_F(ResourceEditor, DeletingAsksFirstNamingTheEntryAndNoKeepsIt)
{
    put(res("a.txt"), "a");
    put(res("Sub/b.txt"), "b");
    put(res("Sub/Deep/c.txt"), "c");
    // A folder with no files, for the "no files" wording of the question.
    QDir().mkpath(res("Empty"));
    open();
    const struct {
        const char *entry;
        const char *question;
    } cases[] = {
        {"Sub/b.txt", "Удалить файл \"Sub\\b.txt\"? Вернуть его будет нельзя."},
        {"Sub", "Удалить папку \"Sub\" со всем, что в ней есть? Файлов в ней: 2. Вернуть их будет нельзя."},
        {"Empty", "Удалить папку \"Empty\" со всем, что в ней есть? Файлов в ней нет. Вернуть их будет нельзя."},
    };
    // Every No must leave exactly this list.
    const QStringList before = shown();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // No keeps everything; the question names the entry.
        click(res(QString::fromUtf8(c.entry)));
        // messages collects each message box text, and messageAnswer is the button the hook
        // presses. The question counts files recursively: Sub holds b.txt and Deep/c.txt, so it
        // says 2.
        messages.clear();
        messageAnswer = QMessageBox::No;
        editor->b_Delete->click();
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.question)});
        EXPECT_EQ(shown(), before);
        // After No, the entry stays selected.
        EXPECT_EQ(current(), QDir::cleanPath(res(QString::fromUtf8(c.entry))));
    }
    EXPECT_EQ(bytesOf(res("Sub/Deep/c.txt")), "c");
    EXPECT_EQ(bytesOf(res("Sub/b.txt")), "b");
    // Yes deletes.
    messageAnswer = QMessageBox::Yes;
    // Yes on a folder removes it together with the nested Deep folder.
    click(res("Sub"));
    editor->b_Delete->click();
    EXPECT_FALSE(QFileInfo::exists(res("Sub")));
    EXPECT_EQ(bytesOf(res("a.txt")), "a");
    // Deleting through Yes raises no error dialog.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(ResourceEditor, DeletingSelectsTheEntryBeforeAndTheFirstSelectsNothing)
{
    messageAnswer = QMessageBox::Yes;
    put(res("a.txt"), "a");
    put(res("Sub/b.txt"), "b");
    put(res("Sub/c.txt"), "c");
    open();
    // Deleting c.txt moves the selection to the entry before it, b.txt.
    click(res("Sub/c.txt"));
    editor->b_Delete->click();
    EXPECT_FALSE(QFileInfo::exists(res("Sub/c.txt")));
    EXPECT_EQ(current(), QDir::cleanPath(res("Sub/b.txt")));
    // The Delete key does the same while the tree has the keyboard.
    editor->TreeView1->setFocus();
    QTest::keyClick(editor->TreeView1, Qt::Key_Delete);
    EXPECT_FALSE(QFileInfo::exists(res("Sub/b.txt")));
    // With b.txt gone, the entry before it is its folder, Sub.
    EXPECT_EQ(current(), QDir::cleanPath(res("Sub")));
    // A folder goes with its content.
    put(res("Sub/d.txt"), "d");
    // d.txt was written after the tree was built; the rebuild shows it and selects Sub again.
    editor->RebuildAndSelect(res("Sub"));
    editor->b_Delete->click();
    EXPECT_FALSE(QFileInfo::exists(res("Sub")));
    // In tree order, a.txt precedes Sub.
    EXPECT_EQ(current(), QDir::cleanPath(res("a.txt")));
    // The first entry: nothing is selected afterwards.
    editor->b_Delete->click();
    EXPECT_FALSE(QFileInfo::exists(res("a.txt")));
    EXPECT_EQ(editor->TreeView1->currentItem(), nullptr);
    EXPECT_FALSE(editor->b_Delete->isEnabled());
    // With nothing selected, CurrentPath falls back to Res itself.
    EXPECT_EQ(editor->CurrentPath, res());
}

TEST_F(ResourceEditor, DeletingALinkLeavesWhatItPointsAt)
{
    messageAnswer = QMessageBox::Yes;
    put(outside("shared/keep.txt"), "keep");
    put(res("z.txt"), "z");
    // shared points at a folder outside Res, and loop points back at Res itself.
    ASSERT_TRUE(QFile::link(outside("shared"), res("shared")));
    ASSERT_TRUE(QFile::link(res(), res("loop")));
    open();
    // Only three names appear, so neither link was descended into. Following loop would list Res
    // inside itself without end.
    EXPECT_EQ(shown(), (QStringList{"loop", "shared", "z.txt"}));
    click(res("shared"));
    messages.clear();
    editor->b_Delete->click();
    // A link gets its own question, which says the target stays.
    EXPECT_EQ(messages, QStringList{"Удалить ссылку \"shared\"? То, на что она указывает, останется."});
    // The link itself is gone, while the outside file checked next is still intact.
    EXPECT_FALSE(QFileInfo(res("shared")).isSymLink());
    EXPECT_EQ(bytesOf(outside("shared/keep.txt")), "keep");
    click(res("loop"));
    // Deleting the link to Res must not reach through it into Res.
    editor->b_Delete->click();
    EXPECT_EQ(bytesOf(res("z.txt")), "z");
    EXPECT_EQ(shown(), QStringList{"z.txt"});
}

TEST_F(ResourceEditor, APressOutsideTheNodesSelectsNothing)
{
    put(res("a.txt"), "a");
    open();
    click(res("a.txt"));
    // A point 5 pixels above the bottom of the viewport lies below the single node, on empty
    // space.
    QTest::mouseClick(editor->TreeView1->viewport(), Qt::LeftButton, {},
                      QPoint(10, editor->TreeView1->viewport()->height() - 5));
    EXPECT_EQ(editor->TreeView1->currentItem(), nullptr);
    EXPECT_TRUE(editor->Edit1->text().isEmpty());
    // The same empty state as after deleting the first entry: no node, no name, CurrentPath at
    // Res.
    EXPECT_EQ(editor->CurrentPath, res());
    EXPECT_FALSE(editor->b_Delete->isEnabled());
    EXPECT_FALSE(editor->b_Rename->isEnabled());
}

TEST_F(ResourceEditor, TypedNamesArePlainNames)
{
    put(res("Sprites/a.png"), "a");
    open();
    // Each command asked for a name that is not plain: a message, nothing changes.
    for (const char *bad : {"../escape", "a/b", "..", "x:y", "q?"}) {
        const QString name = QString::fromUtf8(bad);
        for (const char *command : {"NewFolder1", "Duplicate1", "Rename1"}) {
            // Each attempt starts from a rebuilt tree with a.png selected, so one refused command
            // cannot affect the next.
            editor->RebuildAndSelect(res("Sprites/a.png"));
            messages.clear();
            // name is captured by value, because the lambda stays in answer after this iteration's
            // string is gone.
            answer = [name](QDialog &d) { typeAnswer(d, name); };
            editor->findChild<QAction *>(QLatin1String(command))->trigger();
            // Exactly one message box per refused name, and the tree stays as it was.
            EXPECT_EQ(messages.size(), 1) << command << " " << bad;
            EXPECT_EQ(shown(), (QStringList{"Sprites", "a.png"})) << command << " " << bad;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("escape")));
    // Plain names do their work, and the new entry is selected.
    answer = [](QDialog &d) { typeAnswer(d, QStringLiteral("Фото 2020")); };
    // With a folder selected, the new folder goes inside it.
    editor->RebuildAndSelect(res("Sprites"));
    editor->findChild<QAction *>(QStringLiteral("NewFolder1"))->trigger();
    EXPECT_TRUE(QFileInfo(res("Sprites/Фото 2020")).isDir());
    EXPECT_EQ(current(), QDir::cleanPath(res("Sprites/Фото 2020")));
    answer = [](QDialog &d) { typeAnswer(d, QStringLiteral("b.png")); };
    // Duplicate copies the selected file into its own folder under the typed name, and the copy
    // becomes current.
    editor->RebuildAndSelect(res("Sprites/a.png"));
    editor->findChild<QAction *>(QStringLiteral("Duplicate1"))->trigger();
    EXPECT_EQ(bytesOf(res("Sprites/b.png")), "a");
    EXPECT_EQ(current(), QDir::cleanPath(res("Sprites/b.png")));
    // F2 renames through the same box.
    answer = [](QDialog &d) { typeAnswer(d, QStringLiteral("c.png")); };
    editor->TreeView1->setFocus();
    // F2 answers through the same hook, and b.png is the entry selected after the duplicate.
    QTest::keyClick(editor->TreeView1, Qt::Key_F2);
    EXPECT_FALSE(QFileInfo::exists(res("Sprites/b.png")));
    EXPECT_EQ(bytesOf(res("Sprites/c.png")), "a");
    EXPECT_EQ(editor->Edit1->text(), "c.png");
    // The button takes Edit1's text.
    editor->Edit1->setText(QStringLiteral("d.png"));
    editor->b_Rename->click();
    EXPECT_EQ(bytesOf(res("Sprites/d.png")), "a");
    // A name that is not plain is refused through the button too: the file stays where it is.
    editor->Edit1->setText(QStringLiteral("../d.png"));
    editor->b_Rename->click();
    EXPECT_FALSE(QFileInfo::exists(res("d.png")));
    EXPECT_TRUE(QFileInfo::exists(res("Sprites/d.png")));
}

TEST_F(ResourceEditor, RenamingToANameTakenInTheFolderSaysSoAndChangesNothing)
{
    put(res("Readme.txt"), "text");
    put(res("logo.png"), "png");
    put(res("Sprites/a.png"), "a");
    open();
    // Each refused rename must leave this exact list.
    const QStringList before = shown();
    const struct {
        const char *name;
        const char *message;
    } cases[] = {
        {"Sprites", "В этой папке уже есть папка \"Sprites\". Выберите другое имя."},
        {"logo.png", "В этой папке уже есть файл \"logo.png\". Выберите другое имя."},
        // Names are found without regard to case, as the project's files are.
        {"SPRITES", "В этой папке уже есть папка \"Sprites\". Выберите другое имя."},
    };
    for (const auto &c : cases) {
        // Each name is tried both through F2 and its input box, and through Edit1 and b_Rename.
        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byMenu ? " by F2" : " by the button"));
            // The click restores Readme.txt as the selected entry before every attempt.
            click(res("Readme.txt"));
            messages.clear();
            const QString name = QString::fromUtf8(c.name);
            if (byMenu) {
                answer = [name](QDialog &d) { typeAnswer(d, name); };
                editor->TreeView1->setFocus();
                QTest::keyClick(editor->TreeView1, Qt::Key_F2);
            } else {
                editor->Edit1->setText(name);
                editor->b_Rename->click();
            }
            // Exactly one message, naming the existing entry with its stored case: typing SPRITES
            // still reports "Sprites".
            EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(bytesOf(res("Readme.txt")), "text");
            EXPECT_EQ(bytesOf(res("logo.png")), "png");
            EXPECT_EQ(shown(), before);
            EXPECT_EQ(current(), QDir::cleanPath(res("Readme.txt")));
        }
    }
    // The entry may change the case of its own name.
    click(res("Readme.txt"));
    editor->Edit1->setText(QStringLiteral("README.txt"));
    editor->b_Rename->click();
    EXPECT_EQ(bytesOf(res("README.txt")), "text");
    EXPECT_FALSE(QFileInfo::exists(res("Readme.txt")));
}

TEST_F(ResourceEditor, EditingKeepsPlainTextPlainAndRichTextRich)
{
    put(res("list.lst"), "one\r\ntwo\r\n");
    // A one-paragraph document whose single run "Bold" is bold, to check that the formatting
    // survives an edit.
    rtf::Document doc;
    rtf::Paragraph p;
    rtf::CharFormat bold;
    bold.bold = true;
    p.runs = {rtf::Run{QStringLiteral("Bold"), bold}};
    doc.paragraphs = {p};
    put(res("text.rtf"), rtf::write(doc));
    open();

    // Only the rich editor is answered: it appends a line at the end and confirms with OK. This
    // hook serves the .lst and the .rtf file alike.
    answer = [](QDialog &d) {
        if (auto *r = qobject_cast<TRichEditor *>(&d)) {
            QTextCursor cursor(r->RichEdit1->document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral("\nthree"));
            r->b_Ok->click();
        }
    };
    click(res("list.lst"));
    editor->b_Edit->click();
    // Worked trace: "one\r\ntwo\r\n" loads as "one\ntwo" without the final line break. "\nthree"
    // makes it "one\ntwo\nthree", and saving ends each line with CRLF.
    EXPECT_EQ(bytesOf(res("list.lst")), "one\r\ntwo\r\nthree\r\n");

    click(res("text.rtf"));
    editor->b_Edit->click();
    const rtf::Document saved = rtf::read(bytesOf(res("text.rtf")));
    ASSERT_FALSE(saved.paragraphs.isEmpty());
    // The bold run read from the file is still bold after the round trip.
    EXPECT_TRUE(saved.paragraphs[0].runs.value(0).format.bold);
    EXPECT_EQ(saved.plainText(), "Bold\nthree");

    // Cancel writes nothing.
    answer = [](QDialog &d) { d.reject(); };
    click(res("list.lst"));
    editor->b_Edit->click();
    EXPECT_EQ(bytesOf(res("list.lst")), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(ResourceEditor, ScriptFilesOpenInTheCodeEditorAndComeBackUnchanged)
{
    // The code editor is built on fake services and published through CodEdit just for this edit.
    // It is cleared before the checks, while code still exists.
    FakeEditorServices services;
    TCodEdit code(&services);
    CodEdit = &code;
    put(res("Package/init.vlnsc"), "Message(\"hi\")\r\n");
    open();
    answer = [](QDialog &d) {
        if (auto *c = qobject_cast<TCodEdit *>(&d)) {
            // The line is typed as the user would type it, comment included, and must come back
            // byte for byte.
            c->SynEdit1->appendPlainText(QStringLiteral("$x = 1   // kept as typed"));
            c->b_Ok->click();
        }
    };
    click(res("Package/init.vlnsc"));
    editor->b_Edit->click();
    CodEdit = nullptr;
    // Each line is written back with CRLF, the appended one included.
    EXPECT_EQ(bytesOf(res("Package/init.vlnsc")), "Message(\"hi\")\r\n$x = 1   // kept as typed\r\n");
}

TEST_F(ResourceEditor, OpenAndTheResourceFolderGoToTheDesktop)
{
    put(res("a.txt"), "a");
    open();
    click(res("a.txt"));
    // Return on the selected node sends the file to the desktop hook.
    QTest::keyClick(editor->TreeView1, Qt::Key_Return);
    editor->findChild<QAction *>(QStringLiteral("ResFolder1"))->trigger();
    // The file path goes out as res() gives it, and the folder path cleaned.
    EXPECT_EQ(opened, (QStringList{res("a.txt"), QDir::cleanPath(res())}));
}

TEST_F(ResourceEditor, ToolBarAddsPicturesAndButtonsAndRebuilds)
{
    Td_EditButton buttons;
    // The button dialog is published through d_EditButton for tb_AddButton and cleared at the end.
    d_EditButton = &buttons;
    put(outside("sky.png"), pictureBytes(6, 4, 0x3399FF, "PNG"));
    put(res("keep.txt"), "k");
    open();
    click(res("keep.txt"));
    // One hook answers all three dialogs: the picture chooser, the name box that receives "play",
    // and the button editor.
    answer = [this](QDialog &d) {
        if (d.objectName() == QLatin1String("OpenPic"))
            chooseFile(d, outside("sky.png"));
        typeAnswer(d, QStringLiteral("play"));
        if (auto *b = qobject_cast<Td_EditButton *>(&d)) {
            // Only the Pressed state gets a picture. Since a state without a picture takes no
            // room, play.bmp is 8 by 3.
            b->setStatePicture(Td_EditButton::Pressed, QImage(8, 3, QImage::Format_RGB32));
            b->b_Ok->click();
        }
    };
    tool("tb_AddPicture")->click();
    tool("tb_AddButton")->click();
    // modals records the object name of each modal in the order shown.
    EXPECT_EQ(modals, (QStringList{"OpenPic", "InputQuery", "d_EditButton"}));
    // The chosen picture is copied unchanged into Sprites.
    EXPECT_EQ(bytesOf(res("Sprites/sky.png")), bytesOf(outside("sky.png")));
    EXPECT_EQ(QImage(res("Buttons/play.bmp")).size(), QSize(8, 3));
    // The tree shows them and the selection stays where it was.
    EXPECT_EQ(shown(), (QStringList{"Buttons", "play.bmp", "keep.txt", "Sprites", "sky.png"}));
    EXPECT_EQ(current(), QDir::cleanPath(res("keep.txt")));
    d_EditButton = nullptr;
}

TEST_F(ResourceEditor, AnAddedPictureNeverReplacesAnotherOfItsName)
{
    // Res already holds a different sky.png, which a slide may show.
    put(outside("sky.png"), pictureBytes(6, 4, 0x3399FF, "PNG"));
    // same/sky.png has the same bytes as the sky.png already in Res, unlike the first source.
    put(outside("same/sky.png"), pictureBytes(5, 5, 0x00FF00, "PNG"));
    put(res("Sprites/sky.png"), pictureBytes(5, 5, 0x00FF00, "PNG"));
    // The bytes of Res's own picture, which no add may overwrite.
    const QByteArray mine = bytesOf(res("Sprites/sky.png"));
    open();
    // chosen is captured by reference, so the second click below picks the new value.
    QString chosen = outside("sky.png");
    answer = [this, &chosen](QDialog &d) {
        if (d.objectName() == QLatin1String("OpenPic"))
            chooseFile(d, chosen);
    };
    tool("tb_AddPicture")->click();
    EXPECT_EQ(bytesOf(res("Sprites/sky.png")), mine);
    // The clashing name becomes sky_2.png, and the picture already there is left as it was.
    EXPECT_EQ(bytesOf(res("Sprites/sky_2.png")), bytesOf(outside("sky.png")));
    // The same picture again is the file already there, not a third copy.
    chosen = outside("same/sky.png");
    tool("tb_AddPicture")->click();
    // Identical content is matched to the existing file, so no sky_3.png appears.
    EXPECT_EQ(shown(), (QStringList{"Sprites", "sky.png", "sky_2.png"}));
}

TEST_F(ResourceEditor, BoundsAreKeptForTheRun)
{
    open();
    editor->setGeometry(120, 90, 720, 520);
    // accept() closes the window and keeps its bounds for the rest of the run.
    editor->accept();
    // This change happens while the window is closed and must not be what reopening shows.
    editor->setGeometry(10, 10, 300, 300);
    open();
    EXPECT_EQ(editor->size(), QSize(720, 520));
    // The kept state is reset so later tests open with their own size.
    ResEditWindowState = -1;
}

TEST_F(ResourceEditor, ScreenshotWithFoldersAndFiles)
{
    put(res("Sprites/logo.png"), pictureBytes(32, 32, 0x3366CC, "PNG"));
    put(res("Sprites/back.jpg"), pictureBytes(32, 32, 0xCC6633, "JPG"));
    put(res("Sounds/click.wav"), "RIFF");
    put(res("Sounds/theme.mp3"), "ID3");
    put(res("Buttons/ok.bmp"), pictureBytes(20, 60, 0x33CC66, "BMP"));
    put(res("Texts/about.rtf"), "{\\rtf1 About}");
    put(res("Cursor/arrow.ico"), "ico");
    put(res("setup.exe"), "MZ");
    put(res("data.zip"), "PK");
    put(res("intro.avi"), "RIFF");
    // 3000 bytes comes to about 2.93 kilobytes, so the screenshot shows a non-trivial size.
    put(res("notes.txt"), QByteArray(3000, 'n'));
    // notes.txt is listed so the box shows as checked when it is selected.
    always = QStringList{"notes.txt"};
    open();
    // Every folder is expanded so the screenshot shows every file.
    editor->TreeView1->expandAll();
    click(res("notes.txt"));
    saveResourceShot(editor.get(), QStringLiteral("reseditor"));
}

// --- the resource fields' menu -----------------------------------------------------------------

namespace {

// Adds a TKLVEditFiles field rooted at Res and published as ActiveResourceField. The r_* actions
// of the editor then write into Res and report to this field through fileSelected.
class ResourceFieldMenu : public ResourceEditor {
protected:
    void SetUp() override
    {
        ResourceEditor::SetUp();
        field = std::make_unique<TKLVEditFiles>();
        field->ResPath = res();
        ActiveResourceField = field.get();
    }
    void TearDown() override
    {
        // The field is destroyed before the base fixture's teardown.
        field.reset();
        ResourceEditor::TearDown();
    }
    // Triggers an action of the editor by its object name.
    void trigger(const char *name) { editor->findChild<QAction *>(QLatin1String(name))->trigger(); }

    std::unique_ptr<TKLVEditFiles> field;
};

} // namespace

TEST_F(ResourceFieldMenu, AnExistingTextSurvivesACancelledAddText)
{
    put(res("Texts/about.rtf"), "{\\rtf1 kept}");
    // Each fileSelected emission is recorded with its path, so a cancelled step can be shown to
    // emit nothing.
    QSignalSpy selected(field.get(), &TKLVEditFiles::fileSelected);
    // The existing text is opened for editing and cancelled.
    answer = [](QDialog &d) {
        typeAnswer(d, QStringLiteral("about"));
        if (auto *r = qobject_cast<TRichEditor *>(&d)) {
            EXPECT_EQ(r->RichEdit1->toPlainText(), "kept");
            r->b_Cancel->click();
        }
    };
    trigger("r_AddText");
    EXPECT_EQ(bytesOf(res("Texts/about.rtf")), "{\\rtf1 kept}");
    // Cancelling selects nothing in the field.
    EXPECT_EQ(selected.count(), 0);
    // A new one cancelled leaves nothing behind.
    answer = [](QDialog &d) {
        typeAnswer(d, QStringLiteral("fresh"));
        if (auto *r = qobject_cast<TRichEditor *>(&d))
            r->b_Cancel->click();
    };
    trigger("r_AddText");
    // A cancelled new text leaves no file.
    EXPECT_FALSE(QFileInfo::exists(res("Texts/fresh.rtf")));
    // Confirmed, it holds the rich text and the field selects it.
    answer = [](QDialog &d) {
        typeAnswer(d, QStringLiteral("fresh"));
        if (auto *r = qobject_cast<TRichEditor *>(&d)) {
            r->RichEdit1->setPlainText(QStringLiteral("Новый текст"));
            r->b_Ok->click();
        }
    };
    trigger("r_AddText");
    // The confirmed text is written as RTF: reading it back gives the typed plain text.
    EXPECT_EQ(rtf::read(bytesOf(res("Texts/fresh.rtf"))).plainText(), "Новый текст");
    ASSERT_EQ(selected.count(), 1);
    // The field receives the cleaned full path of the file written.
    EXPECT_EQ(selected[0][0].toString(), QDir::cleanPath(res("Texts/fresh.rtf")));
    // A name that is not plain writes nothing.
    answer = [](QDialog &d) { typeAnswer(d, QStringLiteral("../../evil")); };
    // messages was never cleared in this test, so the single message shows the earlier steps
    // raised none.
    trigger("r_AddText");
    EXPECT_FALSE(QFileInfo::exists(project("evil.rtf")));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(ResourceFieldMenu, TheFieldGetsTheNameReallyWritten)
{
    put(outside("click.wav"), "new sound");
    put(res("Sounds/click.wav"), "old sound");
    put(outside("any.dat"), "data");
    QSignalSpy selected(field.get(), &TKLVEditFiles::fileSelected);
    // OpenDialog2 is the chooser behind r_AddSound; every other dialog gets any.dat.
    answer = [this](QDialog &d) {
        chooseFile(d, d.objectName() == QLatin1String("OpenDialog2") ? outside("click.wav") : outside("any.dat"));
    };
    // Sounds already holds click.wav, so the copy is written as "Copy of click.wav" and the old
    // file keeps its bytes.
    trigger("r_AddSound");
    EXPECT_EQ(bytesOf(res("Sounds/click.wav")), "old sound");
    EXPECT_EQ(bytesOf(res("Sounds/Copy of click.wav")), "new sound");
    // The first add writes any.dat at the root of Res, and the second clashes and becomes "Copy of
    // any.dat".
    trigger("r_AddFile");
    trigger("r_AddFile");
    // Clearing emits an empty path as the fourth signal.
    trigger("r_Clear");
    ASSERT_EQ(selected.count(), 4);
    // Each emission carries the name actually written, not the name of the source.
    EXPECT_EQ(selected[0][0].toString(), QDir::cleanPath(res("Sounds/Copy of click.wav")));
    EXPECT_EQ(selected[1][0].toString(), QDir::cleanPath(res("any.dat")));
    EXPECT_EQ(selected[2][0].toString(), QDir::cleanPath(res("Copy of any.dat")));
    EXPECT_EQ(selected[3][0].toString(), "");
    EXPECT_EQ(field->getText(), "");
}

// Adding to the resources never replaces a file of the project: a file of a taken name keeps its
// bytes, the new one takes a free name, and the same content again is the file already there.
// Every add path of the main window's menu, the resource editor and the resource fields' menu.
#include "common/anyform.h"
#include "common/klveditfiles.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "designer/resources/addcur.h"
#include "designer/resources/editbutton.h"
#include "designer/resources/picview.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/resourcecommands.h"
#include "designer/resources/richeditor.h"
#include "platform/pe/icons.h"

#include "designer_fixture.h"
#include "resources_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace vrl;
using namespace vrl::test;

namespace {

// The colour of each pixel is built from the tint and its x and y, with alpha 0xFF; for example
// x=1, y=2 gives 0xFF000000 | tint | 0x0400 | 0x08. A different size or tint therefore gives
// different bytes.
QByteArray iconBytes(int size, unsigned tint)
{
    pe::IconFile icon;
    icon.images << pe::makeIconImage(size, [tint](int x, int y) { return 0xFF000000u | tint | uint32_t(x * 4) << 8 | uint32_t(y * 4); });
    return pe::icoBytes(icon);
}

QImage filled(int width, int height, QRgb rgb)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}

// Creates each dialog and sets the matching global pointer to it, so the commands being tested
// open these instances. The field's ResPath is Res, and it is made the active resource field.
// TearDown resets them in the reverse order, and OpenPicFileName is cleared at both ends so that a
// choice from one test is not reused in the next.
class AddNeverReplaces : public ResourceProjectTest {
protected:
    void SetUp() override
    {
        ResourceProjectTest::SetUp();
        cursor = std::make_unique<Td_AddCur>();
        d_AddCur = cursor.get();
        buttons = std::make_unique<Td_EditButton>();
        d_EditButton = buttons.get();
        rich = std::make_unique<TRichEditor>();
        RichEditor = rich.get();
        editor = std::make_unique<Tm_ResEdit>();
        editor->resize(640, 460);
        field = std::make_unique<TKLVEditFiles>();
        field->ResPath = res();
        ActiveResourceField = field.get();
        OpenPicFileName.clear();
    }
    void TearDown() override
    {
        field.reset();
        editor.reset();
        rich.reset();
        buttons.reset();
        cursor.reset();
        OpenPicFileName.clear();
        ResourceProjectTest::TearDown();
    }

    // Every file below Res with its bytes.
    QMap<QString, QByteArray> resContent() const
    {
        // Keys are relative to Res with '/' separators, and hidden files are included. Folders are
        // not listed, so an empty folder leaves no key.
        QMap<QString, QByteArray> content;
        QDirIterator it(res(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            content[QDir(res()).relativeFilePath(file)] = bytesOf(file);
        }
        return content;
    }

    // "Добавить курсор" with the icon file `chosen`: the cursor dialog loads it and says OK.
    QString addCursor(const QString &chosen)
    {
        // Only the cursor dialog is answered: it gets the chosen file and OK is clicked. Any other
        // dialog is left untouched. The result is the path that AddCursorResource returns.
        answer = [chosen](QDialog &d) {
            if (auto *c = qobject_cast<Td_AddCur *>(&d)) {
                c->ChosenFile = chosen;
                QTest::mouseClick(c->b_Ok, Qt::LeftButton);
            }
        };
        return AddCursorResource();
    }

    std::unique_ptr<Td_AddCur> cursor;
    std::unique_ptr<Td_EditButton> buttons;
    std::unique_ptr<TRichEditor> rich;
    std::unique_ptr<Tm_ResEdit> editor;
    std::unique_ptr<TKLVEditFiles> field;
};

} // namespace

TEST_F(AddNeverReplaces, ACursorOfATakenNameKeepsTheOldOneAndTakesAFreeName)
{
    // mine and theirs differ in both size and tint, so their bytes differ and theirs cannot count
    // as the file already in Res.
    const QByteArray mine = iconBytes(32, 0x00FF0000), theirs = iconBytes(16, 0x000000FF);
    put(res("Cursor/arrow.ico"), mine);
    put(outside("new/arrow.ico"), theirs);
    put(outside("same/arrow.ico"), mine);

    const QString added = addCursor(outside("new/arrow.ico"));
    EXPECT_EQ(bytesOf(res("Cursor/arrow.ico")), mine);
    EXPECT_EQ(bytesOf(res("Cursor/arrow_2.ico")), theirs);
    EXPECT_EQ(QDir::cleanPath(added), QDir::cleanPath(res("Cursor/arrow_2.ico")));
    // The project settings take the cursor as it was saved.
    EXPECT_EQ(QFileInfo(d_AddCur->SavedFile).fileName(), QStringLiteral("arrow_2.ico"));

    // The same icon again, from anywhere, is the file already there.
    EXPECT_EQ(QDir::cleanPath(addCursor(outside("same/arrow.ico"))), QDir::cleanPath(res("Cursor/arrow.ico")));
    EXPECT_EQ(QDir::cleanPath(addCursor(outside("new/arrow.ico"))), QDir::cleanPath(res("Cursor/arrow_2.ico")));
    EXPECT_EQ(QDir(res("Cursor")).entryList(QDir::Files), (QStringList{"arrow.ico", "arrow_2.ico"}));
    EXPECT_EQ(bytesOf(res("Cursor/arrow.ico")), mine);
    // A name that differs only in case is taken too, as where the built program runs.
    put(outside("case/ARROW.ico"), iconBytes(24, 0x0000FF00));
    // ARROW.ico clashes with arrow.ico, and ARROW_2.ico clashes with arrow_2.ico when letter case
    // is ignored, so the first free name is ARROW_3.ico. The new name keeps the chosen case.
    EXPECT_EQ(QFileInfo(addCursor(outside("case/ARROW.ico"))).fileName(), QStringLiteral("ARROW_3.ico"));
    EXPECT_EQ(bytesOf(res("Cursor/arrow.ico")), mine);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(AddNeverReplaces, AButtonOfATakenNameKeepsTheOldStripAndTakesAFreeName)
{
    put(res("Buttons/play.bmp"), "the strip a button shows");
    // Counts the field's fileSelected signals, so the test can check that the field is given the
    // name that was really written.
    QSignalSpy selected(field.get(), &TKLVEditFiles::fileSelected);
    // This only sets the answer hook: the typed name is "play", and an 8×3 strip of the given
    // colour is the pressed picture. The command is triggered separately.
    const auto addButton = [this](QRgb colour) {
        answer = [colour](QDialog &d) {
            typeAnswer(d, QStringLiteral("play"));
            if (auto *b = qobject_cast<Td_EditButton *>(&d)) {
                b->setStatePicture(Td_EditButton::Pressed, filled(8, 3, colour));
                b->b_Ok->click();
            }
        };
    };
    // From the resource fields' menu and from the main window's command alike.
    addButton(qRgb(200, 0, 0));
    editor->findChild<QAction *>(QStringLiteral("r_AddButton"))->trigger();
    EXPECT_EQ(bytesOf(res("Buttons/play.bmp")), "the strip a button shows");
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toString(), QDir::cleanPath(res("Buttons/play_2.bmp")));
    // The first pixel shows that play_2.bmp holds the new red strip and not the old one.
    EXPECT_EQ(QImage(res("Buttons/play_2.bmp")).pixel(0, 0), qRgb(200, 0, 0));

    // The same strip again is the file already there; another one a further name.
    EXPECT_EQ(QDir::cleanPath(AddButtonResource(nullptr)), QDir::cleanPath(res("Buttons/play_2.bmp")));
    // The hook still gives the red strip, so the call before this one returned the existing
    // play_2.bmp. A blue strip has new content and takes play_3.bmp.
    addButton(qRgb(0, 0, 200));
    EXPECT_EQ(QDir::cleanPath(AddButtonResource(nullptr)), QDir::cleanPath(res("Buttons/play_3.bmp")));
    EXPECT_EQ(QDir(res("Buttons")).entryList(QDir::Files), (QStringList{"play.bmp", "play_2.bmp", "play_3.bmp"}));
    EXPECT_EQ(bytesOf(res("Buttons/play.bmp")), "the strip a button shows");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Each way of adding, with a file of the added name already there: what was there keeps its
// bytes, and the field is given what was really written.
TEST_F(AddNeverReplaces, NoAddPathWritesOverAFileOfItsName)
{
    put(outside("sky.png"), pictureBytes(6, 4, 0x3399FF, "PNG"));
    put(outside("click.wav"), "new sound");
    put(outside("notes.txt"), "new notes");
    put(outside("Docs/notes.txt"), "new folder's notes");
    const QMap<QString, QByteArray> before{
        {"Sprites/sky.png", pictureBytes(5, 5, 0x00FF00, "PNG")},
        {"Sounds/click.wav", "old sound"},
        {"notes.txt", "old notes"},
        {"Docs/notes.txt", "old folder's notes"},
        {"Texts/about.rtf", "{\\rtf1 old text}"},
        {"Buttons/play.bmp", "old strip"},
        {"copy.txt", "old copy"},
    };
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        put(res(it.key()), it.value());

    // Each file dialog is answered by its object name. Any dialog that is not named here is given
    // notes.txt.
    const auto chooser = [this](QDialog &d) {
        if (d.objectName() == QLatin1String("OpenPic"))
            chooseFile(d, outside("sky.png"));
        else if (d.objectName() == QLatin1String("OpenDialog2"))
            chooseFile(d, outside("click.wav"));
        else if (d.objectName() == QLatin1String("SelectDirectory"))
            chooseFile(d, outside("Docs"));
        else
            chooseFile(d, outside("notes.txt"));
    };
    const struct {
        const char *what;
        std::function<void()> act;
    } paths[] = {
        {"field menu: Добавить файл", [this] { editor->findChild<QAction *>(QStringLiteral("r_AddFile"))->trigger(); }},
        {"field menu: Добавить картинку", [this] { editor->findChild<QAction *>(QStringLiteral("r_AddPicture"))->trigger(); }},
        {"field menu: Добавить звук", [this] { editor->findChild<QAction *>(QStringLiteral("r_AddSound"))->trigger(); }},
        {"field menu: Добавить кнопку", [this] {
             answer = [](QDialog &d) {
                 typeAnswer(d, QStringLiteral("play"));
                 if (auto *b = qobject_cast<Td_EditButton *>(&d)) {
                     b->setStatePicture(Td_EditButton::Pressed, filled(4, 4, qRgb(1, 2, 3)));
                     b->b_Ok->click();
                 }
             };
             editor->findChild<QAction *>(QStringLiteral("r_AddButton"))->trigger();
         }},
        {"field menu: Добавить текст, cancelled", [this] {
             answer = [](QDialog &d) {
                 typeAnswer(d, QStringLiteral("about"));
                 if (auto *r = qobject_cast<TRichEditor *>(&d))
                     r->b_Cancel->click();
             };
             editor->findChild<QAction *>(QStringLiteral("r_AddText"))->trigger();
         }},
        {"editor: Доб. файл", [this] { editor->findChild<QToolButton *>(QStringLiteral("tb_AddFile"))->click(); }},
        {"editor: Доб. папку", [this] { editor->findChild<QToolButton *>(QStringLiteral("tb_AddFolder"))->click(); }},
        {"editor: Доб. изобр.", [this] { editor->findChild<QToolButton *>(QStringLiteral("tb_AddPicture"))->click(); }},
        {"editor: Дублировать onto a taken name", [this] {
             // copy.txt already exists, so the copy has to take another name.
             editor->RebuildAndSelect(res("notes.txt"));
             answer = [](QDialog &d) { typeAnswer(d, QStringLiteral("copy.txt")); };
             editor->DuplicateClick();
         }},
        {"editor: Создать папку of a taken name", [this] {
             editor->RebuildAndSelect(QString());
             // A folder named notes.txt would take the name of an existing file.
             answer = [](QDialog &d) { typeAnswer(d, QStringLiteral("notes.txt")); };
             editor->CreateFolderClick();
         }},
    };
    showWindow(editor.get());
    // Each path starts with no selection and with the chooser as the hook, which some paths
    // replace. now.value gives empty bytes for a key that is missing, so a file that was removed
    // also fails the check. The final list has 7 new keys; both picture paths leave a single
    // sky_2.png, and the cancelled text and the new folder add no file.
    for (const auto &path : paths) {
        SCOPED_TRACE(path.what);
        editor->RebuildAndSelect(QString());
        answer = chooser;
        path.act();
        const QMap<QString, QByteArray> now = resContent();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(now.value(it.key()), it.value()) << it.key().toStdString();
    }
    // Each path did add, under a free name.
    EXPECT_EQ(resContent().keys(),
              (QStringList{"Buttons/play.bmp", "Buttons/play_2.bmp", "Copy (2) of notes.txt", "Copy of Docs/notes.txt",
                           "Copy of copy.txt", "Copy of notes.txt", "Docs/notes.txt", "Sounds/Copy of click.wav",
                           "Sounds/click.wav", "Sprites/sky.png", "Sprites/sky_2.png", "Texts/about.rtf", "copy.txt",
                           "notes.txt"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(AddNeverReplaces, ACancelledTextLeavesNothingBehindWhateverItsName)
{
    // Names with brackets and an asterisk are cancelled too, and each must leave no file in Texts
    // and an empty result.
    for (const char *name : {"fresh", "a[1]", "x*y"}) {
        SCOPED_TRACE(name);
        answer = [name](QDialog &d) {
            typeAnswer(d, QString::fromUtf8(name));
            if (auto *r = qobject_cast<TRichEditor *>(&d))
                r->b_Cancel->click();
        };
        messages.clear();
        EXPECT_TRUE(AddTextResource(nullptr).isEmpty());
        EXPECT_TRUE(QDir(res("Texts")).entryList(QDir::Files).isEmpty()) << QDir(res("Texts")).entryList().join(u' ').toStdString();
    }
}

// The picture viewer's "Сохранить" adds the picture's extension to a name typed without it: a
// file of the name with the extension was not what the save dialog asked about, so the user is
// asked before it is replaced.
TEST_F(AddNeverReplaces, SavingAPictureUnderANameWithoutItsExtensionAsksBeforeReplacing)
{
    // The save dialog is given "saved/copy" without an extension, while saved/copy.png already
    // exists. No is answered first, so the Yes pass still finds the user's bytes in place before
    // it replaces them with the PNG.
    TfmPicView viewer;
    const QByteArray png = pictureBytes(4, 4, 0x123456, "PNG");
    put(outside("a.png"), png);
    put(outside("saved/copy.png"), "the user's own copy.png");
    viewer.PicturePath = outside("a.png");
    for (const QMessageBox::StandardButton reply : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(reply == QMessageBox::Yes ? "Yes" : "No");
        messages.clear();
        messageAnswer = reply;
        answer = [this](QDialog &d) { chooseFile(d, outside("saved/copy")); };
        viewer.b_Save->click();
        EXPECT_EQ(messages, QStringList{QStringLiteral("Файл \"%1\" уже есть. Заменить его?")
                                            .arg(QDir::toNativeSeparators(outside("saved/copy.png")))});
        EXPECT_EQ(bytesOf(outside("saved/copy.png")), reply == QMessageBox::Yes ? png : QByteArray("the user's own copy.png"));
    }
}

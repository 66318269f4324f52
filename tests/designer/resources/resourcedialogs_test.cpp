// The resource dialogs: the picture viewer (reuse by content, fresh names, saving under another
// name), the cursor dialog (".ico" only, icons only, every image size kept), the button glyph
// editor (the strip and the three-frame cut), the sound dialog's preview logic and the
// rich-text editor's controls. Each dialog leaves a screenshot.
#include "common/modalhook.h"
#include "common/runstate.h"
#include "designer/resources/addcur.h"
#include "designer/resources/editbutton.h"
#include "designer/resources/picview.h"
#include "designer/resources/richeditor.h"
#include "designer/resources/soundplayer.h"
#include "designer/resources/sounddialog.h"
#include "designer/surface/designglobals.h"
#include "objects/vlnimage.h"
#include "platform/pe/icons.h"
#include "platform/rtf.h"
#include "text/cp1251.h"

#include "designer_fixture.h"
#include "editorservices_fixture.h"
#include "resources_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

using namespace vrl;
using namespace vrl::test;

namespace {

// The selected object of these tests. Its three string properties are declared MEMBER, so they are
// reachable through Qt's property system.
class PictureObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ResFile MEMBER ResFile)
    Q_PROPERTY(QString MusicDown MEMBER MusicDown)
    Q_PROPERTY(QString MusicMove MEMBER MusicMove)
public:
    QString ResFile, MusicDown, MusicMove;
};

// Makes an object named Image_1 the selection through the fake services and SelectedObjectIndex 1.
// TearDown sets the index back to 0.
class PictureViewer : public ResourceProjectTest {
protected:
    void SetUp() override
    {
        ResourceProjectTest::SetUp();
        object.setObjectName(QStringLiteral("Image_1"));
        services.selected = &object;
        SelectedObjectIndex = 1;
    }
    void TearDown() override
    {
        SelectedObjectIndex = 0;
        ResourceProjectTest::TearDown();
    }
    // Opens the viewer, chooses the file with "Открыть" and presses OK.
    std::optional<QString> pickThroughOpen(const QString &file)
    {
        // b_Open runs the picture chooser as a nested modal, which this same hook answers through
        // the OpenPic branch. OK is pressed only after that returns.
        answer = [file](QDialog &d) {
            if (auto *v = qobject_cast<TfmPicView *>(&d)) {
                v->b_Open->click();
                v->b_Ok->click();
            }
            if (d.objectName() == QLatin1String("OpenPic"))
                chooseFile(d, file);
        };
        return viewer.Pick();
    }
    // Counts only the files directly in Res, not those in its subfolders.
    int filesInRes() const { return int(QDir(res()).entryList(QDir::Files).size()); }

    FakeEditorServices services;
    PictureObject object;
    TfmPicView viewer;
};

} // namespace

TEST_F(PictureViewer, AnIdenticalPictureIsReusedUnderAnyName)
{
    const QByteArray png = pictureBytes(24, 16, 0x2266AA, "PNG");
    put(res("Sprites/logo.png"), png);
    put(outside("download/whatever.png"), png);
    // The picture is found by identical bytes: the result names the file already in Sprites, and
    // nothing is copied into Res.
    EXPECT_EQ(pickThroughOpen(outside("download/whatever.png")), "Sprites\\logo.png");
    EXPECT_EQ(filesInRes(), 0);
    EXPECT_EQ(QDir(res("Sprites")).entryList(QDir::Files), QStringList{"logo.png"});
}

TEST_F(PictureViewer, AFreshPictureTakesTheNextRFileName)
{
    // RFile1 is taken, so a new picture gets the next number.
    put(res("RFile1.jpg"), pictureBytes(8, 8, 0xFF0000, "JPG"));
    const QByteArray jpg = pictureBytes(8, 8, 0x00FF00, "JPG");
    put(outside("photo.jpg"), jpg);
    EXPECT_EQ(pickThroughOpen(outside("photo.jpg")), "RFile2.jpg");
    EXPECT_EQ(bytesOf(res("RFile2.jpg")), jpg);
    // Cancelled, nothing is chosen.
    answer = [](QDialog &d) { d.reject(); };
    EXPECT_EQ(viewer.Pick(), std::nullopt);
}

TEST_F(PictureViewer, ActivationShowsTheObjectsPictureAndOkNeedsAnObject)
{
    put(res("Sprites/a.png"), pictureBytes(40, 30, 0x884422, "PNG"));
    object.ResFile = res("Sprites/a.png");
    // Opened for an object whose ResFile is set, the viewer shows that picture and allows OK.
    answer = [this](QDialog &d) {
        if (auto *v = qobject_cast<TfmPicView *>(&d)) {
            EXPECT_EQ(v->PicturePath, object.ResFile);
            EXPECT_FALSE(v->Image1->pixmap().isNull());
            EXPECT_TRUE(v->b_Ok->isEnabled());
            saveResourceShot(v, QStringLiteral("picview"));
            v->b_Ok->click();
        }
    };
    // The chosen picture comes back as a Res-relative path with a backslash.
    EXPECT_EQ(viewer.Pick(), "Sprites\\a.png");
    // With no selected object, OK must be disabled. The result is ignored.
    SelectedObjectIndex = 0;
    answer = [](QDialog &d) {
        if (auto *v = qobject_cast<TfmPicView *>(&d)) {
            EXPECT_FALSE(v->b_Ok->isEnabled());
        }
    };
    viewer.Pick();
}

TEST_F(PictureViewer, CopyPasteClearAndAPictureThatDoesNotLoad)
{
    put(outside("a.png"), pictureBytes(4, 4, 0x111111, "PNG"));
    put(outside("broken.png"), "not a picture");
    answer = [this](QDialog &d) {
        if (d.objectName() == QLatin1String("OpenPic"))
            chooseFile(d, outside("broken.png"));
    };
    // The path is set directly, without opening a file.
    viewer.PicturePath = outside("a.png");
    // Copy keeps the path, Clear empties it, and Paste restores the copied path.
    viewer.b_Copy->click();
    viewer.b_Clear->click();
    EXPECT_EQ(viewer.PicturePath, "");
    viewer.b_Paste->click();
    EXPECT_EQ(viewer.PicturePath, outside("a.png"));
    messages.clear();
    // The file picked here does not load as a picture.
    viewer.b_Open->click();
    // Not the error dialog: a warning that names the file.
    ASSERT_EQ(messages.size(), 1);
    // The message must begin with the text naming the file; anything after it is not checked.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Не удается прочитать изображение \"%1\"").arg(outside("broken.png"))))
        << messages[0].toStdString();
    EXPECT_TRUE(errors.isEmpty());
    // A failed load keeps the previous picture path.
    EXPECT_EQ(viewer.PicturePath, outside("a.png"));
}

TEST_F(PictureViewer, SavingAddsThePicturesExtensionWhenTheNameDiffers)
{
    const QByteArray png = pictureBytes(4, 4, 0x123456, "PNG");
    put(outside("a.png"), png);
    viewer.PicturePath = outside("a.png");
    QDir().mkpath(outside("saved"));
    const struct {
        const char *typed;
        const char *written;
    } cases[] = {{"copy", "copy.png"}, {"same.png", "same.png"}, {"copy.PNG", "copy.PNG.png"}};
    for (const auto &c : cases) {
        QString filter;
        // filter and c are captured by reference, and the save dialog's first name filter is
        // recorded.
        answer = [&](QDialog &d) {
            if (auto *files = qobject_cast<QFileDialog *>(&d))
                filter = files->nameFilters().value(0);
            chooseFile(d, outside(QLatin1String("saved/") + QLatin1String(c.typed)));
        };
        viewer.b_Save->click();
        EXPECT_EQ(filter, "PNG Image (*.png)");
        EXPECT_EQ(bytesOf(outside(QLatin1String("saved/") + QLatin1String(c.written))), png) << c.typed;
    }
}

// --- the cursor dialog -------------------------------------------------------------------------

namespace {

// Builds an icon file with one image per requested size. Each pixel's colour depends on its
// position, so the images are not uniform.
QByteArray iconBytes(QList<int> sizes)
{
    pe::IconFile icon;
    for (int size : sizes)
        icon.images << pe::makeIconImage(size, [](int x, int y) { return 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 8); });
    return pe::icoBytes(icon);
}

class CursorDialog : public ResourceProjectTest {
protected:
    Td_AddCur dialog;
};

} // namespace

TEST_F(CursorDialog, OnlyIcoFilesThatReadAsIconsAreCopiedWhole)
{
    const QByteArray icon = iconBytes({16, 32});
    put(outside("arrow.ICO"), icon);
    put(outside("note.txt"), "text");
    put(outside("broken.ico"), "no icon at all");
    put(outside("hand.ico"), icon);
    const struct {
        const char *file;
        bool taken;
    } cases[] = {{"arrow.ICO", false}, {"note.txt", false}, {"broken.ico", false}, {"", false}, {"hand.ico", true}};
    for (const auto &c : cases) {
        messages.clear();
        // An empty name in the table stands for no chosen file.
        dialog.ChosenFile = *c.file ? outside(QLatin1String(c.file)) : QString();
        bool accepted = false;
        answer = [&](QDialog &d) {
            if (&d == &dialog) {
                // OK is pressed from inside the running modal, where a refusal keeps the dialog
                // visible.
                QTest::mouseClick(dialog.b_Ok, Qt::LeftButton);
                // A refusal keeps the dialog open.
                accepted = !dialog.isVisible();
            }
        };
        execModal(dialog);
        EXPECT_EQ(accepted, c.taken) << c.file;
        // A wrong file is the user's mistake: a warning of its own, never the error dialog.
        EXPECT_EQ(messages.size(), c.taken ? 0 : 1) << c.file;
        EXPECT_TRUE(errors.isEmpty()) << c.file;
        // The folder is made first, also when the file is refused.
        EXPECT_TRUE(QFileInfo(res("Cursor")).isDir());
    }
    // Only the accepted icon was copied, with all its bytes, both image sizes included.
    EXPECT_EQ(QDir(res("Cursor")).entryList(QDir::Files), QStringList{"hand.ico"});
    EXPECT_EQ(bytesOf(res("Cursor/hand.ico")), icon);
    // Outside a modal, OK gives the same messages, checked here word for word.
    dialog.ChosenFile = outside("arrow.ICO");
    messages.clear();
    QTest::mouseClick(dialog.b_Ok, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(kCursorExtensionMessage)});
    dialog.ChosenFile = outside("broken.ico");
    messages.clear();
    QTest::mouseClick(dialog.b_Ok, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Файл \"%1\" не читается как значок.").arg(outside("broken.ico"))});
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CursorDialog, LoadShowsTheIconAndKeepsTheChoiceWhenAFileDoesNotLoad)
{
    put(outside("hand.ico"), iconBytes({32}));
    put(outside("bad.ico"), "broken");
    answer = [this](QDialog &d) { chooseFile(d, outside("hand.ico")); };
    // Load picks hand.ico through the hook and shows it.
    dialog.b_Load->click();
    EXPECT_EQ(dialog.ChosenFile, outside("hand.ico"));
    EXPECT_FALSE(dialog.Image1->pixmap().isNull());
    answer = [this](QDialog &d) { chooseFile(d, outside("bad.ico")); };
    messages.clear();
    // A file that does not load raises one warning and keeps the earlier choice.
    dialog.b_Load->click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(dialog.ChosenFile, outside("hand.ico"));
    dialog.resize(280, 220);
    showWindow(&dialog);
    saveResourceShot(&dialog, QStringLiteral("addcur"));
}

// --- the button glyph editor -------------------------------------------------------------------

namespace {

// A picture of one colour, which makes each state easy to find in the strip.
QImage filled(int width, int height, QRgb rgb)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}

class ButtonEditor : public ResourceProjectTest {
protected:
    Td_EditButton dialog;
};

} // namespace

TEST_F(ButtonEditor, OkStacksTheThreeStatesAndNeedsThePressedOne)
{
    dialog.setStatePicture(Td_EditButton::Normal, filled(10, 4, qRgb(255, 0, 0)));
    dialog.setStatePicture(Td_EditButton::Hover, filled(12, 5, qRgb(0, 255, 0)));
    // Without a Pressed picture, OK builds no bitmap and names what is missing.
    dialog.OkClick();
    EXPECT_TRUE(dialog.ButtonBitmap.isNull());
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(kMissingPressedPicture)});

    dialog.setStatePicture(Td_EditButton::Pressed, filled(8, 6, qRgb(0, 0, 255)));
    dialog.b_Ok->click();
    const QImage strip = dialog.ButtonBitmap;
    // Worked trace: the heights 4 + 5 + 6 give 15. Red fills rows 0 to 3, green rows 4 to 8, and
    // blue rows 9 to 14. The width 8 matches the pressed picture here, while the other two are
    // wider.
    ASSERT_EQ(strip.size(), QSize(8, 15));
    EXPECT_EQ(strip.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(strip.pixel(7, 3), qRgb(255, 0, 0));
    EXPECT_EQ(strip.pixel(0, 4), qRgb(0, 255, 0));
    EXPECT_EQ(strip.pixel(0, 9), qRgb(0, 0, 255));
    EXPECT_EQ(strip.pixel(7, 14), qRgb(0, 0, 255));

    // A state without a picture takes no room.
    Td_EditButton noHover;
    noHover.setStatePicture(Td_EditButton::Normal, filled(8, 3, qRgb(255, 0, 0)));
    noHover.setStatePicture(Td_EditButton::Pressed, filled(8, 2, qRgb(0, 0, 255)));
    noHover.OkClick();
    // The Hover state is skipped: 3 + 2 gives 5 rows, and the pressed picture starts at row 3.
    ASSERT_EQ(noHover.ButtonBitmap.size(), QSize(8, 5));
    EXPECT_EQ(noHover.ButtonBitmap.pixel(0, 3), qRgb(0, 0, 255));
}

TEST_F(ButtonEditor, OpenCutsThreeFramesAsAPictureButtonDoes)
{
    // A strip of 30 rows in three bands of 10: red, green, then blue.
    QImage strip(16, 30, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 0));
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 16; ++x)
            strip.setPixel(x, y, qRgb(0, 255, 0));
    for (int y = 20; y < 30; ++y)
        for (int x = 0; x < 16; ++x)
            strip.setPixel(x, y, qRgb(0, 0, 255));
    // The strip is encoded as BMP bytes in memory and written outside Res.
    put(outside("strip.bmp"), [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        strip.save(&buffer, "BMP");
        return bytes;
    }());
    answer = [this](QDialog &d) { chooseFile(d, outside("strip.bmp")); };
    dialog.b_Open->click();
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int s = 0; s < 3; ++s) {
        // The loop casts 0 to 2 to State, so the first three values of the enum must follow the
        // strip from top to bottom. Each cut is 16 by 10 and is sampled at its centre.
        const QImage picture = dialog.statePicture(Td_EditButton::State(s));
        ASSERT_EQ(picture.size(), QSize(16, 10)) << s;
        EXPECT_EQ(picture.pixel(8, 5), colours[s]) << s;
    }
    dialog.resize(420, 220);
    showWindow(&dialog);
    saveResourceShot(&dialog, QStringLiteral("editbutton"));
}

// --- the sound dialog -------------------------------------------------------------------------

TEST_F(ResourceProjectTest, SoundPreviewPlan)
{
    // Every row gives a down value, a move value and the expected plan of two paths and three
    // flags. In each row the first two flags are true exactly where the matching path is
    // non-empty.
    put(res("Sounds/a.wav"), "a");
    put(res("Sounds/b.wav"), "b");
    put(outside("c.wav"), "c");
    const QString r = res();
    const QString a = res("Sounds/a.wav"), b = res("Sounds/b.wav"), c = outside("c.wav");
    const struct {
        QString down, move;
        SoundPreview plan;
    } cases[] = {
        {"Sounds\\a.wav", "Sounds\\b.wav", {a, b, true, true, false}},
        {"", "", {"", "", false, false, true}},
        {c, "Sounds\\missing.wav", {c, "", true, false, false}},
        {"Sounds\\a.wav", a, {a, "", true, false, true}},   // one file: the press player only
        {"missing.wav", "Sounds\\b.wav", {"", b, false, true, false}},
    };
    for (const auto &k : cases)
        EXPECT_EQ(PlanSoundPreview(k.down, k.move, r), k.plan) << k.down.toStdString() << " / " << k.move.toStdString();
}

// As the video object's player: a sound output only where the system has an audio device.
TEST_F(ResourceProjectTest, TheSoundPlayerHasAnOutputOnlyWithAnAudioDevice)
{
    put(res("Sounds/a.wav"), "a");
    TSoundPlayer player;
    player.FileName = res("Sounds/a.wav");
    // The file bytes do not matter, since only the player's audio output is checked.
    player.Open();
    ASSERT_NE(player.player(), nullptr);
    // The player has an output exactly when the system lists at least one audio output device.
    EXPECT_EQ(player.player()->audioOutput() != nullptr, !QMediaDevices::audioOutputs().isEmpty());
    player.Close();
}

namespace {

class SoundDialog : public ResourceProjectTest {
protected:
    void SetUp() override
    {
        ResourceProjectTest::SetUp();
        // The selection is an object named Button_1, and a fresh TSound is made for each test and
        // destroyed before the base teardown.
        object.setObjectName(QStringLiteral("Button_1"));
        services.selected = &object;
        sound = std::make_unique<TSound>();
    }
    void TearDown() override
    {
        sound.reset();
        ResourceProjectTest::TearDown();
    }
    FakeEditorServices services;
    PictureObject object;
    std::unique_ptr<TSound> sound;
};

} // namespace

TEST_F(SoundDialog, ActivationPicksAndClearsWithoutPlaying)
{
    put(res("Sounds/click.wav"), "RIFF");
    put(res("Sounds/hover.wav"), "RIFF");
    object.MusicDown = "Sounds\\click.wav";
    object.MusicMove = "Sounds\\click.wav";
    // Only the sound dialog itself is answered; other modals are left alone.
    answer = [this](QDialog &d) {
        if (&d != sound.get())
            return;
        // The same file on both: the press player alone, both values still kept.
        EXPECT_EQ(sound->m1->FileName, res("Sounds/click.wav"));
        EXPECT_EQ(sound->m2->FileName, "");
        EXPECT_TRUE(sound->b_Play1->isEnabled());
        EXPECT_FALSE(sound->b_Play2->isEnabled());
        EXPECT_EQ(sound->m1_ResFile->getText(), "click.wav");
        EXPECT_EQ(SoundMovePath, "Sounds\\click.wav");
        EXPECT_EQ(sound->l_Object->text(), "Объект: Button_1");

        // A file picked in the hover field: the value relative to Res, both players filled.
        sound->anyForm().BindResourceFields();
        sound->m2_ResFile->SelectFile(res("Sounds/hover.wav"));
        EXPECT_EQ(SoundMovePath, "Sounds\\hover.wav");
        EXPECT_EQ(sound->m2->FileName, res("Sounds/hover.wav"));
        EXPECT_TRUE(sound->b_Stop2->isEnabled());
        EXPECT_EQ(sound->m2_ResFile->getText(), "hover.wav");
        saveResourceShot(sound.get(), QStringLiteral("sound"));

        // Clearing the press sound empties its value and its field and disables its Play button,
        // while the hover player keeps its file.
        sound->b_Clear1->click();
        EXPECT_EQ(SoundDownPath, "");
        EXPECT_EQ(sound->m1_ResFile->getText(), "");
        EXPECT_FALSE(sound->b_Play1->isEnabled());
        EXPECT_EQ(sound->m2->FileName, res("Sounds/hover.wav"));
        sound->b_Cancel->click();
    };
    sound->ShowForObject();
    // Only the sound dialog was shown, and closing it leaves neither player open.
    EXPECT_EQ(modals, QStringList{"Sound"});
    EXPECT_FALSE(sound->m1->IsOpen());
    EXPECT_FALSE(sound->m2->IsOpen());
}

// --- the rich-text editor ----------------------------------------------------------------------

namespace {

class RichTextEditor : public ResourceProjectTest {
protected:
    void SetUp() override
    {
        ResourceProjectTest::SetUp();
        editor.resize(600, 360);
        showWindow(&editor);
        // Worked positions: "Первая строка" takes 0 to 12, its line break 13, and "Second line"
        // starts at 14, so position 18 lies inside "Second".
        editor.RichEdit1->setPlainText(QStringLiteral("Первая строка\nSecond line"));
    }
    void selectFirstWord()
    {
        QTextCursor cursor(editor.RichEdit1->document());
        // From position 0 the selection extends to the end of "Первая", which is 6 characters.
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        editor.RichEdit1->setTextCursor(cursor);
    }
    QTextCharFormat formatAt(int position)
    {
        QTextCursor cursor(editor.RichEdit1->document());
        cursor.setPosition(position);
        // charFormat gives the format of the character before the position, so position 2 reads
        // the second letter of the selected word.
        return cursor.charFormat();
    }
    TRichEditor editor;
};

} // namespace

TEST_F(RichTextEditor, SizeBoxStylesAndFontActOnTheSelection)
{
    selectFirstWord();
    const struct {
        const char *typed;
        double points;
    } sizes[] = {{"14", 14}, {"abc", 10}, {"96", 96}};
    for (const auto &s : sizes) {
        editor.ComboBox2->setEditText(QLatin1String(s.typed));
        QTest::keyClick(editor.ComboBox2->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(formatAt(2).fontPointSize(), s.points) << s.typed;
    }
    editor.b_Bold->click();
    editor.b_Underline->click();
    EXPECT_EQ(formatAt(2).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(2).fontUnderline());
    EXPECT_NE(formatAt(18).fontWeight(), QFont::Bold);   // the second line is not selected
    // The family check is skipped when the system offers no fonts.
    if (editor.ComboBox1->count() > 0) {
        const QString family = editor.ComboBox1->itemText(0);
        editor.FontChosen(family);
        EXPECT_EQ(formatAt(2).fontFamilies().toStringList().value(0), family);
    }
    // The toggles show the format under the caret.
    QTextCursor cursor(editor.RichEdit1->document());
    // The caret is moved without a selection, and b_Bold must follow the format under it each
    // time.
    cursor.setPosition(18);
    editor.RichEdit1->setTextCursor(cursor);
    EXPECT_FALSE(editor.b_Bold->isChecked());
    cursor.setPosition(2);
    editor.RichEdit1->setTextCursor(cursor);
    EXPECT_TRUE(editor.b_Bold->isChecked());
}

TEST_F(RichTextEditor, BulletsAlignmentAndFilesRoundTrip)
{
    selectFirstWord();
    editor.b_Bullets->click();
    editor.b_Center->click();
    editor.b_Italic->click();
    saveResourceShot(&editor, QStringLiteral("richeditor"));
    QDir().mkpath(res("Texts"));
    editor.SaveRichText(res("Texts/a.rtf"));
    const rtf::Document saved = rtf::read(bytesOf(res("Texts/a.rtf")));
    // Only the first paragraph carries the bullet and the centring, and its first run the italic.
    ASSERT_EQ(saved.paragraphs.size(), 2);
    EXPECT_TRUE(saved.paragraphs[0].bullet);
    EXPECT_EQ(saved.paragraphs[0].alignment, rtf::Alignment::Center);
    EXPECT_FALSE(saved.paragraphs[1].bullet);
    EXPECT_TRUE(saved.paragraphs[0].runs.value(0).format.italic);

    editor.RichEdit1->clear();
    // Reloading the file restores the text and the bullet list, and b_Bullets then removes the
    // list.
    editor.LoadFromFile(res("Texts/a.rtf"));
    EXPECT_EQ(editor.RichEdit1->toPlainText(), "Первая строка\nSecond line");
    EXPECT_NE(editor.RichEdit1->document()->firstBlock().textList(), nullptr);
    editor.b_Bullets->click();
    EXPECT_EQ(editor.RichEdit1->document()->firstBlock().textList(), nullptr);

    // Plain text files are Windows-1251 lines.
    put(res("Texts/b.txt"), toCp1251(QStringLiteral("Строка 1\r\nLine 2\r\n")));
    editor.LoadFromFile(res("Texts/b.txt"));
    // The trailing CRLF is dropped on load, and saving adds one after each line, the last
    // included.
    EXPECT_EQ(editor.RichEdit1->toPlainText(), "Строка 1\nLine 2");
    editor.SavePlainText(res("Texts/c.txt"));
    EXPECT_EQ(bytesOf(res("Texts/c.txt")), toCp1251(QStringLiteral("Строка 1\r\nLine 2\r\n")));
}

#include "resourcedialogs_test.moc"

// The part every editor window shares: its creation and destruction in the log, resource
// fields bound to the project's Res folder and rebound when the project changes, read-only
// fields showing what the selected object uses, and a press that only marks the field.
#include "common/anyform.h"
#include "common/runstate.h"

#include "common_fixture.h"
#include "waits.h"
#include "editorservices_fixture.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// A design object as the surface holds one: resource files in published properties.
class PictureObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ResFile MEMBER ResFile)
    Q_PROPERTY(QString GlyphOfMove MEMBER GlyphOfMove)
public:
    QString ResFile;
    QString GlyphOfMove;
};

// A dialog with two read-only picture fields and one ordinary resource field.
class ResourceDialog : public QDialog {
public:
    ResourceDialog()
    {
        setObjectName(QStringLiteral("TestResources"));
        auto *column = new QVBoxLayout(this);
        for (auto [name, readOnly] : {std::pair{"img_ResFile", true}, {"btn_GlyphOfMove", true}, {"m1_ResFile", false}}) {
            auto *field = new TKLVEditFiles(this);
            field->setObjectName(QLatin1String(name));
            field->putReadOnly(readOnly);
            column->addWidget(field);
        }
        any = std::make_unique<TAnyForm>(this);
    }
    ~ResourceDialog() override { any.reset(); }
    TKLVEditFiles *field(const char *name) { return findChild<TKLVEditFiles *>(QLatin1String(name)); }

    std::unique_ptr<TAnyForm> any;
};

class AnyForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(dir.isValid());
        savedProjectDir = ProjectDir;
        ProjectDir = dir.filePath(QStringLiteral("ProjectA/"));
        QDir().mkpath(ProjectDir + QStringLiteral("Res/Sprites"));
        SessionLog.clear();
    }
    void TearDown() override
    {
        ProjectDir = savedProjectDir;
        ActiveResourceField = nullptr;
    }
    QString makeFile(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return path;
    }

    QTemporaryDir dir;
    QString savedProjectDir;
    FakeEditorServices services;
};

TEST_F(AnyForm, LogsCreationAndDestructionUnderTheWindowsName)
{
    {
        ResourceDialog dialog;
    }
    ASSERT_EQ(SessionLog.size(), 2);
    EXPECT_TRUE(SessionLog[0].endsWith(QStringLiteral(": Create Form TestResources")));
    EXPECT_TRUE(SessionLog[1].endsWith(QStringLiteral(": Destroy Form TestResources")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d: ")).match(SessionLog[0]).hasMatch());
}

TEST_F(AnyForm, TimersRunFromCreation)
{
    ResourceDialog dialog;
    EXPECT_TRUE(dialog.any->BindTimer->isActive());
    EXPECT_EQ(dialog.any->BindTimer->interval(), 400);
    EXPECT_TRUE(dialog.any->CaptionTimer->isActive());
    EXPECT_EQ(dialog.any->CaptionTimer->interval(), 100);
}

TEST_F(AnyForm, FieldsFollowTheProjectFolder)
{
    services.icons = {QIcon(), QIcon()};
    ResourceDialog dialog;
    TKLVEditFiles *field = dialog.field("m1_ResFile");
    dialog.any->BindResourceFields();
    EXPECT_EQ(field->ResPath, ProjectDir + QStringLiteral("Res/"));
    EXPECT_EQ(dialog.any->BoundProjectDir, ProjectDir);
    EXPECT_EQ(field->ImageList.size(), 2);
    ASSERT_EQ(dialog.any->ResourceFields.size(), 3);

    // The icon indices of each kind of file.
    const struct { FileIcon kind; int index; } icons[] = {
        {FileIcon::Dir, 0}, {FileIcon::App, 1}, {FileIcon::Empty, 2}, {FileIcon::Gif, 3}, {FileIcon::Bmp, 3},
        {FileIcon::Jpg, 3}, {FileIcon::Pic, 4}, {FileIcon::Png, 4}, {FileIcon::Wmf, 4}, {FileIcon::Ico, 5},
        {FileIcon::Sound, 6}, {FileIcon::Video, 7}, {FileIcon::Mp3, 8}, {FileIcon::Zip, 9}, {FileIcon::Text, 10},
    };
    for (const auto &c : icons)
        EXPECT_EQ(field->iconIndex(c.kind), c.index) << FileIconName(c.kind).toStdString();

    // Another project: the next tick rebinds every field; a later field is bound but not listed.
    auto *late = new TKLVEditFiles(&dialog);
    ProjectDir = dir.filePath(QStringLiteral("ProjectB/"));
    dialog.any->BindResourceFields();
    EXPECT_EQ(field->ResPath, ProjectDir + QStringLiteral("Res/"));
    EXPECT_EQ(late->ResPath, ProjectDir + QStringLiteral("Res/"));
    EXPECT_EQ(dialog.any->ResourceFields.size(), 3);

    // The timer does it by itself within one interval.
    ProjectDir = dir.filePath(QStringLiteral("ProjectC/"));
    waitUntil([&] { return field->ResPath == ProjectDir + QStringLiteral("Res/"); }, "the timer to rebind the field");
}

TEST_F(AnyForm, ReadOnlyFieldsShowWhatTheSelectedObjectUses)
{
    ResourceDialog dialog;
    dialog.any->BindResourceFields();
    PictureObject object;
    object.ResFile = makeFile(QStringLiteral("ProjectA/Res/Sprites/a.png"));
    object.GlyphOfMove = ProjectDir + QStringLiteral("Res/gone.bmp");
    TKLVEditFiles *picture = dialog.field("img_ResFile");
    TKLVEditFiles *glyph = dialog.field("btn_GlyphOfMove");
    TKLVEditFiles *plain = dialog.field("m1_ResFile");
    plain->putText(QStringLiteral("typed"));

    // Nothing selected, or an index that names no object any more: captions keep their text.
    picture->putText(QStringLiteral("before"));
    dialog.any->RefreshResourceCaptions();
    EXPECT_EQ(picture->getText(), QStringLiteral("before"));

    services.selected = &object;
    dialog.any->RefreshResourceCaptions();
    EXPECT_EQ(picture->getText(), QStringLiteral("(PNG Image)"));
    EXPECT_EQ(glyph->getText(), QStringLiteral("(None)"));
    EXPECT_EQ(plain->getText(), QStringLiteral("typed"));   // not read-only

    QFile::remove(object.ResFile);
    dialog.any->RefreshResourceCaptions();
    EXPECT_EQ(picture->getText(), QStringLiteral("(None)"));

    services.selected = nullptr;
    picture->putText(QStringLiteral("kept"));
    dialog.any->RefreshResourceCaptions();
    EXPECT_EQ(picture->getText(), QStringLiteral("kept"));
}

TEST_F(AnyForm, PressingTheEditOnlyMarksTheField)
{
    ResourceDialog dialog;
    showAndWait(dialog);
    dialog.any->BindResourceFields();
    TKLVEditFiles *field = dialog.field("m1_ResFile");
    field->putText(QStringLiteral("abcdef"));
    QLineEdit *edit = field->edit();
    edit->setCursorPosition(0);
    mouseClick(edit, Qt::LeftButton, QPoint(edit->width() - 4, edit->height() / 2));
    EXPECT_EQ(ActiveResourceField, field);
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_FALSE(edit->hasFocus());

    // A double click still clears the choice.
    QSignalSpy selected(field, &TKLVEditFiles::fileSelected);
    QTest::mouseDClick(edit, Qt::LeftButton);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), QString());

    // The context menu is the resource menu, on the pressed field.
    QMenu menu;
    menu.addAction(QStringLiteral("Очистить"));
    services.popup = &menu;
    ActiveResourceField = nullptr;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &event);
    EXPECT_EQ(ActiveResourceField, field);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();

    // A field that is gone reads as none.
    delete field;
    EXPECT_EQ(ActiveResourceField, nullptr);
}

TEST_F(AnyForm, ReadOnlyButtonPicksThroughThePictureViewer)
{
    ResourceDialog dialog;
    dialog.any->BindResourceFields();
    TKLVEditFiles *field = dialog.field("img_ResFile");
    const QString png = makeFile(QStringLiteral("ProjectA/Res/RFile1.png"));
    QSignalSpy selected(field, &TKLVEditFiles::fileSelected);

    services.picture = QStringLiteral("RFile1.png");
    field->button()->click();
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("PickPicture")});
    EXPECT_EQ(ActiveResourceField, field);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), png);
    EXPECT_EQ(field->getText(), QStringLiteral("(PNG Image)"));
    EXPECT_EQ(field->menu(), nullptr);   // the field's own menu never opens

    // Cancelled: nothing selected, and still no menu. Binding again adds no second handler.
    services.picture.reset();
    dialog.any->BoundProjectDir.clear();
    dialog.any->BindResourceFields();
    field->button()->click();
    EXPECT_EQ(services.calls.size(), 2);
    EXPECT_EQ(selected.size(), 1);
    EXPECT_EQ(field->menu(), nullptr);

    // The viewer cleared and confirmed: the field selects the Res folder, which names no picture.
    services.picture = QString();
    field->button()->click();
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(QDir(selected[1][0].toString()), QDir(dir.filePath(QStringLiteral("ProjectA/Res"))));
    EXPECT_EQ(field->getText(), QStringLiteral("(None)"));

    // An ordinary field keeps its own menu.
    TKLVEditFiles *plain = dialog.field("m1_ResFile");
    plain->button()->click();
    EXPECT_EQ(services.calls.size(), 3);
    ASSERT_NE(plain->menu(), nullptr);
    plain->menu()->hide();
}

} // namespace

#include "anyform_test.moc"

// Dropped files: which menu an item gets, which names can stand unchanged in the script line
// of a link label or an album (the script compiler decides), and drops on the running designer
// as the window system delivers them.
#include "common/modalhook.h"
#include "common/runstate.h"
#include "designer/dialogs/infofile.h"
#include "designer/resources/addcur.h"
#include "designer/resources/droppedfiles.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/resourcecommands.h"
#include "designer/resources/sounddialog.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designglobals.h"
#include "objects/designobject.h"
#include "platform/paths.h"
#include "platform/pe/icons.h"
#include "designer/published.h"
#include "projectfiles/packedproject.h"
#include "projectfiles/projectconfig.h"
#include "script/fields.h"
#include "script/preprocessor.h"

#include "designer_fixture.h"
#include "metafiles.h"
#include "resources_fixture.h"
#include "startup_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace vrl;
using namespace vrl::test;

namespace {

// Text in back quotes, "[]" after a final backslash.
QString backQuoted(const QString &text)
{
    // Builds the argument the compiler is expected to produce. A trailing backslash gets "[]"
    // before the closing quote, so the name "tail\" inside Res is expected as
    // `<Prog_Dir>\Res\tail\[]`.
    return u'`' + text + (text.endsWith(u'\\') ? QStringLiteral("[]") : QString()) + u'`';
}

// The compiled argument of a one-line script, as the built program receives it.
QString compiledArgument(const QString &line)
{
    // The line goes through the real preprocessor as a one-element list, which is edited in place.
    QStringList lines{line};
    script::PreprocessScript(lines);
    // If the preprocessor splits or drops the line, the count comes back as text such as "<2
    // lines>", so the comparison fails with a readable value.
    if (lines.size() != 1)
        return QStringLiteral("<%1 lines>").arg(lines.size());
    const QString l = lines.constFirst();
    // With no '=' in the line, eq is -1 and mid(0) returns the whole line.
    const qsizetype eq = l.indexOf(u'=');
    // A line that compiled to a RUN command yields its tab field 1. Any other line, such as an
    // album's "Image_1.ImageDir=...", yields everything after its first '='.
    return l.startsWith(QLatin1String("RUN\t")) ? script::GetTabField(l, 1, true, true) : l.mid(eq + 1);
}


} // namespace

// The cases show that the extension test is case-sensitive: app.ICO and PIC.PNG fall to "link".
// They also show that a short extension contained in an image one, such as "mp" or "p", still gets
// the images menu.
TEST_F(ResourceProjectTest, EachItemGetsItsMenu)
{
    // Folders are made before the loop so that isDir keeps put from writing a file in their place.
    // "Photos.old" shows that a folder with a dot in its name is still a folder, not judged by its
    // extension.
    QDir().mkpath(outside("Folder"));
    QDir().mkpath(outside("Photos.old"));
    const struct {
        const char *name;
        const char *menu;
    } cases[] = {
        {"Folder", "dnd_Folders"}, {"Photos.old", "dnd_Folders"}, {"app.ico", "dnd_Icons"},
        {"app.ICO", "link"},       {"pic.png", "dnd_Images"},     {"PIC.PNG", "link"},
        {"scan.tiff", "dnd_Images"}, {"sound.mp", "dnd_Images"},  // "mp" lies within "bmp"
        {"README", "link"},        {"movie.avi", "link"},         {"data.p", "dnd_Images"},
        {"chart.wmf", "dnd_Images"}, {"chart.emf", "dnd_Images"},
    };
    for (const auto &c : cases) {
        const QString path = outside(QLatin1String(c.name));
        if (!QFileInfo(path).isDir())
            put(path, "x");
        // The case name is streamed so that a failure says which entry broke.
        EXPECT_EQ(DropMenuName(path), QLatin1String(c.menu)) << c.name;
    }
}

// Each name is tried three ways: as a link to a file outside the project, as a link inside Res,
// and as an album line. The refusal check must match the case's flag, and every line that is taken
// must compile to exactly its path.
TEST_F(ResourceProjectTest, DroppedNamesStandUnchangedInTheirScriptLinesOrAreRefused)
{
    const struct {
        const char *name;
        bool outsideTaken;   // Run("<full path>")
        bool insideTaken;    // Run(`<Prog_Dir>\Res\<name>`)
        bool albumTaken;     // Image_1.ImageDir=`<Prog_Dir>\Albums\<name>`
    } cases[] = {
        {"plain.txt", true, true, true},
        {"under_score.txt", true, true, true},
        {"Фото1.txt", true, true, true},
        {"фото.txt", true, true, true},
        {"my file.txt", true, true, true},       // blanks in back quotes stay
        {"a\"b.txt", false, true, true},       // a double quote is plain text in back quotes
        {"a;b.txt", true, true, true},           // in quotes a ";" does not split
        {"a,b.txt", true, true, true},           // in quotes a "," makes no second argument
        {"a (b).txt", true, true, true},
        {"ab(1).txt", false, false, false},      // a call: it would run
        {"a (*b*).txt", false, false, false},    // a comment, removed wherever it stands
        {"a{b}.txt", true, true, true},
        {"a[1].txt", true, true, true},
        {"line\nbreak.txt", false, false, false},
        {"a..b.txt", true, true, true},
        {"cost$5.txt", true, true, true},
        {"$x.txt", true, false, false},          // back quotes would put the variable's value in
        {"minus-sign.txt", true, true, true},
        {"tail\\", true, true, true},
        {"图像.txt", false, false, false},       // the form file holds Windows-1251: it would come back as "??"
    };
    // The folder is passed with a trailing slash. The final check shows that a sibling folder
    // whose name begins with the project's name still gets a double-quoted full-path line.
    const QString projectDir = project() + u'/';
    for (const auto &c : cases) {
        // The literals are UTF-8, so Cyrillic, Chinese and a raw newline reach the checks intact.
        const QString name = QString::fromUtf8(c.name);
        const QString out = outside(name);
        const QString in = res(name);

        const QString outLine = LinkScriptLine(out, projectDir);
        EXPECT_EQ(LinkLineRefusal(out, projectDir).isEmpty(), c.outsideTaken) << c.name << " " << outLine.toStdString();
        if (c.outsideTaken) {
            // An outside path compiles to its whole path after QDir::cleanPath, in double quotes
            // rather than back quotes. That is why "$x.txt" is taken outside but refused inside.
            EXPECT_EQ(compiledArgument(outLine), u'"' + QDir::cleanPath(out) + u'"') << c.name;
        }

        const QString inLine = LinkScriptLine(in, projectDir);
        // The inside line always starts relative to <Prog_Dir>\Res\, even for a name that is
        // refused; refusal is a separate check.
        EXPECT_TRUE(inLine.startsWith(QLatin1String("Run(`<Prog_Dir>\\Res\\"))) << inLine.toStdString();
        EXPECT_EQ(LinkLineRefusal(in, projectDir).isEmpty(), c.insideTaken) << c.name << " " << inLine.toStdString();
        if (c.insideTaken) {
            // The expected value goes through backQuoted, so the "tail\" case expects the trailing
            // "[]".
            EXPECT_EQ(compiledArgument(inLine), backQuoted(QStringLiteral("<Prog_Dir>\\Res\\") + name)) << c.name;
        }

        // The album line is built from the object name and the bare folder name only, with no
        // path.
        const QString albumLine = AlbumScriptLine(QStringLiteral("Image_1"), name);
        EXPECT_EQ(AlbumLineRefusal(QStringLiteral("Image_1"), name).isEmpty(), c.albumTaken) << c.name;
        if (c.albumTaken) {
            EXPECT_EQ(compiledArgument(albumLine), backQuoted(QStringLiteral("<Prog_Dir>\\Albums\\") + name)) << c.name;
        }
    }
    // Paths are taken whole, however long.
    const QString longPath = outside(QString(120, u'a') + u'/' + QString(120, u'b') + u'/' + QString(120, u'c') + ".txt");
    // This path is over 360 characters long and is still neither refused nor shortened.
    EXPECT_TRUE(LinkLineRefusal(longPath, projectDir).isEmpty());
    EXPECT_EQ(compiledArgument(LinkScriptLine(longPath, projectDir)), u'"' + QDir::cleanPath(longPath) + u'"');
    // Inside means below the project folder, not a folder whose name begins the same.
    EXPECT_EQ(LinkScriptLine(project() + QStringLiteral("2/a.txt"), projectDir),
              QStringLiteral("Run(\"") + project() + QStringLiteral("2/a.txt\")"));
}

// --- drops on the running designer ------------------------------------------------------------

namespace {

// Starts the designer with the runtime module and a quiet config. The drop menu is replaced by a
// hook that records each menu's object name and picks the action whose text equals choice.
class DesignerDrops : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        // Returning nullptr, when choice is empty or matches no action, stands for a dismissed
        // menu.
        dropMenuHook = [this](QMenu &menu) -> QAction * {
            menus << menu.objectName();
            // The first action whose text matches wins. The menu's name is recorded even when
            // nothing matches.
            for (QAction *a : menu.actions())
                if (a->text() == choice)
                    return a;
            return nullptr;
        };
    }
    void TearDown() override
    {
        // Cleared before the base teardown because the hook captures this fixture, which does not
        // outlive the test.
        dropMenuHook = nullptr;
        ProgramFolderTest::TearDown();
    }

    // Files dragged from a file manager and let go over the surface at `at`.
    void dropOnSurface(const QStringList &paths, QPoint at)
    {
        // The mime data lives on the stack; both events are sent synchronously, so it outlasts
        // them.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        QWidget *surface = Form1->surface();
        // The number of menus recorded before this drop, used to check that none appears during
        // it.
        const qsizetype asked = menus.size();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &enter);
        // The enter event must be accepted before the drop is sent, as in a real drag.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &drop);
        EXPECT_TRUE(drop.isAccepted());
        // The menus come after the drop has ended.
        EXPECT_EQ(menus.size(), asked);
        // The menus, and the objects they make, come from events that run only here. Callers
        // therefore see the results once dropOnSurface returns.
        QApplication::processEvents();
    }

    QWidget *object(const QString &name) const
    {
        // Returns null both for a missing name and for a component that is not a widget.
        return qobject_cast<QWidget *>(Form1->surface()->FindComponent(name));
    }
    QStringList lines(const QString &name, ScriptEvent event) const
    {
        auto *design = dynamic_cast<DesignObject *>(object(name));
        // A missing or non-design object yields "<no object>", so a list comparison fails readably
        // instead of dereferencing null.
        return design ? design->scriptList(event) : QStringList{QStringLiteral("<no object>")};
    }

    // Text of the menu action the hook picks; empty means the menu is dismissed.
    QString choice;
    // Object names of every menu shown, in order, over the whole test.
    QStringList menus;
};

} // namespace

TEST_F(DesignerDrops, ThreePicturesAskThreeTimesAndLandAtOnePoint)
{
    for (const char *name : {"one.png", "two.png", "three.bmp"}) {
        QFile f(path(QLatin1String("drop/") + QLatin1String(name)));
        QDir().mkpath(QFileInfo(f).absolutePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pictureBytes(20, 10, 0x3366AA, name[4] == 'b' ? "BMP" : "PNG"));
    }
    choice = QStringLiteral("Изображение");
    dropOnSurface({path("drop/one.png"), path("drop/two.png"), path("drop/three.bmp")}, QPoint(64, 48));
    // One images menu per dropped file, not one menu for the group.
    EXPECT_EQ(menus, (QStringList{"dnd_Images", "dnd_Images", "dnd_Images"}));
    for (const char *name : {"Image_1", "Image_2", "Image_3"}) {
        QWidget *image = object(QLatin1String(name));
        ASSERT_NE(image, nullptr) << name;
        // All three objects sit at the drop point; none is offset from the others.
        EXPECT_EQ(image->pos(), QPoint(64, 48)) << name;
        EXPECT_EQ(image->size(), QSize(20, 10)) << name;   // AutoSize
    }
    // The dropped file is copied into Res/Sprites under its own name.
    EXPECT_TRUE(QFileInfo::exists(joinPath(ProjectDir, QStringLiteral("Res/Sprites/three.bmp"))));
    // The last object made becomes the surface's current object.
    EXPECT_EQ(Form1->surface()->CurrentObject(), object(QStringLiteral("Image_3")));
    saveResourceShot(Form1, QStringLiteral("designer-after-drop"));

    // A skin button from the same menu; dismissing it makes nothing.
    choice = QStringLiteral("Кнопку");
    // The same images menu also offers a skin button, whose caption defaults to its object name.
    dropOnSurface({path("drop/one.png")}, QPoint(10, 10));
    EXPECT_NE(object(QStringLiteral("SkinButton_1")), nullptr);
    EXPECT_EQ(object(QStringLiteral("SkinButton_1"))->property("Caption").toString(), "SkinButton_1");
    // An empty choice matches no action, so the menu counts as dismissed and no Image_4 is made.
    choice.clear();
    dropOnSurface({path("drop/two.png")}, QPoint(10, 10));
    EXPECT_EQ(object(QStringLiteral("Image_4")), nullptr);
}

// A dropped picture or button whose name a project file cannot hold (no Windows-1251, a line
// break) is copied under a name it can: the picture is there again after the project is saved
// and opened, and the project packs. An album of such a name is copied under one too.
// A metafile dropped onto the form is a picture like any other: it shows its drawing.
TEST_F(DesignerDrops, AMetafileDroppedOntoTheFormShows)
{
    const QString file = path("drop/chart.wmf");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(redRectangleWmf());
    f.close();
    choice = QStringLiteral("Изображение");
    dropOnSurface({file}, QPoint(30, 20));
    EXPECT_EQ(menus, QStringList{"dnd_Images"});
    QWidget *image = object(QStringLiteral("Image_1"));
    ASSERT_NE(image, nullptr);
    // AutoSize uses the metafile's own 100x60 size.
    EXPECT_EQ(image->size(), QSize(100, 60));   // AutoSize takes the metafile's own size
    EXPECT_TRUE(QFileInfo::exists(joinPath(ProjectDir, QStringLiteral("Res/Sprites/chart.wmf"))));
    // Grabbing renders the widget. The centre pixel (50,30) of the 100x60 image must be red, which
    // shows that the drawing itself is rendered.
    const QImage shown = image->grab().toImage();
    EXPECT_EQ(shown.pixelColor(50, 30), QColor(Qt::red));
    saveResourceShot(Form1, QStringLiteral("designer-after-metafile-drop"));
}

// Characters outside Windows-1251 and line breaks each become "_". For example, the two Chinese
// characters give "__.png", and the emoji gives a single "_" in "ok _.bmp". Buttons are stored
// under Buttons and pictures under Sprites.
TEST_F(DesignerDrops, NamesAProjectFileCannotHoldAreCopiedUnderOnesItCan)
{
    const struct {
        const char *file, *choice, *object, *stored;
    } cases[] = {
        {"图像.png", "Изображение", "Image_1", "Sprites\\__.png"},
        {"two\nlines.png", "Кнопку", "SkinButton_1", "Buttons\\two_lines.png"},
        {"ok 🙂.bmp", "Изображение", "Image_2", "Sprites\\ok _.bmp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.object);
        const QString file = path(QStringLiteral("drop/") + QString::fromUtf8(c.file));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pictureBytes(20, 10, 0x3366AA, QString::fromUtf8(c.file).endsWith(QLatin1String("bmp")) ? "BMP" : "PNG"));
        f.close();
        choice = QString::fromUtf8(c.choice);
        dropOnSurface({file}, QPoint(20, 20));
        QWidget *made = object(QLatin1String(c.object));
        ASSERT_NE(made, nullptr);
        // ResFile holds the absolute path under Res, while the stored value uses backslashes and
        // is converted with fromStoredPath.
        EXPECT_EQ(made->property("ResFile").toString(), joinPath(ProjectDir, QStringLiteral("Res/") + fromStoredPath(QString::fromUtf8(c.stored))));
    }
    choice = QStringLiteral("Фото альбом");
    QDir().mkpath(path(QStringLiteral("drop/相册")));
    dropOnSurface({path(QStringLiteral("drop/相册"))}, QPoint(5, 5));
    // An album from a Chinese folder name gets the same treatment: its copy and its line use "__".
    EXPECT_EQ(lines(QStringLiteral("Image_3"), ScriptEvent::CodeCreate), QStringList{"Image_3.ImageDir=`<Prog_Dir>\\Albums\\__`"});
    // No message was shown, so none of these drops was refused.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();

    // Ctrl+S saves the form; the saved file must hold each stored name as ResFile="...".
    QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_S));
    const QByteArray saved = read(QStringLiteral("Project/MainForm.vnf"));
    for (const auto &c : cases)
        EXPECT_TRUE(saved.contains(QByteArray("ResFile=\"") + c.stored + '"')) << c.stored << "\n" << saved.constData();
    // The open dialog is answered with the project file, and the toolbar button reloads it. Every
    // object must come back pointing to a file that exists.
    fileAnswers[QStringLiteral("Open")] = joinPath(ProjectDir, QStringLiteral("Project.vlnpr"));
    Form1->findChild<QToolButton *>(QStringLiteral("SpeedButton7"))->click();
    for (const auto &c : cases) {
        QWidget *again = object(QLatin1String(c.object));
        ASSERT_NE(again, nullptr) << c.object;
        EXPECT_TRUE(QFileInfo(again->property("ResFile").toString()).isFile()) << c.object;
    }
    // The reloaded picture keeps its 20x10 size.
    EXPECT_EQ(readPublishedValue(object(QStringLiteral("Image_1")), QStringLiteral("Picture")).value<QPixmap>().size(), QSize(20, 10));
    EXPECT_NO_THROW(packProjectFolder(ProjectDir));
}

TEST_F(DesignerDrops, OtherFilesBecomeLinksRelativeInsideTheProject)
{
    const QString inside = joinPath(ProjectDir, QStringLiteral("Res/manual.pdf"));
    QDir().mkpath(QFileInfo(inside).absolutePath());
    for (const QString &file : {inside, path("docs/readme.txt"), path("docs/PIC.PNG"), path("docs/my file.txt")}) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    dropOnSurface({inside, path("docs/readme.txt"), path("docs/PIC.PNG")}, QPoint(30, 30));
    // No menu was shown for any of the three files.
    EXPECT_TRUE(menus.isEmpty());
    EXPECT_EQ(lines(QStringLiteral("Link_1"), ScriptEvent::CodeList), QStringList{"Run(`<Prog_Dir>\\Res\\manual.pdf`)"});
    EXPECT_EQ(lines(QStringLiteral("Link_2"), ScriptEvent::CodeList),
              QStringList{QStringLiteral("Run(\"%1\")").arg(path("docs/readme.txt"))});
    EXPECT_EQ(object(QStringLiteral("Link_3"))->property("Caption").toString(), "PIC.PNG");
    // Links are styled as URLs and use the hand cursor.
    EXPECT_TRUE(object(QStringLiteral("Link_1"))->property("UrlStyle").toBool());
    EXPECT_TRUE(object(QStringLiteral("Link_1"))->property("HandCursor").toBool());

    // A name that cannot stand in its line: a message and no object.
    const QString blank = joinPath(ProjectDir, QStringLiteral("Res/ab(1).txt"));
    // An empty file whose name reads as a call, which is refused as in the name cases above.
    QFile(blank).open(QIODevice::WriteOnly);
    messages.clear();
    dropOnSurface({blank}, QPoint(30, 30));
    // Exactly one message, and no Link_4 is made.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(object(QStringLiteral("Link_4")), nullptr);
}

TEST_F(DesignerDrops, FoldersBecomeAlbumsAndIconsCursors)
{
    QDir().mkpath(path("Holiday/sub"));
    QFile(path("Holiday/a.jpg")).open(QIODevice::WriteOnly);
    // A symbolic link inside the album folder; the copy must leave it out.
    ASSERT_TRUE(QFile::link(path("registry.json"), path("Holiday/linked.jpg")));
    choice = QStringLiteral("Фото альбом");
    // The same folder three times, and one whose name differs only in case: each copy gets a
    // name of its own that stands in its line.
    QDir().mkpath(path("other/HOLIDAY"));
    QFile(path("other/HOLIDAY/b.jpg")).open(QIODevice::WriteOnly);
    // The first copy keeps its name, and later ones get _2, _3 and _4 in drop order. The folder
    // from other/ keeps its own case as HOLIDAY_3.
    for (const char *folder : {"Holiday", "Holiday", "other/HOLIDAY", "Holiday"})
        dropOnSurface({path(folder)}, QPoint(5, 5));
    EXPECT_EQ(menus, (QStringList{"dnd_Folders", "dnd_Folders", "dnd_Folders", "dnd_Folders"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    const QString albums = joinPath(ProjectDir, QStringLiteral("Albums"));
    const std::pair<const char *, const char *> albumCopies[] = {
        {"Image_1", "Holiday"}, {"Image_2", "Holiday_2"}, {"Image_3", "HOLIDAY_3"}, {"Image_4", "Holiday_4"}};
    for (const auto &[image, folder] : albumCopies) {
        SCOPED_TRACE(image);
        EXPECT_EQ(lines(QLatin1String(image), ScriptEvent::CodeCreate),
                  QStringList{QStringLiteral("%1.ImageDir=`<Prog_Dir>\\Albums\\%2`").arg(QLatin1String(image), QLatin1String(folder))});
        // Albums are made with Proportional set.
        EXPECT_TRUE(object(QLatin1String(image))->property("Proportional").toBool());
        EXPECT_TRUE(QFileInfo(joinPath(albums, QLatin1String(folder))).isDir());
        // Each copy's name is one its album line can hold.
        EXPECT_EQ(AlbumLineRefusal(QLatin1String(image), QLatin1String(folder)), QString());
    }
    EXPECT_TRUE(QFileInfo::exists(joinPath(albums, QStringLiteral("Holiday_2/a.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(joinPath(albums, QStringLiteral("HOLIDAY_3/b.jpg"))));
    // QDir::Name sorts case-sensitively, so HOLIDAY_3 comes first.
    EXPECT_EQ(QDir(albums).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"HOLIDAY_3", "Holiday", "Holiday_2", "Holiday_4"}));
    // Links inside the album are left out of the copy.
    EXPECT_FALSE(QFileInfo::exists(joinPath(albums, QStringLiteral("Holiday/linked.jpg"))));

    // A folder whose own name cannot stand in the line is still refused.
    QDir().mkpath(path("Trip(1)"));
    // The folder is refused because its name reads as a call: one message, no object and no copy.
    dropOnSurface({path("Trip(1)")}, QPoint(5, 5));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(object(QStringLiteral("Image_5")), nullptr);
    EXPECT_FALSE(QFileInfo::exists(joinPath(albums, QStringLiteral("Trip(1)"))));

    pe::IconFile icon;
    // A single 16x16 image of one colour.
    icon.images << pe::makeIconImage(16, [](int, int) { return 0xFF336699u; });
    QFile ico(path("arrow.ico"));
    ASSERT_TRUE(ico.open(QIODevice::WriteOnly));
    ico.write(pe::icoBytes(icon));
    ico.close();
    // Main cursor first, then the hover cursor, both from the same file. Each is stored as
    // "\Cursors\arrow.ico" with its flag set, and the file is copied into Res/Cursors.
    choice = QStringLiteral("Главный курсор");
    dropOnSurface({path("arrow.ico")}, QPoint(5, 5));
    choice = QStringLiteral("Курсор наведения");
    dropOnSurface({path("arrow.ico")}, QPoint(5, 5));
    const ProjectSettings &settings = Form1->forms().io().project;
    EXPECT_EQ(settings.Cursors.CursorName, "\\Cursors\\arrow.ico");
    EXPECT_TRUE(settings.Cursors.UserCursor);
    EXPECT_EQ(settings.Cursors.HandName, "\\Cursors\\arrow.ico");
    EXPECT_TRUE(settings.Cursors.HandCursor);
    EXPECT_TRUE(QFileInfo::exists(joinPath(ProjectDir, QStringLiteral("Res/Cursors/arrow.ico"))));
    // The project settings dialog holds them, as after a load.
    EXPECT_EQ(InfoFile->CursorName, "\\Cursors\\arrow.ico");
    EXPECT_TRUE(InfoFile->HandCursor);

    // "Доб." of the settings' main cursor runs the cursor dialog.
    modalHook = [this](QDialog &d) {
        if (d.objectName() == QLatin1String("OpenPic")) {
            chooseFile(d, path("arrow.ico"));
        } else if (auto *cursor = qobject_cast<Td_AddCur *>(&d)) {
            cursor->b_Load->click();
            cursor->b_Ok->click();
        }
    };
    // Through this dialog the file goes to Res/Cursor and the name becomes "Cursor\arrow.ico",
    // without a leading backslash.
    InfoFile->BitBtn2Click();
    modalHook = nullptr;
    EXPECT_EQ(read(QStringLiteral("Project/Res/Cursor/arrow.ico")), pe::icoBytes(icon));
    EXPECT_EQ(InfoFile->CursorName, "Cursor\\arrow.ico");
    // Choosing the program icon copies the file's bytes unchanged to Temp/Project.ico.
    choice = QStringLiteral("Иконка программы");
    dropOnSurface({path("arrow.ico")}, QPoint(5, 5));
    EXPECT_EQ(read(QStringLiteral("Project/Temp/Project.ico")), pe::icoBytes(icon));
}

TEST_F(DesignerDrops, ResourceMenuAndSoundDialogOnTheDesigner)
{
    QMenu *menu = Form1->findChild<QMenu *>(QStringLiteral("Resources1"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Form1->menuBar()->actions().contains(menu->menuAction()));
    QStringList names;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            names << a->objectName();
    // The menu's actions in order, by object name, with separators skipped.
    EXPECT_EQ(names, (QStringList{"N31", "N28", "N29", "N30", "N32", "N33", "N35", "N34"}));

    // A label made on the surface, its sounds set and cleared in the sound dialog.
    QFile f(path("drop/note.txt"));
    QDir().mkpath(path("drop"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A text file dropped without a menu makes Link_1, which becomes the current object.
    dropOnSurface({path("drop/note.txt")}, QPoint(40, 40));
    // A QPointer turns null when its widget is deleted, which later proves the label was made
    // anew.
    QPointer<QWidget> label = object(QStringLiteral("Link_1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Form1->surface()->CurrentObject(), label);
    // Confirming the sound dialog without choosing anything leaves both sounds empty.
    modalHook = [](QDialog &d) {
        if (auto *sound = qobject_cast<TSound *>(&d))
            sound->b_Ok->click();
    };
    Form1->SoundDialog();
    EXPECT_EQ(label->property("MusicDown").toString(), "");
    EXPECT_EQ(label->property("MusicMove").toString(), "");

    // The resource editor from the menu: shown modally, then the form saved and loaded again.
    QStringList shown;
    // Records every modal dialog shown, screenshots the resource editor and confirms it.
    modalHook = [&shown](QDialog &d) {
        shown << d.objectName();
        if (auto *editor = qobject_cast<Tm_ResEdit *>(&d)) {
            saveResourceShot(editor, QStringLiteral("reseditor-from-menu"));
            editor->b_Ok->click();
        }
    };
    // Triggering N31 must show the resource editor and no other dialog.
    Form1->findChild<QAction *>(QStringLiteral("N31"))->trigger();
    EXPECT_EQ(shown, QStringList{"m_ResEdit"});
    // Pending events are processed before the QPointer check, so any deletion posted during the
    // reload has already happened.
    QApplication::processEvents();
    EXPECT_TRUE(label.isNull());   // made anew from the saved form
    EXPECT_NE(object(QStringLiteral("Link_1")), nullptr);
    // The reloaded label keeps its Run line with the double-quoted full path.
    EXPECT_EQ(lines(QStringLiteral("Link_1"), ScriptEvent::CodeList),
              QStringList{QStringLiteral("Run(\"%1\")").arg(path("drop/note.txt"))});
}

// The resource editor in the running designer renames no file the project uses, nor a folder
// that holds one: each value that names it would name nothing, and the build would leave the
// file out. It says where the file is used, as the delete does; what nothing uses renames.
#include "builder/exebuilder.h"
#include "common/runstate.h"
#include "designer/project/projectcommands.h"
#include "designer/resources/reseditor.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/objclipboard.h"

#include "designer_fixture.h"
#include "startup_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace vrl;
using namespace vrl::test;

namespace {

class RenameOfAUsedFile : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        ASSERT_FALSE(m_ResEdit.isNull());
        ObjectClipboard().Clear();
    }
    void TearDown() override
    {
        ObjectClipboard().Clear();
        ProgramFolderTest::TearDown();
    }

    QString res(const QString &relative) const { return ProjectDir + QStringLiteral("Res/") + relative; }
    void put(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    QByteArray bytesOf(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QWidget *object(const QString &className, const QString &name, const QString &file)
    {
        QWidget *w = Form1->CreateDesignObject(className, name);
        w->setProperty("ResFile", file);
        return w;
    }
    // The resource editor shown, the entry selected and renamed with the button; the messages.
    QStringList rename(const QString &path, const QString &name)
    {
        showWindow(m_ResEdit);
        m_ResEdit->RebuildAndSelect(path);
        EXPECT_EQ(QDir::cleanPath(m_ResEdit->CurrentPath), QDir::cleanPath(path));
        messages.clear();
        m_ResEdit->Edit1->setText(name);
        QTest::mouseClick(m_ResEdit->b_Rename, Qt::LeftButton);
        return messages;
    }
    // Every file of Res, relative with "\", as the build lists them.
    QStringList resFiles() const
    {
        QStringList files;
        QDirIterator it(res(QString()), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir::toNativeSeparators(QDir(res(QString())).relativeFilePath(it.next())).replace(u'/', u'\\');
        files.sort();
        return files;
    }
};

} // namespace

// The film a video object shows, on the surface and in the saved form: the rename is refused,
// naming the form; the value and the file still meet, and the build carries the film.
TEST_F(RenameOfAUsedFile, AFilmAVideoObjectShowsKeepsItsNameAndGoesIntoTheBuild)
{
    const QByteArray film(137 * 1024, 'f');
    put(res("intro.avi"), film);
    object(QStringLiteral("TVLNVideo"), QStringLiteral("Video_1"), QStringLiteral("intro.avi"));
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "on the surface only");
        if (saved) {
            ASSERT_TRUE(SaveProject());
        }
        const QStringList told = rename(res("intro.avi"), QStringLiteral("film.avi"));
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0], QStringLiteral("Файл \"intro.avi\" используется: форма MainForm. Он не переименован: там "
                                          "осталось бы прежнее имя, и программа собралась бы без него. Чтобы "
                                          "переименовать файл, сначала уберите его оттуда."));
        EXPECT_EQ(bytesOf(res("intro.avi")), film);
        EXPECT_FALSE(QFileInfo::exists(res("film.avi")));
        EXPECT_EQ(QDir::cleanPath(m_ResEdit->CurrentPath), QDir::cleanPath(res("intro.avi")));
    }
    // The refusal as the user sees it.
    answerRealMessageBox([this] { QTest::mouseClick(m_ResEdit->b_Rename, Qt::LeftButton); },
                         [this](QMessageBox &box) {
                             saveAreaScreenshot(m_ResEdit, QStringLiteral("resources"), QStringLiteral("rename-used-editor.png"));
                             saveAreaScreenshot(&box, QStringLiteral("resources"), QStringLiteral("rename-used-refused.png"));
                             box.button(QMessageBox::Ok)->click();
                         });
    m_ResEdit->hide();
    // The saved form still names the file that is there, and the build takes it.
    EXPECT_TRUE(bytesOf(ProjectDir + QStringLiteral("MainForm.vnf")).contains("ResFile=\"intro.avi\""));
    ExeBuilder builder;
    builder.context.projectDir = ProjectDir;
    builder.context.formNames = Form1->FormNames();
    EXPECT_EQ(builder.FilterUnusedResources(resFiles()), QStringList{QStringLiteral("intro.avi")});
}

// Every place the rule of use names keeps its file's name: a form on disk, the form on the
// surface, the settings, a package script, a Res script that a form includes, the list of files
// always added and the object clipboard. What nothing uses renames.
TEST_F(RenameOfAUsedFile, EveryPlaceThatUsesAFileKeepsItsNameAndAnUnusedOneRenames)
{
    for (const char *file : {"saved.png", "surface.png", "splash.png", "Sounds/music.mp3", "lib.vlnsc", "Docs/inner.txt",
                             "always.txt", "clip.png", "free.txt"})
        put(res(QString::fromUtf8(file)), QByteArray("bytes of ") + file);
    // Saved into the form's file: a picture and a button whose script includes a Res script.
    object(QStringLiteral("TVLNImage"), QStringLiteral("Saved"), QStringLiteral("saved.png"));
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Includer"))
        ->setProperty("CodeList", QStringList{QStringLiteral("Include(`$ResDir$\\lib.vlnsc`)")});
    ASSERT_TRUE(SaveProject());
    ASSERT_TRUE(bytesOf(ProjectDir + QStringLiteral("MainForm.vnf")).contains("saved.png"));
    ASSERT_TRUE(bytesOf(ProjectDir + QStringLiteral("MainForm.vnf")).contains("lib.vlnsc"));
    put(ProjectDir + QStringLiteral("Package/music.vlnsc"), "MciPlay(`$ResDir$\\Sounds\\music.mp3`)\r\n");
    put(res("lib.vlnsc"), "Run(`$ResDir$\\Docs\\inner.txt`)\r\n");
    // On the surface only, unsaved.
    object(QStringLiteral("TVLNImage"), QStringLiteral("Surface"), QStringLiteral("surface.png"));
    Form1->forms().io().project.AlwaysToAdd << QStringLiteral("always.txt");
    {
        QWidget *clip = object(QStringLiteral("TVLNImage"), QStringLiteral("Clip"), QStringLiteral("clip.png"));
        ObjectClipboard().Copy(Form1->surface(), {QStringLiteral("Clip")});
        Form1->surface()->DelControl(clip);
        delete clip;
    }
    put(ProjectDir + QStringLiteral("Temp/Project.cfg"),
        bytesOf(ProjectDir + QStringLiteral("Temp/Project.cfg")) + "\r\n[Splash]\r\nImage=\"splash.png\"\r\n");

    const struct {
        const char *file, *place;
    } used[] = {
        {"saved.png", "форма MainForm"},
        {"surface.png", "форма MainForm"},
        {"splash.png", "настройки проекта"},
        {"Sounds/music.mp3", "пакет music.vlnsc"},
        {"Docs/inner.txt", "сценарий lib.vlnsc"},
        {"always.txt", "«Всегда добавлять к ресурсам»"},
        {"clip.png", "скопированные объекты"},
    };
    for (const auto &u : used) {
        SCOPED_TRACE(u.file);
        const QString file = QString::fromUtf8(u.file);
        const QByteArray before = bytesOf(res(file));
        const QStringList told = rename(res(file), QStringLiteral("renamed.dat"));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("Файл \"%1\" используется: ").arg(QString(file).replace(u'/', u'\\'))))
            << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QString::fromUtf8(u.place))) << told[0].toStdString();
        EXPECT_EQ(bytesOf(res(file)), before);
        EXPECT_FALSE(QFileInfo::exists(res(QFileInfo(file).path() + QStringLiteral("/renamed.dat"))));
    }
    // A folder that holds a used file keeps its name too, and says which files hold it.
    const QStringList folder = rename(res("Sounds"), QStringLiteral("Music"));
    ASSERT_EQ(folder.size(), 1);
    EXPECT_EQ(folder[0], QStringLiteral("Папка \"Sounds\" не переименована: в ней есть файлы, которые используются в "
                                        "проекте, и там остались бы прежние пути:\nSounds\\music.mp3 (используется: "
                                        "пакет music.vlnsc)"));
    EXPECT_TRUE(QFileInfo(res("Sounds/music.mp3")).isFile());

    // What nothing uses renames, a file and a folder of unused files alike.
    EXPECT_TRUE(rename(res("free.txt"), QStringLiteral("kept.txt")).isEmpty());
    EXPECT_EQ(bytesOf(res("kept.txt")), "bytes of free.txt");
    EXPECT_FALSE(QFileInfo::exists(res("free.txt")));
    put(res("Old/unused.bin"), "u");
    EXPECT_TRUE(rename(res("Old"), QStringLiteral("New")).isEmpty());
    EXPECT_EQ(bytesOf(res("New/unused.bin")), "u");
    EXPECT_EQ(QDir::cleanPath(m_ResEdit->CurrentPath), QDir::cleanPath(res("New")));
    m_ResEdit->hide();
}

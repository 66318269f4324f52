// Forms and objects as the scripts of a project name them: where a form's name stands (and is
// carried on a rename), and what the build says of names the project lacks.
#include "builder/scriptrefs.h"
#include "platform/files.h"
#include "projectfiles/formfile.h"
#include "projectfiles/virtualinifile.h"
#include "text/cp1251.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vrl;

namespace {

// Each line renamed from Video to Film, or left whole where it only looks like the name.
TEST(ScriptRefs, RenameCarriesOnlyWholeNamesInTheScriptsSyntax)
{
    const struct {
        const char *line, *renamed;
    } cases[] = {
        {"LoadForm(`Video`)", "LoadForm(`Film`)"},
        {"loadform( \"video\" , 1)", "loadform( \"Film\" , 1)"},
        {"Show_Form('VIDEO',7); HideMenu(Video,0)", "Show_Form('Film',7); HideMenu(Film,0)"},
        {"Video.Video_1.Play", "Film.Video_1.Play"},
        {"IF(VIDEO.VISIBLE){ video.Video_1.Caption = \"Video.Video_1\" }",
         "IF(Film.VISIBLE){ Film.Video_1.Caption = \"Video.Video_1\" }"},
        {"$x = Video.Edit_1.Text . Video.Edit_2.Text", "$x = Film.Edit_1.Text . Film.Edit_2.Text"},
        // Not the form's name: text, raw text, comments, variables, longer words, later elements.
        {"Message(\"Video\"); Message(`Video`); Message('Video.Video_1.Play')", nullptr},
        {"Run([]Video.Video_1.Play)", nullptr},
        {"// Video.Video_1.Play", nullptr},
        {"Video_1.Play; MyVideo.Play; $Video.Play; #Video.x; Obj.Video.Play", nullptr},
        {"LoadForm(`Video2`); LoadForm($Video); LoadForm(`$Video`); LoadForm(`Video`.`x`)", nullptr},
        {"Run(`<Prog_Dir>\\Video.mp4`); Run(<Prog_Dir>\\Video.mp4); $a = 'it\\'s Video.Video_1'", nullptr},
        {"Message(Video)", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        const QString expected = c.renamed ? QString::fromUtf8(c.renamed) : line;
        EXPECT_EQ(RenameFormInLines({line}, QStringLiteral("Video"), QStringLiteral("Film")), QStringList{expected});
    }
    // A quote that runs over lines keeps what it holds; the number of lines stays.
    const QStringList lines{"Message(\"a", "Video.Video_1.Play\")", "Video.Video_1.Play", ""};
    EXPECT_EQ(RenameFormInLines(lines, QStringLiteral("Video"), QStringLiteral("Film")),
              (QStringList{"Message(\"a", "Video.Video_1.Play\")", "Film.Video_1.Play", ""}));
    EXPECT_TRUE(RenameFormInLines({}, QStringLiteral("Video"), QStringLiteral("Film")).isEmpty());
}

class ProjectRefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dir = tmp.path() + u'/';
    }
    void put(const QString &relative, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(dir + relative).absolutePath());
        writeFileAtomically(dir + relative, bytes);
    }
    struct Object {
        QString name, type, resFile;
        QStringList codeList;
    };
    void form(const QString &name, const QList<Object> &objects)
    {
        TVirtualIniFile store;
        store.writeString(QStringLiteral("main"), QStringLiteral("caption"), name);
        store.writeInteger(QStringLiteral("main"), QStringLiteral("obj_count"), int(objects.size()));
        for (int i = 0; i < objects.size(); ++i) {
            const QString section = formfile::objectSection(i + 1);
            store.writeString(section, QStringLiteral("Name"), objects[i].name);
            store.writeString(section, QStringLiteral("Type"), objects[i].type);
            if (!objects[i].resFile.isEmpty())
                store.writeString(section, QStringLiteral("ResFile"), objects[i].resFile);
            WriteIniList(store, section, QStringLiteral("r"), objects[i].codeList);
        }
        QDir().mkpath(dir);
        store.saveToFile(dir + name + QStringLiteral(".vnf"));
    }

    QTemporaryDir tmp;
    QString dir;
};

// The build names each script that opens or addresses a form or object the project lacks, and
// each object whose file Res lacks; what is there, and what it cannot know, it leaves alone.
TEST_F(ProjectRefsTest, TheCheckNamesWhatTheProjectLacks)
{
    form(QStringLiteral("MainForm"),
         {{"Button_1", "btn", "", {"LoadForm(`Video`)", "Video.Video_1.Play", "LoadForm(`Film`,1)", "Film.Visible = 1",
                                    "Film.Video_1.Play", "Film.Video_9.Play", "Label_1.Font.Size = 9", "Nothing.Obj.Prop = 1",
                                    "$a.b.c = 1", "LoadForm($name)", "Message(`Video.Video_1`)"}},
          {"Label_1", "lab", "", {}},
          {"Image_1", "pic", "Sprites\\gone.png", {}},
          {"Image_2", "pic", "Sprites\\here.png", {}},
          {"Web_1", "web", "https://example.org/a.htm", {}}});
    form(QStringLiteral("Film"), {{"Video_1", "vd", "", {"Video_1.Play", "MainForm.Label_1.Caption = `x`"}}});
    put(QStringLiteral("Package/extra.vlnsc"), "FUNCTION Go() {\r\nShowForm(`Gone`, 7)\r\n}\r\n");
    put(QStringLiteral("Res/Sprites/here.png"), "png");

    const ReferenceProblems problems =
        CheckProjectReferences(dir, {QStringLiteral("MainForm"), QStringLiteral("Film")}, StoredResFiles(dir));
    EXPECT_EQ(problems.scripts,
              (QStringList{
                  "Сценарий \"MainForm.Button_1 (CodeList)\" открывает форму \"Video\", которой нет в проекте.",
                  "Сценарий \"MainForm.Button_1 (CodeList)\" обращается к \"Video.Video_1\": такой формы или объекта в проекте нет.",
                  "Сценарий \"MainForm.Button_1 (CodeList)\" обращается к объекту \"Video_9\" формы \"Film\", которого в ней нет.",
                  "Сценарий \"MainForm.Button_1 (CodeList)\" обращается к \"Nothing.Obj\": такой формы или объекта в проекте нет.",
                  "Сценарий \"Package\\extra.vlnsc\" открывает форму \"Gone\", которой нет в проекте.",
              }));
    EXPECT_EQ(problems.resFiles,
              QStringList{"У объекта \"Image_1\" формы \"MainForm\" нет файла \"Sprites\\gone.png\" в папке Res."});

    // A project whose names are all there says nothing.
    form(QStringLiteral("Video"), {{"Video_1", "vd", "", {}}});
    form(QStringLiteral("Gone"), {});
    form(QStringLiteral("Nothing"), {{"Obj", "lab", "", {}}});
    put(QStringLiteral("Res/Sprites/gone.png"), "png");
    form(QStringLiteral("Film"), {{"Video_1", "vd", "", {}}, {"Video_9", "vd", "", {}}});
    EXPECT_TRUE(CheckProjectReferences(dir, {"MainForm", "Film", "Video", "Gone", "Nothing"}, StoredResFiles(dir)).empty());
}

// The scripts of a project: the forms' event lists, the Package scripts and the Res scripts
// they include (through includes of their own too); a script naming the form is found wherever
// it lives.
TEST_F(ProjectRefsTest, ScriptsOfTheProjectAreFoundWhereTheyLive)
{
    form(QStringLiteral("MainForm"), {{"Button_1", "btn", "", {"Include(`$ResDir$\\lib.txt`)"}}});
    put(QStringLiteral("Res/lib.txt"), "Include_Once(`$ResDir$\\inner.inc`)\r\n");
    put(QStringLiteral("Res/inner.inc"), toCp1251(QStringLiteral("// Видео\r\nLoadForm(`Video`)\r\n")));
    put(QStringLiteral("Res/unused.inc"), "LoadForm(`Video`)\r\n");
    put(QStringLiteral("Package/p.vlnsc"), "Video.Video_1.Stop\r\n");
    QStringList shown;
    const QList<ProjectScript> scripts = ProjectScripts(dir, {QStringLiteral("MainForm")});
    for (const ProjectScript &s : scripts)
        shown << s.shownName();
    EXPECT_EQ(shown, (QStringList{"MainForm.Button_1 (CodeList)", "Package\\p.vlnsc", "Res\\lib.txt", "Res\\inner.inc"}));
    shown.clear();
    for (const ProjectScript &s : ScriptsNamingForm(scripts, QStringLiteral("video")))
        shown << s.shownName();
    EXPECT_EQ(shown, (QStringList{"Package\\p.vlnsc", "Res\\inner.inc"}));
    EXPECT_EQ(scripts.at(3).lines, (QStringList{QStringLiteral("// Видео"), QStringLiteral("LoadForm(`Video`)")}));
}

} // namespace

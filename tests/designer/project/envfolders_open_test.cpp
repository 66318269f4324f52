// Opening a project copies its environment folders ("Копировать переменные среды") and takes
// nothing it did not make: the user's files beside the copies stay unless the user agrees to a
// question that lists them, and a copy that cannot be made whole keeps the old one.
#include "builder/envfolders.h"
#include "designer/project/loadproject.h"
#include "platform/files.h"
#include "projectfiles/streamdirector.h"
#include "startup_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <functional>

using namespace vrl;
using namespace vrl::test;

namespace {

const QString kEnvCaption = QStringLiteral("Переменные среды");

class EnvFoldersOpenTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        ASSERT_NE(LoadProject, nullptr);
        LoadProject->CheckBox1->setChecked(true);
    }
    void TearDown() override
    {
        ProjectEnvironmentFolders() = EnvironmentFolders();
        ProgramFolderTest::TearDown();
    }
    void put(const QString &relative, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        writeFileAtomically(path(relative), bytes);
    }
    // Temp/VarPath.ini as the designer writes it: the data folder and the sources of %Word%s.
    static QByteArray varPath(const QString &data, const QStringList &sources)
    {
        QByteArray text = "[main]\r\npath=\"" + data.toUtf8() + "\"\r\n[VName]\r\n";
        for (int i = 0; i < sources.size(); ++i)
            text += QByteArray::number(i + 1) + "=\"%" + QFileInfo(sources[i]).fileName().toUtf8() + "%\"\r\n";
        text += "[VPath]\r\n";
        for (int i = 0; i < sources.size(); ++i)
            text += QByteArray::number(i + 1) + "=\"" + sources[i].toUtf8() + "/\"\r\n";
        return text;
    }
    void writeProject(const QString &folder)
    {
        writeLines(folder + QStringLiteral("/Project.vlnpr"), {QStringLiteral("Main")});
        put(folder + QStringLiteral("/Main.vnf"), "[main]\r\ncaption=\"Main\"\r\n");
        put(folder + QStringLiteral("/Main.vnb"), "[main]\r\ncaption=\"Main\"\r\n");
    }
};

// A packed project whose list says path="Documents", opened beside the user's Documents: the
// user's letter and CV stay on "Нет" (the default) and go only on "Да" to the question that
// names them; the copy is made either way.
TEST_F(EnvFoldersOpenTest, APackedProjectOpenedBesideTheUsersDocumentsKeepsThem)
{
    put(QStringLiteral("stick/Pics/a.png"), "picture");
    TStreamDirector packed;
    packed.AddBytes(QStringLiteral("Project.vlnpr"), "Main\r\n");
    packed.AddBytes(QStringLiteral("Main.vnf"), "[main]\r\ncaption=\"Main\"\r\n");
    packed.AddBytes(QStringLiteral("Main.vnb"), "[main]\r\ncaption=\"Main\"\r\n");
    packed.AddBytes(QStringLiteral("$T\\VarPath.ini"), varPath(QStringLiteral("Documents"), {path(QStringLiteral("stick/Pics"))}));
    put(QStringLiteral("in.vln"), packed.SaveToStream().value_or(QByteArray()));

    for (const QMessageBox::StandardButton reply : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(reply == QMessageBox::Yes ? "Да" : "Нет");
        const QString home = reply == QMessageBox::Yes ? QStringLiteral("agrees") : QStringLiteral("home");
        put(home + QStringLiteral("/Documents/letter.txt"), "Dear");
        put(home + QStringLiteral("/Documents/cv.odt"), "cv");
        messages.clear();
        answers[kEnvCaption] = reply;
        ASSERT_TRUE(LoadProject->OpenAtOnce(0, path(QStringLiteral("in.vln")), path(home)));
        EXPECT_EQ(read(home + QStringLiteral("/Documents/Pics/a.png")), "picture");
        EXPECT_EQ(exists(home + QStringLiteral("/Documents/letter.txt")), reply == QMessageBox::No);
        EXPECT_EQ(exists(home + QStringLiteral("/Documents/cv.odt")), reply == QMessageBox::No);
        EXPECT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
        const QString question = messages.join(u'\n');
        EXPECT_TRUE(question.contains(path(home + QStringLiteral("/Documents/letter.txt"))));
        EXPECT_TRUE(question.contains(path(home + QStringLiteral("/Documents/cv.odt"))));
        EXPECT_FALSE(question.contains(QStringLiteral("Pics")));
    }
}

// What an open leaves alone: a data folder named after the project's own Res, a source that is
// gone, one inside the data folder, and one whose copy breaks off midway. Each is named in a
// message, and the message box is the only thing the user must answer.
TEST_F(EnvFoldersOpenTest, ACopyThatCannotBeMadeTakesNothing)
{
    const struct {
        const char *name;
        QString data;
        QStringList sources;                      // relative to the test folder
        QMap<QString, QByteArray> before;         // files of the project folder
        std::function<void(const QString &pics)> prepare;   // given stick/Pics
        QMap<QString, QByteArray> after;          // files of the project folder afterwards
        QString told;                             // a part of a message
    } cases[] = {
        {"the data folder Res", "Res", {"stick/Pics"}, {{"Res/logo.png", "logo"}}, {},
         {{"Res/logo.png", "logo"}, {"Data/Pics/a.png", "picture"}}, "\"Res\""},
        {"a removed stick", "Data", {"gone/Pics"}, {{"Data/Pics/old.png", "the only copy"}}, {},
         {{"Data/Pics/old.png", "the only copy"}}, "gone/Pics"},
        {"a source in the data folder", "Data", {"p/Data/Inbox/Pics"}, {{"Data/Inbox/Pics/mine.png", "mine"}}, {},
         {{"Data/Inbox/Pics/mine.png", "mine"}, {"Data/Pics/mine.png", "mine"}}, ""},
        {"a copy that breaks off", "Data", {"stick/Pics"}, {{"Data/Pics/old.png", "the only copy"}},
         [](const QString &pics) {
             ASSERT_EQ(mkfifo(QFile::encodeName(pics + QStringLiteral("/zz.pipe")).constData(), 0600), 0);
         },
         {{"Data/Pics/old.png", "the only copy"}}, "zz.pipe"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString stick = path(QStringLiteral("stick"));
        QDir(stick).removeRecursively();
        QDir(path(QStringLiteral("p"))).removeRecursively();
        put(QStringLiteral("stick/Pics/a.png"), "picture");
        writeProject(QStringLiteral("p"));
        for (auto it = c.before.cbegin(); it != c.before.cend(); ++it)
            put(QStringLiteral("p/") + it.key(), it.value());
        QStringList sources;
        for (const QString &s : c.sources)
            sources << path(s);
        put(QStringLiteral("p/Temp/VarPath.ini"), varPath(c.data, sources));
        if (c.prepare)
            c.prepare(path(QStringLiteral("stick/Pics")));
        messages.clear();
        answers[kEnvCaption] = QMessageBox::Yes;   // nothing here is asked about
        ASSERT_TRUE(LoadProject->OpenAtOnce(1, {}, path(QStringLiteral("p"))));
        for (auto it = c.after.cbegin(); it != c.after.cend(); ++it)
            EXPECT_EQ(read(QStringLiteral("p/") + it.key()), it.value()) << it.key().toStdString();
        if (c.told.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        } else {
            EXPECT_TRUE(messages.join(u'\n').contains(c.told)) << messages.join(u'\n').toStdString();
        }
    }
}

} // namespace

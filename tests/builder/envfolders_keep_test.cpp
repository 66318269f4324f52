// Environment folders never take what they did not make: the data folder may hold the user's
// own files, a copy replaces the old one only once it is whole, a source that is gone or cannot
// be read keeps the old copy, and a source inside the data folder is never lost.
#include "builder/envfolders.h"

#include "build_fixture.h"
#include "fulldisk_fixture.h"
#include "platform/filegate.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace vrl::test {
namespace {

struct KeepFixture {
    QTemporaryDir tmp;
    QString project = tmp.filePath("project") + u'/';
    QString pics = tmp.filePath("stick/Pics");
    EnvironmentFolders folders;

    KeepFixture() { BuildFixture::put(pics + "/a.png", "new picture"); }
    QString at(const QString &relative) const { return project + relative; }
    void put(const QString &relative, const QByteArray &bytes) const { BuildFixture::put(at(relative), bytes); }
    QByteArray bytes(const QString &relative) const { return readBytes(at(relative)); }
    void list(const QString &data, const QStringList &sources)
    {
        folders.dataFolderName = data;
        for (const QString &source : sources) {
            folders.names << u'%' + lastPathElement(source) + u'%';
            folders.paths << withFolderSeparator(source);
        }
    }
    // Nothing of the system's own staging is left in a folder.
    QStringList stagingLeft(const QString &relative) const
    {
        return QDir(at(relative)).entryList({QLatin1String(kStagingMarker) + u'*'},
                                            QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

bool mentions(const QStringList &messages, const QString &text)
{
    for (const QString &m : messages)
        if (m.contains(QDir::toNativeSeparators(text)))
            return true;
    return false;
}

// A packed project whose list says path="Documents", opened beside the user's Documents: the
// copy lands there, the user's files stay.
TEST(EnvFoldersKeep, CopyAllKeepsWhatNoCopyMadeAndReplacesTheCopy)
{
    KeepFixture f;
    f.put("Documents/letter.txt", "Dear");
    f.put("Documents/cv.odt", "cv");
    f.put("Documents/Pics/a.png", "old copy");
    f.list("Documents", {f.pics});
    copyAllEnvironmentFolders(f.project, f.folders, "Documents");
    EXPECT_EQ(f.bytes("Documents/letter.txt"), "Dear");
    EXPECT_EQ(f.bytes("Documents/cv.odt"), "cv");
    EXPECT_EQ(f.bytes("Documents/Pics/a.png"), "new picture");
    EXPECT_TRUE(f.stagingLeft("Documents").isEmpty());
}

// The extra entries are asked about once, listed (never a copy folder, a staging folder of the
// system or a folder that holds a source), and go only on "Да".
TEST(EnvFoldersKeep, ExtraFilesGoOnlyWhenTheUserAgrees)
{
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        KeepFixture f;
        f.put("Documents/letter.txt", "Dear");
        f.put("Documents/Old/notes.txt", "notes");
        f.put("Documents/Pics/a.png", "old copy");
        f.put("Documents/Mine/Music/song.mp3", "song");   // the source of the second entry
        f.put("Documents/.vrlstage-abcdef/new/x", "left by a crash");
        f.list("Documents", {f.pics, f.at("Documents/Mine/Music")});
        QStringList asked;
        copyAllEnvironmentFolders(f.project, f.folders, "Documents", [&](const QString &data, const QStringList &extra) {
            EXPECT_EQ(data, f.at("Documents"));
            asked = extra;
            return agree;
        });
        EXPECT_EQ(asked, (QStringList{f.at("Documents/letter.txt"), f.at("Documents/Old")}));
        EXPECT_EQ(QFileInfo::exists(f.at("Documents/letter.txt")), !agree);
        EXPECT_EQ(QFileInfo::exists(f.at("Documents/Old/notes.txt")), !agree);
        EXPECT_EQ(f.bytes("Documents/Mine/Music/song.mp3"), "song");
        EXPECT_EQ(f.bytes("Documents/Music/song.mp3"), "song");
        EXPECT_EQ(f.bytes("Documents/Pics/a.png"), "new picture");
        EXPECT_TRUE(QFileInfo::exists(f.at("Documents/.vrlstage-abcdef/new/x")));
    }
    // Nothing to ask about: no question.
    KeepFixture f;
    f.list("Data", {f.pics});
    bool asked = false;
    copyAllEnvironmentFolders(f.project, f.folders, "Data", [&](const QString &, const QStringList &) {
        asked = true;
        return true;
    });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(QFileInfo::exists(f.at("Data/Pics/a.png")));
}

// A folder of the copy's name that holds files its source does not have may be the user's own
// (Documents/Pics beside the project): copying all, changing the entry and deleting it replace
// or remove it only when the user agrees to the question that lists those files.
TEST(EnvFoldersKeep, AFolderOfTheCopysNameHoldingOtherFilesGoesOnlyWhenTheUserAgrees)
{
    const std::function<void(KeepFixture &, const EnvQuestion &, QStringList &)> operations[] = {
        [](KeepFixture &f, const EnvQuestion &ask, QStringList &messages) {
            copyAllEnvironmentFolders(f.project, f.folders, "Documents", {}, &messages, ask);
        },
        [](KeepFixture &f, const EnvQuestion &ask, QStringList &messages) {
            // The entry pointed at the same source again: its copy is made anew.
            changeEnvironmentFolder(f.project, f.folders, 0, "Documents", "Pics", f.pics, &messages, ask);
        },
        [](KeepFixture &f, const EnvQuestion &ask, QStringList &messages) {
            deleteEnvironmentFolder(f.project, f.folders, 0, &messages, ask);
        },
    };
    for (int operation = 0; operation < 3; ++operation)
        for (const bool agree : {false, true}) {
            SCOPED_TRACE(testing::Message() << "operation " << operation << ", agree " << agree);
            KeepFixture f;
            f.put("Documents/Pics/holiday.jpg", "the user's own photo");
            f.put("Documents/Pics/a.png", "old copy");
            f.list("Documents", {f.pics});
            QStringList questions, messages;
            const EnvQuestion ask = [&](const QString &text) {
                questions << text;
                return agree;
            };
            operations[operation](f, ask, messages);
            ASSERT_EQ(questions.size(), 1);
            EXPECT_TRUE(questions[0].contains(QStringLiteral("holiday.jpg"))) << questions[0].toStdString();
            EXPECT_FALSE(questions[0].contains(QStringLiteral("a.png"))) << questions[0].toStdString();
            EXPECT_EQ(QFileInfo::exists(f.at("Documents/Pics/holiday.jpg")), !agree);
            if (!agree) {
                EXPECT_EQ(f.bytes("Documents/Pics/holiday.jpg"), "the user's own photo");
                EXPECT_EQ(f.bytes("Documents/Pics/a.png"), "old copy");
                EXPECT_TRUE(mentions(messages, f.at("Documents/Pics"))) << messages.join('\n').toStdString();
            } else if (operation < 2) {
                EXPECT_EQ(f.bytes("Documents/Pics/a.png"), "new picture");
            } else {
                EXPECT_FALSE(QFileInfo::exists(f.at("Documents/Pics")));
            }
            EXPECT_TRUE(f.stagingLeft("Documents").isEmpty());
        }
    // Without anyone to ask, the folder stays.
    KeepFixture f;
    f.put("Documents/Pics/holiday.jpg", "the user's own photo");
    f.list("Documents", {f.pics});
    EXPECT_FALSE(copyEnvironmentFolder(f.project, f.folders, 0).isEmpty());
    EXPECT_EQ(f.bytes("Documents/Pics/holiday.jpg"), "the user's own photo");
}

TEST(EnvFoldersKeep, TheQuestionListsWhatWouldGo)
{
    KeepFixture f;
    f.put("Documents/letter.txt", "Dear");
    f.put("Documents/Old/notes.txt", "notes");
    const QString text = envExtraQuestionText(f.at("Documents"), {f.at("Documents/letter.txt"), f.at("Documents/Old")});
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(f.at("Documents/letter.txt")) + u'\n')) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(f.at("Documents/Old")) + QDir::separator())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Удалить их?")));
}

// The data folder is never one of the project's own entries: such a name is refused with a
// message that says "Data" is used instead, and the project's files stay.
TEST(EnvFoldersKeep, TheDataFolderIsNeverOneOfTheProjectsOwnEntries)
{
    const QStringList refused{"Res", "res", "TEMP", "Package", "Project.vlnpr", "menu.exe", "Autorun.inf", "Main.vnf",
                              "Main.VNB", ".vrlstage-abcdef", "..", "a/b"};
    for (const QString &name : refused) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(dataFolderRefusal(name).contains(u'"' + name + u'"'));
        EXPECT_TRUE(dataFolderRefusal(name).contains(QStringLiteral("\"Data\"")));
        EXPECT_EQ(checkedDataFolderName(name), "Data");
    }
    for (const QString &name : {QStringLiteral("Data"), QStringLiteral("Documents"), QStringLiteral("Resources"),
                                QStringLiteral("Media.vnf.old")})
        EXPECT_EQ(dataFolderRefusal(name), QString()) << name.toStdString();

    KeepFixture f;
    f.put("Res/logo.png", "the project's picture");
    f.put("Temp/VarPath.ini", "[main]\r\npath=\"Res\"\r\n[VName]\r\n1=\"%Pics%\"\r\n[VPath]\r\n1=\"" + f.pics.toUtf8()
                                  + "\\\"\r\n");
    QStringList messages;
    ASSERT_TRUE(readVarPath(f.project, f.folders, &messages));
    EXPECT_EQ(f.folders.dataFolderName, "Data");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.join('\n').contains("\"Res\"")) << messages.join('\n').toStdString();
    copyAllEnvironmentFolders(f.project, f.folders, "Res");
    EXPECT_EQ(f.bytes("Res/logo.png"), "the project's picture");
    EXPECT_FALSE(QFileInfo::exists(f.at("Res/Pics")));
    EXPECT_EQ(f.bytes("Data/Pics/a.png"), "new picture");
}

// A source that is gone (a removed stick), cannot be read or is refused keeps the old copy
// whole, and the message names it; the same when the copy breaks off midway.
TEST(EnvFoldersKeep, ACopyThatCannotBeMadeWholeKeepsTheOldCopy)
{
    const struct {
        const char *name;
        std::function<QString(KeepFixture &)> prepare;   // the source as the list names it
    } cases[] = {
        {"missing", [](KeepFixture &f) { return f.tmp.filePath("gone/Pics"); }},
        {"another machine's", [](KeepFixture &) { return QStringLiteral("C:\\Stick\\Pics"); }},
        {"a pipe inside",
         [](KeepFixture &f) {
             EXPECT_EQ(mkfifo(QFile::encodeName(f.pics + "/zz.pipe").constData(), 0600), 0);
             return f.pics;
         }},
        {"a disk that fills midway",
         [](KeepFixture &f) {
             BuildFixture::put(f.pics + "/b.bin", QByteArray(64 * 1024, 'b'));
             return f.pics;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeepFixture f;
        f.put("Data/Pics/old.png", "the only copy");
        f.put("Data/Pics/sub/older.png", "older");
        const QString source = c.prepare(f);
        f.list("Data", {source});
        QStringList messages;
        {
            std::optional<FileSizeLimit> limit;
            if (QByteArray(c.name).contains("disk"))
                limit.emplace(32 * 1024);
            copyAllEnvironmentFolders(f.project, f.folders, "Data", {}, &messages);
        }
        EXPECT_EQ(f.bytes("Data/Pics/old.png"), "the only copy");
        EXPECT_EQ(f.bytes("Data/Pics/sub/older.png"), "older");
        EXPECT_FALSE(QFileInfo::exists(f.at("Data/Pics/a.png")));
        EXPECT_EQ(messages.size(), 1);
        EXPECT_TRUE(mentions(messages, source)) << messages.join('\n').toStdString();
        EXPECT_TRUE(messages.join('\n').contains(QStringLiteral("осталась как была"))) << messages.join('\n').toStdString();
        EXPECT_TRUE(f.stagingLeft("Data").isEmpty());
    }
}

// A source inside the data folder or inside its own copy folder is never lost; one that holds
// the data folder is refused (its copy would go into itself).
TEST(EnvFoldersKeep, ASourceInsideTheDataFolderSurvives)
{
    {
        KeepFixture f;
        f.put("Data/Inbox/Pics/p.png", "mine");
        f.list("Data", {f.at("Data/Inbox/Pics")});
        QStringList messages;
        copyAllEnvironmentFolders(f.project, f.folders, "Data", [](const QString &, const QStringList &) { return true; },
                                  &messages);
        EXPECT_EQ(f.bytes("Data/Inbox/Pics/p.png"), "mine");
        EXPECT_EQ(f.bytes("Data/Pics/p.png"), "mine");
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
    const struct {
        const char *name;
        QString source;    // relative to the project
        QString message;   // a part of the message
    } refused[] = {
        {"in its own copy", "Data/Pics/Pics", QStringLiteral("папка-источник")},
        {"the copy itself", "Data/Pics", QStringLiteral("папка-источник")},
        {"holding the data folder", "", QStringLiteral("сама в себя")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        KeepFixture f;
        f.put("Data/Pics/Pics/p.png", "mine");
        f.put("Data/Pics/other.png", "other");
        f.list("Data", {withoutTrailingSlash(f.at(c.source))});
        QStringList messages;
        copyAllEnvironmentFolders(f.project, f.folders, "Data", {}, &messages);
        EXPECT_EQ(f.bytes("Data/Pics/Pics/p.png"), "mine");
        EXPECT_EQ(f.bytes("Data/Pics/other.png"), "other");
        EXPECT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.join('\n').contains(c.message)) << messages.join('\n').toStdString();
        EXPECT_TRUE(f.stagingLeft("Data").isEmpty());
    }
}

// Add, change and delete touch only their entry's own copy folder, and only once the new copy
// is whole.
TEST(EnvFoldersKeep, AddChangeAndDeleteTouchOnlyTheirOwnCopy)
{
    KeepFixture f;
    f.put("Data/letter.txt", "Dear");
    BuildFixture::put(f.tmp.filePath("stick/Music/s.mp3"), "s");
    ASSERT_EQ(addEnvironmentFolder(f.project, f.folders, "Data", "Pics", f.pics), EnvEditResult::Done);
    ASSERT_EQ(addEnvironmentFolder(f.project, f.folders, "Data", "Music", f.tmp.filePath("stick/Music")),
              EnvEditResult::Done);

    // A change whose copy breaks off leaves the list and the old copy as they were.
    BuildFixture::put(f.tmp.filePath("broken/Pics/ok.png"), "ok");
    ASSERT_EQ(mkfifo(QFile::encodeName(f.tmp.filePath("broken/Pics/zz.pipe")).constData(), 0600), 0);
    QStringList messages;
    EXPECT_EQ(changeEnvironmentFolder(f.project, f.folders, 0, "Data", "Pics", f.tmp.filePath("broken/Pics"), &messages),
              EnvEditResult::NotCopied);
    EXPECT_EQ(f.folders.paths[0], f.pics + "/");
    EXPECT_EQ(f.bytes("Data/Pics/a.png"), "new picture");
    EXPECT_TRUE(mentions(messages, f.tmp.filePath("broken/Pics")));
    // A change to a folder that is gone changes nothing either.
    EXPECT_EQ(changeEnvironmentFolder(f.project, f.folders, 0, "Data", "Pics", f.tmp.filePath("gone/Pics")),
              EnvEditResult::NoSourceFolder);
    EXPECT_EQ(f.bytes("Data/Pics/a.png"), "new picture");

    // A change to another folder: the new copy made, the old one gone, the rest as it was.
    BuildFixture::put(f.tmp.filePath("stick/Photos/p.png"), "p");
    EXPECT_EQ(changeEnvironmentFolder(f.project, f.folders, 0, "Data", "Photos", f.tmp.filePath("stick/Photos")),
              EnvEditResult::Done);
    EXPECT_FALSE(QFileInfo::exists(f.at("Data/Pics")));
    EXPECT_EQ(f.bytes("Data/Photos/p.png"), "p");
    EXPECT_EQ(f.bytes("Data/Music/s.mp3"), "s");
    EXPECT_EQ(f.bytes("Data/letter.txt"), "Dear");

    // An add whose copy place holds a file of the user's is refused; the file stays.
    f.put("Data/Video", "a file named like the copy");
    BuildFixture::put(f.tmp.filePath("stick/Video/v.avi"), "v");
    messages.clear();
    EXPECT_EQ(addEnvironmentFolder(f.project, f.folders, "Data", "Video", f.tmp.filePath("stick/Video"), &messages),
              EnvEditResult::NotCopied);
    EXPECT_EQ(f.folders.count(), 2);
    EXPECT_EQ(f.bytes("Data/Video"), "a file named like the copy");
    EXPECT_EQ(messages.size(), 1);

    // A delete whose copy holds the source of another entry keeps the copy and says so.
    f.put("Data/Music/Inner/i.txt", "i");
    ASSERT_EQ(addEnvironmentFolder(f.project, f.folders, "Data", "Inner", f.at("Data/Music/Inner")), EnvEditResult::Done);
    messages.clear();
    EXPECT_EQ(deleteEnvironmentFolder(f.project, f.folders, 1, &messages), EnvEditResult::Done);
    EXPECT_EQ(f.folders.names, (QStringList{"%Photos%", "%Inner%"}));
    EXPECT_EQ(f.bytes("Data/Music/Inner/i.txt"), "i");
    EXPECT_TRUE(mentions(messages, f.at("Data/Music/Inner")));
    // An ordinary delete takes its copy only.
    EXPECT_EQ(deleteEnvironmentFolder(f.project, f.folders, 0), EnvEditResult::Done);
    EXPECT_FALSE(QFileInfo::exists(f.at("Data/Photos")));
    EXPECT_EQ(f.bytes("Data/letter.txt"), "Dear");
    EXPECT_EQ(f.bytes("Data/Inner/i.txt"), "i");
    EXPECT_TRUE(f.stagingLeft("Data").isEmpty());
}

} // namespace
} // namespace vrl::test

// The files of deleted objects go at the save only for the reason they were queued with: the
// user's yes to a question that listed them, or a sound copy the designer itself made for the
// object. What the project still uses, what lies behind a link and what the reason does not
// cover stay.
#include "designer/surface/deletedobjects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

} // namespace

TEST(DeletedObjects, FilesGoAtTheSaveOnlyForTheirReasonAndWhileUnused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString res = dir.filePath(QStringLiteral("Project/Res/"));
    using R = DeletedObjects::Reason;
    const struct {
        const char *file;
        R reason;
        bool used, goes;
    } cases[] = {
        {"Photo_1.png", R::UserAgreed, false, true},
        {"Photo_2.png", R::UserAgreed, true, false},
        {"Sounds/Button_1_MusicDown.wav", R::OwnCopy, false, true},
        {"Sounds/Button_1_MusicMove2.mp3", R::OwnCopy, false, true},
        // Queued as a copy of the designer's, but no name the sound dialog gives: the user's.
        {"Sounds/theme.wav", R::OwnCopy, false, false},
        {"Sounds/Button_1_MusicDown3.wav", R::OwnCopy, true, false},
    };
    DeletedObjects deleted;
    deleted.ShowForm(QStringLiteral("MainForm"), true);
    QStringList used;
    for (const auto &c : cases) {
        const QString file = QString::fromUtf8(c.file);
        put(res + file, "x");
        deleted.DeleteLater(res, QString(file).replace(u'/', u'\\'), c.reason);
        if (c.used)
            used << QString(file).replace(u'/', u'\\');
    }
    // A file of a linked folder is never reached.
    put(dir.filePath(QStringLiteral("elsewhere/Photo_3.png")), "outside");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), res + QStringLiteral("Linked")));
    deleted.DeleteLater(res, QStringLiteral("Linked\\Photo_3.png"));

    QStringList asked;
    deleted.Commit([&](const QStringList &paths) {
        asked = paths;
        std::vector<bool> answer;
        for (const QString &p : paths)
            answer.push_back(used.contains(p));
        return answer;
    });
    EXPECT_EQ(asked.size(), qsizetype(std::size(cases)) + 1);
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(res + QString::fromUtf8(c.file)), !c.goes) << c.file;
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere/Photo_3.png"))));
    EXPECT_TRUE(deleted.IsEmpty());
}

// The desktop entry and the file types written under a temporary XDG data folder.
#include "platform/desktopfiletypes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList valuesOf(const QString &entry, const QString &key)
{
    QStringList values;
    for (const QString &line : entry.split(u'\n'))
        if (line.startsWith(key + u'='))
            values << line.mid(key.size() + 1);
    return values;
}

} // namespace

TEST(DesktopFileTypes, ExecQuotesTheProgramAsTheFormatAsks)
{
    // The program path as written in Exec: quoted, with ", `, $ and \ escaped for the command
    // line, % doubled, and the backslashes doubled again for the string value.
    const struct {
        const char *program;
        const char *exec;
        const char *path;
    } cases[] = {
        {"/opt/vrl/Vorlane VRL", "\"/opt/vrl/Vorlane VRL\" %f", "/opt/vrl"},
        {"/home/u/100% \"new\"/Vorlane VRL", "\"/home/u/100%% \\\\\"new\\\\\"/Vorlane VRL\" %f", "/home/u/100% \"new\""},
        {"/srv/$HOME`x`/a\\b/Vorlane VRL", "\"/srv/\\\\$HOME\\\\`x\\\\`/a\\\\\\\\b/Vorlane VRL\" %f", "/srv/$HOME`x`/a\\\\b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        const QString entry = desktopEntryText(QString::fromUtf8(c.program));
        EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
        EXPECT_EQ(valuesOf(entry, "Exec"), QStringList{QString::fromUtf8(c.exec)});
        EXPECT_EQ(valuesOf(entry, "Path"), QStringList{QString::fromUtf8(c.path)});
        EXPECT_EQ(valuesOf(entry, "MimeType"), QStringList{"application/x-vorlane-vln;application/x-vorlane-vlnpr;"});
        EXPECT_EQ(valuesOf(entry, "Type"), QStringList{"Application"});
    }
}

TEST(DesktopFileTypes, WrittenOnceAndAgainWhenTheProgramFolderChanges)
{
    QTemporaryDir tmp;
    const QString data = tmp.filePath("data");
    const QString entry = data + "/applications/vorlane-vrl.desktop";
    const QString types = data + "/mime/packages/vorlane-vrl.xml";

    EXPECT_TRUE(registerDesktopFileTypes("/opt/vrl/Vorlane VRL", data));
    EXPECT_EQ(readText(entry), desktopEntryText("/opt/vrl/Vorlane VRL"));
    const QString mime = readText(types);
    for (const char *part : {"<mime-type type=\"application/x-vorlane-vln\">", "<glob pattern=\"*.vln\" case-sensitive=\"true\"/>",
                             "<mime-type type=\"application/x-vorlane-vlnpr\">", "<glob pattern=\"*.vlnpr\" case-sensitive=\"true\"/>",
                             "<comment>VLN File</comment>", "<comment>VLN Project File</comment>"})
        EXPECT_TRUE(mime.contains(QLatin1String(part))) << part;

    // The same folder again: nothing is written (the files keep an old time stamp).
    const QDateTime old = QDateTime::currentDateTime().addYears(-3);
    for (const QString &file : {entry, types}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_FALSE(registerDesktopFileTypes("/opt/vrl/Vorlane VRL", data));
    EXPECT_EQ(QFileInfo(entry).lastModified().date(), old.date());
    EXPECT_EQ(QFileInfo(types).lastModified().date(), old.date());

    // Another program folder: the entry names it; the types stay as they were.
    EXPECT_TRUE(registerDesktopFileTypes("/home/u/vrl 2/Vorlane VRL", data));
    EXPECT_EQ(readText(entry), desktopEntryText("/home/u/vrl 2/Vorlane VRL"));
    EXPECT_EQ(QFileInfo(types).lastModified().date(), old.date());
    // One entry (the cache that update-desktop-database writes beside it, when installed, is
    // no entry).
    EXPECT_EQ(QDir(data + "/applications").entryList({QStringLiteral("*.desktop")}, QDir::Files),
              QStringList{"vorlane-vrl.desktop"});
}

// The designer's rooms include only rooms below them: the shell on top, then the dialogs and
// the resource windows, the project, the inspector, the form files, the surface, and the
// headers every room shares at the top of src/designer. What a room needs of one above it goes
// through an interface below it (DesignerServices, SurfaceServices).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The room of a path relative to src/designer: its folder, "" for the shared headers.
QString roomOf(const QString &relative)
{
    return relative.contains(u'/') ? relative.section(u'/', 0, 0) : QString();
}

// Higher is above; rooms of one height are beside each other. -1: a room not placed yet.
int heightOf(const QString &room)
{
    static const QHash<QString, int> heights{
        {QStringLiteral("shell"), 7},   {QStringLiteral("dialogs"), 6},   {QStringLiteral("resources"), 6},
        {QStringLiteral("project"), 5}, {QStringLiteral("inspector"), 4}, {QStringLiteral("formio"), 3},
        {QStringLiteral("surface"), 2}, {QString(), 1},
    };
    return heights.value(room, -1);
}

TEST(DesignerRooms, NoRoomIncludesTheShellOrARoomAboveOrBesideIt)
{
    const QString root = QDir::cleanPath(QStringLiteral(VRL_TEST_DATA_DIR "/../../src/designer")) + u'/';
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"designer/([^\"]+)\""));
    QStringList upward, unplaced;
    int files = 0;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = file.mid(root.size());
        const QString room = roomOf(relative);
        if (heightOf(room) < 0 && !unplaced.contains(room))
            unplaced << room;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        ++files;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QRegularExpressionMatch m = include.match(QString::fromUtf8(line));
            if (!m.hasMatch())
                continue;
            const QString target = roomOf(m.captured(1));
            if (target != room && heightOf(target) >= heightOf(room))
                upward << relative + QStringLiteral(" -> ") + m.captured(1);
        }
    }
    EXPECT_GT(files, 100);
    // A new room takes its place in the order above.
    EXPECT_EQ(unplaced, QStringList());
    EXPECT_EQ(upward, QStringList());
}

} // namespace

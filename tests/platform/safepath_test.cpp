/*
 * Checks pathStaysInside against real links made in a temporary folder: one to a folder outside
 * the root, one to a folder inside it and one that points at nothing. Inside means strictly below
 * the root once "..", backslashes and links are resolved. So the root itself, a sibling whose name
 * merely starts with the root's, and any path through the outside or dangling link all count as
 * outside.
 */
#include "platform/safepath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

TEST(SafePath, StaysInside)
{
    QTemporaryDir tmp;
    const QString root = tmp.filePath("root");
    QDir().mkpath(root + "/sub");
    QDir().mkpath(tmp.filePath("outside"));
    QFile::link(tmp.filePath("outside"), root + "/out");
    QFile::link(root + "/sub", root + "/in");
    QFile::link(tmp.filePath("nothing"), root + "/dangling");

    struct Case { QString path; bool inside; } cases[] = {
        {root + "/a.txt", true}, {root + "/sub/new/deeper.txt", true}, {root + "\\sub\\b", true},
        {root + "/sub/../a", true}, {root + "/in/x", true},
        {root, false}, {root + "/", false}, {root + "/..", false}, {root + "/../outside/x", false},
        {root + "x/a", false}, {root + "/out/x", false}, {root + "/out", false},
        {root + "/dangling", false}, {"", false}, {"/etc/passwd", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pathStaysInside(c.path, root), c.inside) << c.path.toStdString();
    EXPECT_TRUE(pathStaysInside(root + "/x", root + "/"));
}

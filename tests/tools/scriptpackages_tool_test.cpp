// The script packages of the program folder's plugins: each describes its routines in Russian
// and compiles; the text and file routines run under vrltool run with the results of the
// golden files in scriptpackages/ (the dialogs need windows: scriptqt's package test).
#include "text/cp1251.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kPlugins = QStringLiteral(VRL_TEST_DATA_DIR "/../../data/plugins/");
const QString kGolden = QStringLiteral(VRL_TEST_DATA_DIR "/scriptpackages/");

// The user functions a compiled script defines (its FUNCTION lines, 0x1C and the name).
QSet<QString> definedFunctions(const QByteArray &compiled)
{
    QSet<QString> names;
    for (const QString &line : QString::fromUtf8(compiled).split(u'\n'))
        if (line.startsWith(QLatin1String("\\x1C")))
            names.insert(line.mid(4).section(QStringLiteral("\\x09"), 0, 0));
    return names;
}

TEST(ShippedScriptPackages, EachDescribesItsRoutinesInRussianAndCompilesThem)
{
    const QStringList packages = QDir(kPlugins).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(packages, (QStringList{"Dialogs", "Files", "Strings"}));
    for (const QString &package : packages) {
        SCOPED_TRACE(package.toStdString());
        const QString folder = kPlugins + package + u'/';
        const QByteArray infoBytes = bytesOf(folder + QStringLiteral("info.txt"));
        EXPECT_FALSE(infoBytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(infoBytes.count("\r\n"), infoBytes.count('\n'));
        const QString info = vrl::fromCp1251(infoBytes);
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("[А-яЁё]{4}"))));

        QSet<QString> defined;
        const QStringList scripts = QDir(folder).entryList({QStringLiteral("*.vlnsc")}, QDir::Files);
        ASSERT_FALSE(scripts.isEmpty());
        for (const QString &script : scripts) {
            const VrltoolResult r = runVrltool({QStringLiteral("compile"), folder + script});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            // Every block brace found its partner.
            EXPECT_FALSE(r.out.contains("{-1") || r.out.contains("}-1")) << r.out.toStdString();
            defined += definedFunctions(r.out);
        }
        // Every routine the description names is there.
        const QRegularExpression call(QStringLiteral("\\b([A-Z][A-Z_]+)\\("));
        int named = 0;
        for (auto m = call.globalMatch(info); m.hasNext(); ++named) {
            const QString name = m.next().captured(1);
            EXPECT_TRUE(defined.contains(name)) << name.toStdString();
        }
        EXPECT_GE(named, 4);
    }
}

TEST(ShippedScriptPackages, TextAndFileRoutinesRunUnderVrltoolRun)
{
    for (const QString &package : {QStringLiteral("Strings"), QStringLiteral("Files")}) {
        SCOPED_TRACE(package.toStdString());
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        // The package loaded as a program loads it, then the calls; files are made in "work".
        const QString script = tmp.filePath(QStringLiteral("calls.vrl"));
        put(script, "INCLUDE(\"" + QDir(kPlugins).absoluteFilePath(package + u'/' + package + QStringLiteral(".vlnsc")).toUtf8()
                        + "\")\r\n" + bytesOf(kGolden + package + QStringLiteral(".vrl")));
        QDir().mkpath(tmp.filePath(QStringLiteral("work")));
        // Files in a subfolder, one of them named as a file of the folder itself.
        put(tmp.filePath(QStringLiteral("work/sub/one.txt")), "sub");
        put(tmp.filePath(QStringLiteral("work/sub/deep.txt")), vrl::toCp1251(QStringLiteral("глубже")));
        const VrltoolResult r = runVrltool({QStringLiteral("run"), script}, {}, tmp.filePath(QStringLiteral("work")));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), bytesOf(kGolden + package + QStringLiteral(".expected")).toStdString());
        EXPECT_FALSE(r.out.contains("Error")) << r.out.toStdString();
    }
}

// FILE_FIND lists the mask's own folder and never walks its subfolders, however full they are:
// one file beside a subfolder of 50,000 is found alone, without the error of a walk too long.
TEST(ShippedScriptPackages, FileFindListsTheFolderWithoutWalkingItsSubfolders)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    put(tmp.filePath(QStringLiteral("work/one.txt")), "1");
    const QByteArray crowded = QFile::encodeName(tmp.filePath(QStringLiteral("work/crowded")));
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(crowded)));
    for (int i = 0; i < 50000; ++i) {
        const int fd = ::open((crowded + '/' + QByteArray::number(i) + ".txt").constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << i;
        ::close(fd);
    }
    const QString script = tmp.filePath(QStringLiteral("find.vrl"));
    put(script, "INCLUDE(\"" + QDir(kPlugins).absoluteFilePath(QStringLiteral("Files/Files.vlnsc")).toUtf8()
                    + "\")\r\nMESSAGE(FILE_FIND(\"*.txt\", $LIST))\r\nMESSAGE(#IMPLODE(\",\", $LIST))\r\n");
    const VrltoolResult r = runVrltool({QStringLiteral("run"), script}, {}, tmp.filePath(QStringLiteral("work")));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "1\none.txt\n");
}

} // namespace

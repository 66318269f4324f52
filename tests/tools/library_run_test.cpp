// vrltool run: the golden scripts of the built-ins and script classes that touch files, the
// registry store and streams, each in a temporary folder with a registry file of its own.
#include "platform/files.h"
#include "waits.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RunLibrary, PrintsTheGoldenOutputOfEveryScript)
{
    const QDir dir(QStringLiteral(VRL_TEST_DATA_DIR "/../script/run-library"));
    const QStringList scripts = dir.entryList({QStringLiteral("*.vrl")}, QDir::Files, QDir::Name);
    ASSERT_GE(scripts.size(), 3);
    for (const QString &script : scripts) {
        SCOPED_TRACE(script.toStdString());
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VRL_REGISTRY_FILE"), temp.filePath(QStringLiteral("registry.json")));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(temp.path());
        process.start(QStringLiteral(VRLTOOL_PATH), {QStringLiteral("run"), dir.absoluteFilePath(script)});
        ASSERT_TRUE(process.waitForFinished(vrl::test::kProgramDeadlineMs)) << "vrltool run " << script.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString expected = dir.filePath(QFileInfo(script).completeBaseName() + QStringLiteral(".expected"));
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), vrl::readFileBytes(expected).toStdString());
        // Nothing is written outside the folder.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.txt"))));
    }
}

/*
 * Registers a gtest global environment that creates one QApplication before the first test of the
 * binary and deletes it after the last one. It picks the offscreen platform unless QT_QPA_PLATFORM
 * is already set. It also hands out the folders under the build tree that the tests write into.
 */
#include "objects_fixture.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace vrl::test {

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // These are static because QApplication keeps references to argc and argv for as long as
        // it lives, so they must outlive SetUp.
        static int argc = 1;
        static char name[] = "objects_tests";
        static char *argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
};

const auto *const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

QString scratchFolder(const QString &name)
{
    const QString path = QStringLiteral(VRL_BUILD_DIR "/test-output/objects/") + name;
    // Whatever an earlier run left is removed first, so every call returns an empty folder.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QString screenshotFolder()
{
    const QString path = QStringLiteral(VRL_BUILD_DIR "/screenshots/objects");
    QDir().mkpath(path);
    return path;
}

} // namespace vrl::test

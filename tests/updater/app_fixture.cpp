// Every test of this binary runs with one QApplication (offscreen in CTest).
#include <QApplication>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "updater_tests";
        static char *argv[] = {name, nullptr};
        // One registry file for the whole run, never the user's.
        m_registry.reset(new QTemporaryDir);
        qputenv("VRL_REGISTRY_FILE", m_registry->filePath("registry.json").toUtf8());
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
    std::unique_ptr<QTemporaryDir> m_registry;
};

const auto *registered = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

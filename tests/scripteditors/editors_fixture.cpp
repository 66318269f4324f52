/*
 * Sets up the one QApplication every script-editor test shares, on the offscreen platform unless
 * QT_QPA_PLATFORM is already set, and catches the exceptions of event handlers in its notify,
 * collecting their messages for the tests. The environment is registered at static initialisation,
 * so GoogleTest runs its SetUp before any test. The remaining helpers write Windows-1251 text and
 * BMP images, show a window and wait until it is exposed, and save screenshots under the build
 * folder.
 */
#include "editors_fixture.h"

#include "platform/files.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace vrl::test {

namespace {

// Exceptions of event handlers end at the application object, as the designer's does.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    // EAbort is swallowed silently, while any other Exception has its message added to
    // caughtErrors; both return false as if the event were not handled, and exceptions of other
    // types pass on.
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const EAbort &) {
        } catch (const Exception &e) {
            caughtErrors() << e.message();
        }
        return false;
    }
};

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The statics keep argc and argv alive as long as the application, as QApplication
        // requires; the application is made only if none exists yet.
        static int argc = 1;
        static char name[] = "scripteditors_tests";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new GuardedApplication(argc, argv);
    }
};

// GoogleTest owns the environment once it is added; the pointer is kept only to run the call
// during static initialisation.
[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

QStringList &caughtErrors()
{
    static QStringList errors;
    return errors;
}

void writeCp1251(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFileAtomically(path, toCp1251(text));
}

void writeBmp(const QString &path, int size, QRgb fill, QRgb corner)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(fill);
    // (0, size - 1) is the bottom-left pixel.
    image.setPixel(0, size - 1, corner);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
}

void showWindow(QWidget *window)
{
    window->show();
    window->activateWindow();
    // The result is ignored; processEvents then lets pending layout and paint events run before
    // the test goes on.
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(window);
    QApplication::processEvents();
}

QString saveScreenshot(QWidget *widget, const QString &fileName, const QString &area)
{
    const QString dir = QStringLiteral(VRL_BUILD_DIR "/screenshots/") + area;
    QDir().mkpath(dir);
    const QString path = dir + u'/' + fileName;
    widget->grab().save(path);
    return path;
}

} // namespace vrl::test

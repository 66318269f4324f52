#include "editors_fixture.h"

#include "platform/files.h"
#include "text/casefold.h"
#include "text/cp1251.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace vrl::test {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "scripteditors_tests";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

void writeCp1251(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFileAtomically(path, toCp1251(text));
}

void writeBmp(const QString &path, int size, QRgb fill, QRgb corner)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(fill);
    image.setPixel(0, size - 1, corner);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
}

void showWindow(QWidget *window)
{
    window->show();
    window->activateWindow();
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

QList<QObject *> FakeEditorServices::SurfaceUserObjects()
{
    QList<QObject *> objects;
    for (QObject *child : surface.children())
        if (child->property("Tag").toInt() != 13)
            objects << child;
    return objects;
}

QObject *FakeEditorServices::FindSurfaceComponent(const QString &name)
{
    for (QObject *child : surface.children())
        if (sameText(child->objectName(), name))
            return child;
    return nullptr;
}

} // namespace vrl::test

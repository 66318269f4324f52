/*
 * Shared test helpers: one QApplication for the whole run, screenshots rendered into the build
 * folder, a pixel search, and scoped installation of modalHook so a test can answer the dialogs it
 * opens. ModalAnswer wraps the given hook in one that counts calls before forwarding, and puts
 * back the hook that was there before when it is destroyed, so answers can nest. The mouse helpers
 * take (-1, -1) as the widget's centre.
 */
#include "common_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

#include <memory>

namespace vrl::test {

void ensureApplication()
{
    // These are static because QApplication keeps the argc reference and argv for its whole life.
    static int argc = 1;
    static char name[] = "common_tests";
    static char *argv[] = {name, nullptr};
    // The application is created once and never deleted, so every test in the process shares it.
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

QImage saveScreenshot(QWidget &widget, const QString &name, const QString &area)
{
    const QString folder = QStringLiteral(VRL_BUILD_DIR "/screenshots/") + area;
    QDir().mkpath(folder);
    QImage image(widget.size(), QImage::Format_ARGB32);
    // Parts the widget leaves unpainted stay white rather than transparent.
    image.fill(Qt::white);
    QPainter p(&image);
    widget.render(&p, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    p.end();
    image.save(folder + u'/' + name + QStringLiteral(".png"));
    return image;
}

bool hasColor(const QImage &image, const QRect &area, QRgb color)
{
    // Clipping to the image keeps pixel() within bounds for an area that overhangs it.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                return true;
    return false;
}

ModalAnswer::ModalAnswer(ModalHook hook) : m_previous(modalHook), m_count(std::make_shared<int>(0))
{
    // The count lives in a shared_ptr, so the copy installed in modalHook and this object share
    // one counter.
    modalHook = [hook = std::move(hook), count = m_count](QDialog &dialog) {
        ++*count;
        if (hook)
            hook(dialog);
    };
}

ModalAnswer::~ModalAnswer()
{
    modalHook = m_previous;
}

void showAndWait(QWidget &widget)
{
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget)) << "the window " << widget.objectName().toStdString()
                                                        << " was not exposed in time";
}

namespace {

QPoint pointIn(QWidget *widget, QPoint pos)
{
    return pos == QPoint(-1, -1) ? widget->rect().center() : pos;
}

} // namespace

void mouseMove(QWidget *widget, QPoint pos)
{
    QTest::mouseMove(widget, pointIn(widget, pos));
}

void mouseRelease(QWidget *widget, Qt::MouseButton button, QPoint pos)
{
    QTest::mouseRelease(widget, button, Qt::NoModifier, pointIn(widget, pos));
}

void mouseClick(QWidget *widget, Qt::MouseButton button, QPoint pos)
{
    QTest::mouseClick(widget, button, Qt::NoModifier, pointIn(widget, pos));
}

void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(widget, c.toLatin1());
}

} // namespace vrl::test

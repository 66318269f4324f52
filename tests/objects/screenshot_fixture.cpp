/*
 * Screenshot helpers. They render a widget onto a filled image, compare an image pixel by pixel
 * with a stored reference PNG, find the box around one colour, and build a fixed test font.
 * matchesReference saves the actual shot before any check, so a failing run leaves the shot, and
 * for a pixel mismatch a diff image, in the screenshot folder.
 */
#include "screenshot_fixture.h"

#include <QDir>
#include <QPainter>
#include <QtGlobal>

#include "objects_fixture.h"

namespace vrl::test {

QImage renderWidget(QWidget &widget, QColor background)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(background);
    QPainter p(&image);
    // With only DrawChildren, the widget's own window background is not drawn, so the fill colour
    // shows wherever the widget does not paint.
    widget.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    return image;
}

::testing::AssertionResult matchesReference(const QImage &image, const QString &name,
                                            int tolerance, int allowedPixels)
{
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    const QString shot = screenshotFolder() + u'/' + name + QStringLiteral(".png");
    actual.save(shot);
    const QString refPath = QStringLiteral(VRL_TEST_DATA_DIR "/reference/") + name + QStringLiteral(".png");
    QImage reference(refPath);
    if (reference.isNull()) {
        // A missing reference is written from the shot and the check passes, but only when the
        // variable is exactly "1".
        if (qEnvironmentVariable("VRL_WRITE_REFERENCES") == QLatin1String("1")) {
            QDir().mkpath(QStringLiteral(VRL_TEST_DATA_DIR "/reference"));
            actual.save(refPath);
            return ::testing::AssertionSuccess() << "reference written: " << refPath.toStdString();
        }
        return ::testing::AssertionFailure() << "no reference " << refPath.toStdString()
                                             << " (shot in " << shot.toStdString() << ")";
    }
    // Both images are brought to ARGB32, so pixel() returns comparable values whatever format the
    // PNG was stored in.
    reference = reference.convertToFormat(QImage::Format_ARGB32);
    if (reference.size() != actual.size())
        return ::testing::AssertionFailure()
               << name.toStdString() << ": size " << actual.width() << "x" << actual.height()
               << ", reference " << reference.width() << "x" << reference.height();
    QImage diff(actual.size(), QImage::Format_ARGB32);
    diff.fill(Qt::white);
    int bad = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y), r = reference.pixel(x, y);
            // d is the largest difference over the four channels, alpha included. For a pixel
            // (10,20,30,255) against (15,20,22,255), d is 8, which still passes the default
            // tolerance of 8.
            const int d = qMax(qMax(qAbs(qRed(a) - qRed(r)), qAbs(qGreen(a) - qGreen(r))),
                               qMax(qAbs(qBlue(a) - qBlue(r)), qAbs(qAlpha(a) - qAlpha(r))));
            if (d > tolerance) {
                ++bad;
                diff.setPixel(x, y, qRgb(255, 0, 0));
            } else {
                // Matching pixels become a faded grey between 128 and 255 of the actual image, so
                // the red marks stand out.
                const int g = 128 + qGray(a) / 2;
                diff.setPixel(x, y, qRgb(g, g, g));
            }
        }
    }
    if (bad <= allowedPixels)
        return ::testing::AssertionSuccess();
    const QString diffPath = screenshotFolder() + u'/' + name + QStringLiteral("-diff.png");
    diff.save(diffPath);
    return ::testing::AssertionFailure() << name.toStdString() << ": " << bad
                                         << " pixels differ from the reference; see "
                                         << diffPath.toStdString();
}

QRect colorBox(const QImage &image, QRgb color)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

QFont testFont(int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"), pointSize);
    // No antialiasing and full hinting keep glyph pixels the same from run to run.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace vrl::test

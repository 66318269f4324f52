#pragma once
// Screenshot comparison for the painter tests: a rendered image is written under the build
// tree and compared with the reference PNG of the same name in tests/objects/reference/.
// VRL_WRITE_REFERENCES=1 writes missing references instead of failing (they are looked at
// before they are checked in). A failing comparison writes <name>-diff.png beside the shot.
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace vrl::test {

// Renders the widget (without its parent's background) onto a white image of its size.
QImage renderWidget(QWidget &widget, QColor background = Qt::white);

// Success when no channel of more than `allowedPixels` pixels differs by more than
// `tolerance` from the reference.
::testing::AssertionResult matchesReference(const QImage &image, const QString &name,
                                            int tolerance = 8, int allowedPixels = 4);

// The box around the pixels of the given colour (alpha ignored); empty when there is none.
QRect colorBox(const QImage &image, QRgb color);

// A font that is installed everywhere the tests run, so captions render the same.
QFont testFont(int pointSize = 10);

} // namespace vrl::test

#pragma once
// Shared pieces of the editor-control tests: the application, the screenshot folder, a
// scoped answer for modal windows, and mouse and key simulation on offscreen widgets.
#include <QDialog>
#include <QImage>
#include <QString>
#include <QWidget>

#include "common/modalhook.h"

namespace vrl::test {

void ensureApplication();

// Renders the widget and saves it as build/screenshots/<area>/<name>.png; the image.
QImage saveScreenshot(QWidget &widget, const QString &name, const QString &area = QStringLiteral("inspector"));

// Whether some pixel of the area has the colour (alpha ignored).
bool hasColor(const QImage &image, const QRect &area, QRgb color);

// Answers every modal window with `hook` while alive; modal windows without an answer are
// rejected at once, so that no test ever blocks.
class ModalAnswer {
public:
    explicit ModalAnswer(ModalHook hook);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;
    // How many modal windows were shown since this answer was set.
    int shown() const { return *m_count; }

private:
    ModalHook m_previous;
    std::shared_ptr<int> m_count;
};

// Shows a top-level widget offscreen and waits until it is exposed.
void showAndWait(QWidget &widget);

// Mouse moves, presses and releases as the window system delivers them: to the widget under
// the point of the window that holds `widget` (pos in `widget`'s coordinates).
void mouseMove(QWidget *widget, QPoint pos = QPoint(-1, -1));
void mouseRelease(QWidget *widget, Qt::MouseButton button, QPoint pos = QPoint(-1, -1));
void mouseClick(QWidget *widget, Qt::MouseButton button = Qt::LeftButton, QPoint pos = QPoint(-1, -1));

// Types the text into the widget with focus as key presses and releases.
void typeText(QWidget *widget, const QString &text);

} // namespace vrl::test

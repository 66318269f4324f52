#include "common/titlewidth.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <algorithm>

namespace vrl {

namespace {

// The window's icon and three caption buttons with their padding, as common window managers
// draw them.
constexpr int kCaptionExtras = 110;

bool hasCaption(const QWidget *w)
{
    if (!w->isWindow() || (w->windowFlags() & Qt::FramelessWindowHint))
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// The spacer that carries the caption's width in a message box.
class CaptionSpacer : public QSpacerItem {
public:
    CaptionSpacer() : QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum) {}
};

// A message box sets its own fixed size from its layout when shown: a spacer across the
// layout carries the width there.
void fitMessageBox(QMessageBox *box, int width)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    CaptionSpacer *spacer = nullptr;
    for (int i = 0; i < grid->count() && !spacer; ++i)
        spacer = dynamic_cast<CaptionSpacer *>(grid->itemAt(i));
    if (!spacer) {
        spacer = new CaptionSpacer;
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    }
    const QMargins margins = grid->contentsMargins();
    spacer->changeSize(width - margins.left() - margins.right(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    grid->invalidate();
}

class CaptionKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange) && watched->isWidgetType())
            if (auto *w = static_cast<QWidget *>(watched); hasCaption(w))
                FitCaption(w);
        return false;
    }
};

} // namespace

int CaptionWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kCaptionExtras;
}

void FitCaption(QWidget *window)
{
    if (!window || window->windowTitle().isEmpty())
        return;
    const int width = CaptionWidth(window->windowTitle());
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        fitMessageBox(box, width);
        return;
    }
    // Widened, not held: the user may still make it narrower, and a window that becomes a
    // child widget (the docked object tree) keeps no minimum of its caption.
    if (window->width() >= width)
        return;
    if (window->maximumWidth() < width)
        window->setMaximumWidth(width);
    window->resize(width, window->height());
}

void KeepCaptionsWhole()
{
    static CaptionKeeper *keeper = nullptr;
    if (keeper || !qApp)
        return;
    keeper = new CaptionKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace vrl

/*
 * Provides a topmost tool window with a white panel, a fixed wait line and a red status label.
 * WriteVLNFile shows the window and lets it paint, then packs the project folder while writing
 * each added entry's name into the label. It pauses briefly and returns the packed entries, and a
 * scope guard hides the window on every exit.
 */
#include "designer/formio/archivprogress.h"

#include "projectfiles/packedproject.h"

#include <QApplication>
#include <QFrame>
#include <QThread>
#include <QVBoxLayout>

namespace vrl {

TArchiv_Progress::TArchiv_Progress(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Archiv_Progress"));
    setWindowTitle(QStringLiteral("Архивирование проекта"));
    auto *panel = new QFrame(this);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto *wait = new QLabel(QStringLiteral("Пожайлуста, подождите..."), panel);
    wait->setObjectName(QStringLiteral("Label1"));
    wait->setAlignment(Qt::AlignCenter);
    Label2 = new QLabel(panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);
    auto *inner = new QVBoxLayout(panel);
    inner->addWidget(wait);
    inner->addWidget(Label2);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    resize(320, 90);
}

void TArchiv_Progress::showText(const QString &text)
{
    Label2->setText(text);
    // repaint() draws at once rather than waiting for the event loop, which is busy packing while
    // names change.
    Label2->repaint();
}

TStreamDirector WriteVLNFile(const QString &projectDir, TArchiv_Progress *progress,
                             const std::function<void(const QString &)> &logLine)
{
    // The guard's destructor runs on a normal return and when packProjectFolder throws, so the
    // window never stays up.
    struct HideOnExit {
        TArchiv_Progress *p;
        ~HideOnExit()
        {
            if (p)
                p->hide();
        }
    } hide{progress};
    if (progress) {
        progress->show();
        // Pumping events here paints the window before the blocking pack begins.
        QApplication::processEvents();
    }
    PackObserver observer;
    observer.logLine = logLine;
    observer.entryAdded = [progress](const QString &name) {
        // The window may be null; the entries are packed without a display then.
        if (progress)
            progress->showText(name);
    };
    TStreamDirector container = packProjectFolder(projectDir, observer);
    // Keeps the last entry's name on screen for 100 ms before the guard hides the window.
    QThread::msleep(100);
    return container;
}

} // namespace vrl

// Preloaded into a Qt program: when its first main window is shown and the event loop has run
// once more (so the window is laid out and painted), prints "SHOWN <monotonic ns>" and ends the
// process at once.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

class ShowWatcher : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->inherits("QMainWindow")) {
                m_seen = true;
                QTimer::singleShot(0, [] {
                    std::printf("SHOWN %lld\n", monotonicNs());
                    std::fflush(stdout);
                    _exit(0);
                });
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

void install()
{
    QCoreApplication::instance()->installEventFilter(new ShowWatcher);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)

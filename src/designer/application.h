#pragma once
// The application object: no exception crosses the event loop. Each one is shown with its
// message by the handler the main window installs; EAbort ends what was running silently.
#include <QApplication>
#include <QString>

#include <functional>

namespace vrl {

// TForm1.ApplicationEvents1Exception; until the main window sets it, a plain message box.
inline std::function<void(const QString &message)> ApplicationExceptionHandler;

// Runs `work` and hands any exception it throws to the handler. False when one was caught.
bool runGuarded(const std::function<void()> &work);

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace vrl

#pragma once
// The application object: every event it delivers runs under the guard of guarded.h, so no
// exception crosses the event loop.
#include "designer/guarded.h"

#include <QApplication>

namespace vrl {

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace vrl

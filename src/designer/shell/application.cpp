/*
 * Runs each event delivery under runGuarded; result stays false unless delivery completes
 * normally.
 */
#include "designer/shell/application.h"

namespace vrl {

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    runGuarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace vrl

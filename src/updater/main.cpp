// vrlUpdate: the update program of Vorlane VRL.
#include "updater/settings.h"
#include "updater/updatewindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    vrl::updater::UpdateWindow window(vrl::updater::UpdaterSettings::forApplication());
    window.create();
    window.show();
    return app.exec();
}

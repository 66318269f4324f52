#pragma once
// Starting a built Windows program (Menu.exe): directly on Windows, through wine where it is
// installed, or through the program that VRL_MENU_LAUNCHER names (tests). Never through a shell.
#include <QString>
#include <QStringList>

namespace vrl {

class MenuLauncher {
public:
    enum class Result { Started, NoLauncher, Failed };

    // The program that starts Windows programs here: VRL_MENU_LAUNCHER when set, else wine
    // from the search path; empty when there is none (and on Windows, where none is needed).
    static QString launcherProgram();

    // Starts `program` with the arguments in `folder`, detached from the designer.
    static Result start(const QString &program, const QStringList &arguments, const QString &folder,
                        qint64 *pid = nullptr);
};

} // namespace vrl

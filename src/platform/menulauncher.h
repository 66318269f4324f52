#pragma once
// Starting a built Windows program (Menu.exe): directly on Windows, through wine where it is
// installed, or through the program that VRL_MENU_LAUNCHER names (tests). Never through a shell.
#include <QString>
#include <QStringList>

#include <functional>

namespace vrl {

class MenuLauncher {
public:
    enum class Result { Started, NoLauncher, Failed };
    // Told why the started program did not run: its runner ended with an exit code other than 0.
    using Failure = std::function<void(const QString &cause)>;

    // The program that starts Windows programs here: VRL_MENU_LAUNCHER when set, else wine
    // from the search path; empty when there is none (and on Windows, where none is needed).
    static QString launcherProgram();

    // Starts `program` with the arguments in `folder`, in a session of its own, and watches
    // its runner (the launcher, or the program itself where none is needed) from the event
    // loop: `failed` hears of an exit code other than 0 (wine or a launcher that cannot start
    // the program gives one, 126 for one it cannot execute). The runner is not ended with the
    // designer. Failed: `cause` tells why it could not be started.
    static Result start(const QString &program, const QStringList &arguments, const QString &folder,
                        QString *cause = nullptr, Failure failed = {});
};

} // namespace vrl

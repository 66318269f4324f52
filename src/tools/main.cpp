/*
 * Runs the vrltool subcommand named by the first argument. It builds the Qt application the
 * command asks for, hands over the remaining arguments as UTF-8 strings and returns the command's
 * code: 2 for a missing or unknown command and 1 for a std::exception that escapes it.
 */
#include "tools/command.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

using namespace vrl::tool;

static QString usageText()
{
    QString text = QStringLiteral("usage: vrltool COMMAND [ARGS]\n");
    for (const Command &c : allCommands())
        text += QStringLiteral("  vrltool %1 %2\n").arg(c.name, c.usage);
    return text;
}

static int usage()
{
    writeErr(usageText());
    return 2;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    // "vrltool help": the commands and their arguments on standard output.
    if (argc == 2 && qstrcmp(argv[1], "help") == 0) {
        writeOut(usageText().toUtf8());
        return 0;
    }
    const Command *command = findCommand(QString::fromUtf8(argv[1]));
    if (!command)
        return usage();

    std::unique_ptr<QCoreApplication> app;
    if (command->app == AppKind::Gui) {
        // Set before QApplication is built, because Qt picks its platform then; a platform already
        // chosen is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    QStringList args;
    // argv[0] and the command name are not passed on.
    for (int i = 2; i < argc; ++i)
        args << QString::fromUtf8(argv[i]);
    int rc = 0;
    try {
        rc = command->run(args);
    } catch (const std::exception &e) {
        writeErr(QStringLiteral("vrltool %1: %2\n").arg(command->name, QString::fromUtf8(e.what())));
        rc = 1;
    }
    std::fflush(stdout);
    return rc;
}

#pragma once
// What the designer subcommands of vrltool share: their arguments (a positional list and
// options with values such as --program-dir), and an offscreen designer session whose message
// boxes are answered by the command and whose errors are collected.
#include <QMap>
#include <QMessageBox>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vrl::tool {

struct ToolArguments {
    QStringList positional;
    QMap<QString, QString> options;   // "--name" -> value
    QSet<QString> flags;              // "--name" without a value
};

// Splits the arguments; nullopt for an option that is not known or lacks its value.
std::optional<ToolArguments> parseToolArguments(const QStringList &args, const QStringList &valueOptions,
                                                const QStringList &flagOptions = {});

// The program folder: --program-dir, else the one the build assembled (absolute, ending "/").
QString programDirOf(const ToolArguments &arguments);

// A copy of the assembled program folder under `scratch` (absolute, ending "/"), with the
// registry file there unless VRL_REGISTRY_FILE names one: a tool run writes nothing into the
// build's folder or the user's registry. Empty when the copy fails.
QString scratchProgramFolder(const QString &scratch);

// Saves the form on the surface into both stores and writes its two files, as "Сохранить" does.
void saveShownForm();

// A refusal of the request: the message goes to standard error and the exit code is 1.
struct Refusal {
    QString message;
};

// Brings the open project's form FORM (any case) onto the surface; a Refusal when there is none.
void showProjectForm(const QString &form);

// Runs `work`; a Refusal or an error of the designer goes to standard error as
// "vrltool COMMAND: message". 1 after such, else 0.
int runRefusable(const QString &command, const std::function<void()> &work);

// Closes the designer's windows and unsets the hooks a command set (message boxes, modal
// windows, the error handler).
void endDesignerCommand();

class DesignerSession {
public:
    // Opens the designer's windows offscreen on the program folder.
    explicit DesignerSession(const QString &programDir);
    ~DesignerSession();
    DesignerSession(const DesignerSession &) = delete;
    DesignerSession &operator=(const DesignerSession &) = delete;

    // Answers the message boxes (default: No, or OK); every text shown is kept in `messages`.
    std::function<QMessageBox::StandardButton(const QString &caption, const QString &text)> answer;
    QStringList messages;
    // Errors that reached the designer's error handler.
    QStringList errors;

    // Opens the project folder (its Project.vlnpr); false with the error in `errors`.
    bool openProject(const QString &folder);
};

} // namespace vrl::tool

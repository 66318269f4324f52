#include "script/runtimecommands.h"

#include "script/engine.h"
#include "script/tvlnscript.h"
#include "script/values.h"

namespace vrl::script {

const std::vector<RuntimeCommand> &runtimeModuleCommands()
{
    // The lines of the action dialogs and of the code editor's list that no statement of the
    // language performs, with their parameters in the dialogs' order.
    static const std::vector<RuntimeCommand> commands = {
        {"ANIMATEWINDOW", "NNV"},          // form, kind, time
        {"COPYFILE", "TTN"},               // from, to, mode
        {"MOVEFILE", "TTN"},               // from, to, mode
        {"DELETEFILE", "TN"},              // file, mode
        {"NEWFILE", "T"},                  // file
        {"NEWFOLDER", "T"},                // folder
        {"NEWLINK", "TT"},                 // target, link
        {"EXTRACTFILE", "TT"},             // resource, file
        {"LOADFROMFILE", "TN"},            // file, object
        {"SAVETOFILE", "TN"},              // file, object
        {"INIREAD", "TTTN"},               // file, section, key, variable
        {"INIWRITE", "TTTTNN"},            // file, section, key, value, type, update
        {"INIERASE", "TT"},                // file, section
        {"READREGKEY", "NTNN"},            // root, key, variable, type
        {"WRITEREGKEY", "NTTN"},           // root, key, value, type
        {"UNSETVAR", "NN"},                // variable, mode
        {"DIALOG", "NNT"},                 // kind, result buffer, parameters
        {"SCRIPT", "NN"},                  // object, event
        {"SETHSPEED", "NV"},               // object, speed
        {"SETVSPEED", "NV"},               // object, speed
        {"INSTALLFONT", "T"},              // file
        {"UNINSTALLFONT", "T"},            // name
        {"SETUPINF", "T"},                 // file
        {"DISABLETASKMNG", "N"},           // on
        {"MCIPLAY", "T"},                  // file
        {"MCIPAUSE", ""},
        {"MCISTOP", ""},
        {"FULLSCREEN", ""},
        {"WINSHUTDOWN", ""},
        {"WINRESTART", ""},
        {"WINLOGOFF", ""},
        {"WINSLEEP", ""},
        {"OPENDIALOG", "TTTTT", true},     // caption, filter, folder, name, extension
        {"SAVEDIALOG", "TTTTT", true},     // caption, filter, folder, name, extension
        {"COLORDIALOG", "NN", true},       // colour, full palette
    };
    return commands;
}

namespace {

QString shownArgument(const QString &written, char kind)
{
    switch (kind) {
    case 'N': return written;
    case 'V': return EvaluateToString(written);
    default: return u'"' + EvaluateToString(written) + u'"';
    }
}

} // namespace

void RegisterShownRuntimeCommands(TVLNScript &script,
                                  std::function<void(const QString &name, const QStringList &arguments)> show)
{
    for (const RuntimeCommand &command : runtimeModuleCommands()) {
        const QString name = QString::fromLatin1(command.name);
        const QByteArray params(command.params);
        const bool dialog = command.dialog;
        HostRoutine routine = [name, params, dialog, show](HostCall &call) {
            // The call's own arguments as written, however many the line gives.
            const CallRecord record = call.engine.currentCall();
            QStringList shown;
            for (int k = 1; k <= record.count(); ++k)
                shown << shownArgument(record.arg(k), k <= params.size() ? params.at(k - 1) : 'T');
            show(name, shown);
            if (dialog)
                call.result = false;
        };
        if (dialog)
            script.RegisterValueFunction(name, std::move(routine), {});
        else
            script.RegisterFunction(name, std::move(routine), {});
    }
}

} // namespace vrl::script

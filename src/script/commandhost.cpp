#include "script/commandhost.h"

#include "script/engine.h"

namespace vrl::script {

namespace {

class NullCommandHost final : public ScriptCommandHost {
public:
    void messageDialog(const QString &, MessageKind) override {}
    void messageBeep(int64_t) override {}
    void repaintActiveForm() override {}
    void closeForms() override {}
    void minimizeApplication() override {}
    void winExec(const QString &, int64_t) override {}
    void shellExecute(const QString &, const QString &, int64_t) override {}
    void showWindow(int64_t, int64_t) override {}
    void hideForm(const QString &, int64_t) override {}
    void showForm(const QString &, int64_t) override {}
    void loadForm(const QString &, int64_t) override {}
    void setTimer(const QString &, int64_t, bool, std::function<bool()>) override {}
};

} // namespace

ErrorChoice ScriptCommandHost::scriptError(ScriptHost &host, const QString &lineText, const QString &message,
                                           int lineIndex)
{
    return host.askScriptError(scriptErrorText(lineText, message, lineIndex));
}

ScriptCommandHost &commandHost(ScriptEngine &engine)
{
    static NullCommandHost none;
    auto *host = dynamic_cast<ScriptCommandHost *>(&engine.host());
    return host ? *host : none;
}

} // namespace vrl::script

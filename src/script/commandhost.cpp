#include "script/commandhost.h"

#include "script/engine.h"
#include "script/values.h"
#include "text/exceptions.h"

namespace vrl::script {

namespace {

// Ignores every command, while keeping the base scriptError, setTimer and createScriptTimer.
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
};

} // namespace

ErrorChoice ScriptCommandHost::scriptError(ScriptHost &host, const QString &lineText, const QString &message,
                                           int lineIndex)
{
    return host.askScriptError(scriptErrorText(lineText, message, lineIndex));
}

// Drops the tick, so a timer object made by the default createScriptTimer exists but never runs.
void ScriptCommandHost::setTimer(const QString &, int64_t, bool, std::function<bool()>) {}

// The stand-in timer: a script object whose FuncName is evaluated on each tick of the host's
// setTimer. The registry holds it; when it goes (a script frees it, or the engine ends), the
// ticks find nothing.
std::shared_ptr<PObj> ScriptCommandHost::createScriptTimer(ScriptEngine &e, const QString &function,
                                                           int64_t interval, bool oneShot)
{
    auto timer = e.objects().add(std::make_shared<PObj>(e));
    timer->keepUntilFreed();
    timer->SetPropVal(QStringLiteral("FuncName"), function);
    timer->SetPropVal(QStringLiteral("Interval"), QString::number(interval));
    timer->SetPropVal(QStringLiteral("IsOut"), BoolToText(oneShot));
    // The tick holds only a weak pointer, so the timer does not keep its own object alive.
    std::weak_ptr<PObj> weak = timer;
    setTimer(function, interval, oneShot, [weak, oneShot] {
        const auto self = weak.lock();
        // Returning false tells the host's timer to stop.
        if (!self || self->isFreed())
            return false;
        ScriptEngine &engine = self->engine();
        // Makes this engine current for EvaluateToString, which takes no engine argument.
        CurrentEngineScope current(engine);
        // FuncName is read on each tick, so a script that changes it changes what later ticks run.
        const QString text = self->GetPropVal(QStringLiteral("FuncName"));
        try {
            engine.currentScope()->SetVar(QStringLiteral("$SELF"), referenceText(ScriptObjectMark, self.get()));
            EvaluateToString(text);
        } catch (const EAbort &) {
        } catch (const Exception &error) {
            // An abort is swallowed silently by the catch above. Other errors show the error box
            // only when showError is set.
            if (engine.showError)
                commandHost(engine).scriptError(engine.host(), text, error.message(), engine.currentLine);
        }
        // A one-shot timer removes its object from the registry after its single run.
        if (oneShot)
            engine.objects().remove(self.get());
        return !oneShot;
    });
    return timer;
}

ScriptCommandHost &commandHost(ScriptEngine &engine)
{
    static NullCommandHost none;
    // This cross-cast succeeds only when the host object's class derives from both ScriptHost and
    // ScriptCommandHost.
    auto *host = dynamic_cast<ScriptCommandHost *>(&engine.host());
    return host ? *host : none;
}

} // namespace vrl::script

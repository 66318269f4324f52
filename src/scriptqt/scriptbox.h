#pragma once
// TScriptBox: the event scripts bound to one control. It holds, for each of the fourteen events
// in the order below, the script as bound and, after its first run, its compiled lines, with a
// mark that says which of the two the list holds. One box per bound control, kept beside the
// control (never in its script-visible Tag) and gone with it.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vrl::script {

enum class ControlEvent {
    OnClick,
    OnDbClick,
    OnChange,
    OnMouseDown,
    OnMouseMove,
    OnMouseUp,
    OnKeyUp,
    OnKeyDown,
    OnKeyPress,
    OnClose,
    OnActive,
    OnDestroy,
    OnShow,
    OnSHide,   // the hide event's script name is ONSHIDE
};
inline constexpr int ControlEventCount = 14;

// The event's script name ("ONCLICK").
QString controlEventName(ControlEvent event);
// The event of a script name (exact, upper case); nullopt for any other text (ONHIDE too).
std::optional<ControlEvent> controlEventByName(const QString &name);
// Mouse, key and destroy events end in a silent abort: the Qt event that fired the script goes
// no further.
bool endsInSilentAbort(ControlEvent event);

struct EventList {
    QStringList lines;       // the source as bound, or its compiled lines once compiled
    bool compiled = false;   // set when compiled, cleared when bound anew
};

struct TScriptBox {
    std::array<EventList, ControlEventCount> lists;
    EventList &list(ControlEvent event) { return lists[size_t(event)]; }
};

} // namespace vrl::script

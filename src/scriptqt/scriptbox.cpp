/*
 * Keeps the name and the silent-abort flag of each control event in one table indexed by the
 * event's number, so its rows must stay in ControlEvent's order and fill all ControlEventCount
 * places.
 */
#include "scriptqt/scriptbox.h"

namespace vrl::script {

namespace {

struct EventRow {
    const char *name;
    bool silentAbort;
};

// In the order of ControlEvent.
constexpr std::array<EventRow, ControlEventCount> kEvents{{
    {"ONCLICK", false},
    {"ONDBCLICK", false},
    {"ONCHANGE", false},
    {"ONMOUSEDOWN", true},
    {"ONMOUSEMOVE", true},
    {"ONMOUSEUP", true},
    {"ONKEYUP", true},
    {"ONKEYDOWN", true},
    {"ONKEYPRESS", true},
    {"ONCLOSE", false},
    {"ONACTIVE", false},
    {"ONDESTROY", true},
    {"ONSHOW", false},
    {"ONSHIDE", false},
}};

} // namespace

QString controlEventName(ControlEvent event)
{
    return QString::fromLatin1(kEvents[size_t(event)].name);
}

std::optional<ControlEvent> controlEventByName(const QString &name)
{
    // A row's index converts straight back to the event; a name matching no row gives nullopt.
    for (size_t i = 0; i < kEvents.size(); ++i)
        if (name == QLatin1String(kEvents[i].name))
            return ControlEvent(i);
    return std::nullopt;
}

bool endsInSilentAbort(ControlEvent event)
{
    return kEvents[size_t(event)].silentAbort;
}

} // namespace vrl::script

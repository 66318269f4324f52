#pragma once
// Where a project's forms run without the runtime module (vrltool runform), a design object's
// event lists stand in for the events the runtime module binds: this table says which list
// goes to which script event. CodeCreate runs once after loading; the other lists (CodeStay,
// CodeMEnter, CodeMLeave) are not bound. A timer object's CodeList also runs on its ticks.
#include "scriptqt/controls.h"

#include <QStringList>

#include <array>
#include <functional>

namespace vrl::script {

class QtScriptHost;

struct DesignEventBinding {
    const char *list;    // the design object's published list ("CodeList")
    const char *event;   // the script event it is bound to ("ONCLICK")
};

inline constexpr std::array<DesignEventBinding, 10> kDesignEventBindings{{
    {"CodeList", "ONCLICK"},
    {"CodeDbClick", "ONDBCLICK"},
    {"CodeChange", "ONCHANGE"},
    {"CodeMDown", "ONMOUSEDOWN"},
    {"CodeMMove", "ONMOUSEMOVE"},
    {"CodeMUp", "ONMOUSEUP"},
    {"CodeKeyDown", "ONKEYDOWN"},
    {"CodeKeyUp", "ONKEYUP"},
    {"CodeKey", "ONKEYPRESS"},
    {"CodeDestroy", "ONDESTROY"},
}};

// How an event list is compiled as the build compiles it (with its constants and environment
// folders); without one, the compiler alone.
using EventListCompiler = std::function<void(QStringList &lines)>;

// Binds each non-empty list of the table that the object has to its event, compiled.
void bindDesignEvents(VLNControls &controls, QObject *object, const EventListCompiler &compile);
// Runs the object's CodeCreate once, compiled, as the object's event script.
void runCreateScript(VLNControls &controls, QObject *object, const EventListCompiler &compile);
// A timer object ticks as the built program's timer: while TimerEnabled holds and Interval is a
// positive number of milliseconds, its CodeList runs, compiled, as its event script once per
// interval, on the host's timers (its manual clock when it has one). A change of either value
// counts the interval anew from then on; the ticks end with the object. Other objects: nothing.
void startTimerObject(QtScriptHost &host, QObject *object, const EventListCompiler &compile);

} // namespace vrl::script

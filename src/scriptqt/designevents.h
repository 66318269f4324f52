#pragma once
// Where a project's forms run without the runtime module (vrltool runform), a design object's
// event lists stand in for the events the runtime module binds: this table says which list
// goes to which script event. CodeCreate runs once after loading; the other lists (CodeStay,
// CodeMEnter, CodeMLeave) are not bound.
#include "scriptqt/controls.h"

#include <QStringList>

#include <array>
#include <functional>

namespace vrl::script {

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

} // namespace vrl::script

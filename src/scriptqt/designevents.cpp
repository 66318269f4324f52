#include "scriptqt/designevents.h"

#include "objects/designobject.h"
#include "script/preprocessor.h"
#include "text/strings.h"

namespace vrl::script {

namespace {

// The object's list compiled; empty when the object has no such list or it holds no statement.
QStringList compiledList(QObject *object, const char *property, const EventListCompiler &compile)
{
    const QStringList *own = scriptListByName(object, property);
    if (!own)
        return {};
    QStringList lines = *own;
    if (compile)
        compile(lines);
    else
        PreprocessScript(lines);
    return lines;
}

} // namespace

void bindDesignEvents(VLNControls &controls, QObject *object, const EventListCompiler &compile)
{
    for (const DesignEventBinding &b : kDesignEventBindings) {
        const QStringList lines = compiledList(object, b.list, compile);
        if (!lines.isEmpty())
            controls.BindEventScript(object, joinLines(lines), QString::fromLatin1(b.event), true);
    }
}

void runCreateScript(VLNControls &controls, QObject *object, const EventListCompiler &compile)
{
    EventList create{compiledList(object, "CodeCreate", compile), true};
    if (!create.lines.isEmpty())
        controls.runFromEvent(object, create);
}

} // namespace vrl::script

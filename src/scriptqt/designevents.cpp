#include "scriptqt/designevents.h"

#include "objects/designobject.h"
#include "text/strings.h"

namespace vrl::script {

namespace {

// The object's list after the pre-pass; empty when the object has no such list.
QStringList preparedList(QObject *object, const char *property, const EventListPrepass &prepass)
{
    const QStringList *own = scriptListByName(object, property);
    if (!own)
        return {};
    QStringList lines = *own;
    if (prepass)
        prepass(lines);
    return lines;
}

} // namespace

void bindDesignEvents(VLNControls &controls, QObject *object, const EventListPrepass &prepass)
{
    for (const DesignEventBinding &b : kDesignEventBindings) {
        const QStringList lines = preparedList(object, b.list, prepass);
        if (!lines.isEmpty())
            controls.BindEventScript(object, joinLines(lines), QString::fromLatin1(b.event));
    }
}

void runCreateScript(VLNControls &controls, QObject *object, const EventListPrepass &prepass)
{
    EventList create{preparedList(object, "CodeCreate", prepass), false};
    if (!create.lines.isEmpty())
        controls.runFromEvent(object, create);
}

} // namespace vrl::script

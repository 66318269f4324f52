/*
 * Keeps one process-wide list of the live action dialogs in the order they joined. find walks it
 * from the newest end, so of two dialogs sharing a name the later one wins, and add skips a dialog
 * already listed.
 */
#include "scripteditors/actiondialogs.h"

#include "scripteditors/actionform.h"
#include "text/casefold.h"

namespace vrl {

namespace {

QList<TTActionForm *> &registry()
{
    static QList<TTActionForm *> dialogs;
    return dialogs;
}

} // namespace

TTActionForm *ActionDialogs::find(const QString &formName)
{
    const QList<TTActionForm *> &dialogs = registry();
    for (auto it = dialogs.crbegin(); it != dialogs.crend(); ++it)
        if (sameText((*it)->objectName(), formName))
            return *it;
    return nullptr;
}

QList<TTActionForm *> ActionDialogs::all()
{
    return registry();
}

void ActionDialogs::add(TTActionForm *dialog)
{
    // A dialog listed once keeps all() free of repeats.
    if (!registry().contains(dialog))
        registry().append(dialog);
}

void ActionDialogs::remove(TTActionForm *dialog)
{
    registry().removeAll(dialog);
}

} // namespace vrl

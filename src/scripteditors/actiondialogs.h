#pragma once
// ActionDialogs: every action dialog of this run (the fixed ones and those built from action
// definitions), found by form name without regard to case. Dialogs join when they are made
// and leave when they are destroyed; the event editor looks its dialogs up here.
#include <QList>
#include <QString>

namespace vrl {

class TTActionForm;

class ActionDialogs {
public:
    // The dialog of that form name ("f_copyfile" finds f_CopyFile); the newest one when two
    // share a name; nullptr when none.
    static TTActionForm *find(const QString &formName);
    // All live dialogs, oldest first.
    static QList<TTActionForm *> all();

    // Called by the dialog base itself.
    static void add(TTActionForm *dialog);
    static void remove(TTActionForm *dialog);
};

} // namespace vrl

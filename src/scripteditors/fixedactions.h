#pragma once
// The 38 fixed action dialogs of the event editor (f_AnimateWindow ... f_XYWH), made from one
// table: each row gives the caption, the labelled input controls named by the rules of the
// dialog base, and the line that OK builds from the slots. Start-up makes one of each.
#include <QString>
#include <QStringList>

class QWidget;

namespace vrl {

class TTActionForm;

// The form names of the fixed dialogs, in table order.
QStringList FixedActionFormNames();

// Makes the fixed dialog of that form name (ignoring case); nullptr for any other name. The
// dialog registers itself in ActionDialogs.
TTActionForm *CreateFixedActionForm(const QString &formName, QWidget *parent = nullptr);

} // namespace vrl

#pragma once
// Td_Anchors ("Выравнивание"): the sides an object is anchored to. Execute shows the anchors of
// one object; after OK, AnchorsText names the ticked sides for the caller to apply to every
// selected object as "[" + AnchorsText + "]".
#include "text/exceptions.h"

#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

namespace vrl {

// The class library's error for a property an object does not publish.
VRL_DECLARE_EXCEPTION(EPropertyError, Exception)

// The published set property Anchors of an object as text without brackets
// ("akLeft,akTop"); EPropertyError when the object does not publish it.
QString ReadAnchorsText(const QObject *instance);

class Td_Anchors : public QDialog {
    Q_OBJECT
public:
    explicit Td_Anchors(QWidget *parent = nullptr);

    // After OK: "akLeft", "akRight", "akTop", "akBottom" of the ticked boxes, in that order,
    // separated by commas; "" when none is ticked. Kept until the next OK.
    QString AnchorsText;

    // Ticks the boxes the instance's anchors name, shows the dialog modally; true on OK.
    // EPropertyError, before anything is shown, for an instance without Anchors.
    bool Execute(QObject *instance);

    QCheckBox *ak_Left, *ak_Right, *ak_Top, *ak_Bottom;
    QPushButton *Button1, *Button2;
};

inline QPointer<Td_Anchors> d_Anchors;

} // namespace vrl

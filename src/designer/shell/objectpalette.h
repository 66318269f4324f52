#pragma once
// The object palette Panel6 of the main window: the pointer button c_Cursor and one button per
// class of design object, in one radio group in which a class button may also be up again. The
// class whose button is down is what a click on the surface makes.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QToolButton;
class QWidget;

namespace vrl {

class ObjectPalette : public QObject {
    Q_OBJECT
public:
    // Fills `panel` with its buttons.
    explicit ObjectPalette(QWidget *panel);

    QToolButton *c_Cursor = nullptr;
    // The button of a class ("c_Cursor" for the pointer); nullptr for other names.
    QToolButton *Button(const QString &className) const;
    // The classes in palette order.
    static QStringList ClassNames();
    // The class whose button is down; "" while the pointer is (or no button is) down.
    QString CheckedClass() const;
    // The pointer down and every class button up.
    void ResetToPointer();

private:
    void clicked(QToolButton *button);

    QList<QToolButton *> m_classButtons;
};

} // namespace vrl

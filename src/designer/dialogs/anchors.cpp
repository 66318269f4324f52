/*
 * Shows and edits the four anchor sides of one object. ReadAnchorsText turns the object's
 * published Anchors set into comma-separated side names. Execute ticks one box per name it finds
 * and runs the dialog modally. OK writes the ticked sides back into AnchorsText through the same
 * kSides table, so reading and writing use one order and one set of names.
 */
#include "designer/dialogs/anchors.h"

#include "common/modalhook.h"
#include "designer/named.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMetaProperty>
#include <QVBoxLayout>

namespace vrl {

namespace {

// The boxes in the order of AnchorsText, with the side each one names.
constexpr std::pair<QCheckBox *Td_Anchors::*, const char *> kSides[] = {
    {&Td_Anchors::ak_Left, "akLeft"},
    {&Td_Anchors::ak_Right, "akRight"},
    {&Td_Anchors::ak_Top, "akTop"},
    {&Td_Anchors::ak_Bottom, "akBottom"},
};

} // namespace

QString ReadAnchorsText(const QObject *instance)
{
    // A null instance has no meta-object, so it falls through to the same error as an object
    // without Anchors.
    const QMetaObject *meta = instance ? instance->metaObject() : nullptr;
    const int index = meta ? meta->indexOfProperty("Anchors") : -1;
    if (index < 0)
        throw EPropertyError(QStringLiteral("Property Anchors does not exist"));
    const QMetaProperty property = meta->property(index);
    const QVariant value = property.read(instance);
    // A flag property yields keys joined by "|" ("akLeft|akTop"), rewritten here as
    // "akLeft,akTop". Any other type relies on its string form.
    QString text = property.isFlagType()
                       ? QString::fromLatin1(property.enumerator().valueToKeys(value.toInt())).replace(u'|', u',')
                       : value.toString();
    // A bracketed set text such as "[akLeft,akTop]" loses its brackets; text without both brackets
    // is kept as it is.
    if (text.startsWith(u'[') && text.endsWith(u']'))
        text = text.mid(1, text.size() - 2);
    return text;
}

Td_Anchors::Td_Anchors(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_Anchors"));
    setWindowTitle(QStringLiteral("Выравнивание"));
    auto *group = named<QGroupBox>("GroupBox1", QStringLiteral("Выравнивание:"), this);
    ak_Left = named<QCheckBox>("ak_Left", QStringLiteral("К левой стороне"), group);
    ak_Right = named<QCheckBox>("ak_Right", QStringLiteral("К правой стороне"), group);
    ak_Top = named<QCheckBox>("ak_Top", QStringLiteral("К верхней стороне"), group);
    ak_Bottom = named<QCheckBox>("ak_Bottom", QStringLiteral("К нижней стороне"), group);
    auto *boxes = new QVBoxLayout(group);
    for (QCheckBox *box : {ak_Left, ak_Right, ak_Top, ak_Bottom})
        boxes->addWidget(box);
    Button1 = named<QPushButton>("Button1", QStringLiteral("OK"), this);
    Button2 = named<QPushButton>("Button2", QStringLiteral("Отмена"), this);
    Button1->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] {
        QStringList sides;
        // Walks kSides, not the layout, so the names always come out as left, right, top, bottom.
        for (const auto &[box, name] : kSides)
            if ((this->*box)->isChecked())
                sides << QLatin1String(name);
        AnchorsText = sides.join(u',');
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

bool Td_Anchors::Execute(QObject *instance)
{
    const QString anchors = ReadAnchorsText(instance);
    for (const auto &[box, name] : kSides)
        (this->*box)->setChecked(anchors.contains(QLatin1String(name)));
    return execModal(*this) == QDialog::Accepted;
}

} // namespace vrl

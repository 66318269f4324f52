#include "designer/surface/objclipboard.h"

#include "designer/published.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "objects/objectstream.h"
#include "objects/vlnmemo.h"

#include <algorithm>

namespace vrl {

namespace {

const QString kMemoClass = QStringLiteral("TVLNMemo");

QString textOf(QWidget *object, bool memo)
{
    if (hasPublishedProperty(object, "Caption"))
        return object->property("Caption").toString();
    if (!memo && hasPublishedProperty(object, "Text"))
        return object->property("Text").toString();
    return {};
}

// A paste that would leave the form (copied from a larger one, or pasted on until it reaches
// the edge) is brought inside it as a whole, its objects keeping their places to one another:
// like cascaded windows it starts again from the form's top-left corner, `step` further in for
// each paste, so that pastes one after another do not cover each other. A group larger than
// the form shows its top-left corner.
void bringInside(const QRect &formArea, const QList<QWidget *> &objects, qint64 step)
{
    if (objects.isEmpty())
        return;
    QRect group;
    for (const QWidget *object : objects)
        group |= object->geometry();
    if (group.isNull() || formArea.contains(group))
        return;
    const auto cascade = [step](int formExtent, int groupExtent) -> qint64 {
        const qint64 room = qint64(formExtent) - groupExtent;
        return room <= 0 ? 0 : std::max<qint64>(step, 0) % (room + 1);
    };
    const qint64 dx = formArea.left() + cascade(formArea.width(), group.width()) - group.left();
    const qint64 dy = formArea.top() + cascade(formArea.height(), group.height()) - group.top();
    for (QWidget *object : objects)
        object->move(clampCoordinate(object->x() + dx), clampCoordinate(object->y() + dy));
}

} // namespace

TObjCopyer &ObjectClipboard()
{
    static TObjCopyer clipboard;
    return clipboard;
}

void TObjCopyer::Copy(const TForm2 *form, const QStringList &names)
{
    PasteCount = 0;
    m_entries.clear();
    if (!form)
        return;
    for (const QString &name : names) {
        QObject *component = form->FindComponent(name);
        if (!component || !component->isWidgetType())
            continue;
        auto *object = static_cast<QWidget *>(component);
        // Only design objects can be made again by their class name.
        if (!asDesignObject(object))
            continue;
        Entry entry;
        entry.className = designObjectClassName(object);
        // The stream never holds the object's name, so the object keeps it whatever happens.
        entry.stream = writeObjectStream(object);
        const bool memo = entry.className == kMemoClass;
        entry.text = textOf(object, memo);
        if (memo)
            entry.richText = static_cast<TVLNMemo *>(object)->richText();
        entry.values = publishedTexts(object);
        m_entries.push_back(std::move(entry));
    }
}

void TObjCopyer::Paste(QWidget *form, int offset, QList<QPointer<QWidget>> *created)
{
    if (created)
        created->clear();
    if (!form)
        return;
    // Each paste lies one offset further; the sum is taken whole and kept within the surface.
    const qint64 shift = qint64(PasteCount + 1) * offset;
    QList<QWidget *> pasted;
    for (const Entry &entry : m_entries) {
        QWidget *object = createDesignObject(entry.className, form);
        if (!object)
            continue;
        const bool memo = entry.className == kMemoClass;
        if (!memo) {
            if (hasPublishedProperty(object, "Caption"))
                object->setProperty("Caption", entry.text);
            else if (hasPublishedProperty(object, "Text"))
                object->setProperty("Text", entry.text);
        }
        // Every property the stream holds overrides the text set above.
        readObjectStream(object, entry.stream);
        if (memo)
            static_cast<TVLNMemo *>(object)->loadContent(entry.richText);
        object->move(clampCoordinate(object->x() + shift), clampCoordinate(object->y() + shift));
        pasted.append(object);
    }
    bringInside(form->rect(), pasted, shift);
    for (QWidget *object : std::as_const(pasted)) {
        object->show();
        if (created)
            created->append(object);
    }
    ++PasteCount;
}

QStringList TObjCopyer::ClassNames() const
{
    QStringList names;
    for (const Entry &e : m_entries)
        names << e.className;
    return names;
}

QStringList TObjCopyer::Values() const
{
    QStringList values;
    for (const Entry &e : m_entries)
        values << e.values;
    return values;
}

void TObjCopyer::Clear()
{
    PasteCount = 0;
    m_entries.clear();
}

} // namespace vrl

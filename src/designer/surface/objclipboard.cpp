#include "designer/surface/objclipboard.h"

#include "designer/published.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "objects/objectstream.h"
#include "objects/vlnmemo.h"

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

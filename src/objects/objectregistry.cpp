/*
 * Creates design objects from a class name through a fixed table that pairs each class name with a
 * factory making that class under a given parent. The creating, checking and listing calls all
 * read this one table: lookups compare names without regard to case, and the listing returns them
 * in table order. Reparenting keeps an object's position and restores the visibility its Visible
 * property asks for.
 */
#include "objects/objectregistry.h"

#include <functional>

#include "objects/vlnbrowser.h"
#include "objects/vlnbutton.h"
#include "objects/vlncombo.h"
#include "objects/vlnedit.h"
#include "objects/vlnimage.h"
#include "objects/vlnlabel.h"
#include "objects/vlnlist.h"
#include "objects/vlnmemo.h"
#include "objects/vlnprogress.h"
#include "objects/vlnshape.h"
#include "objects/vlnskinbtn.h"
#include "objects/vlntimer.h"
#include "objects/vlnvideo.h"
#include "text/casefold.h"

namespace vrl {

namespace {

// One registry row: the class library's name and a factory that returns the new widget under the
// given parent.
struct Entry {
    const char *name;
    std::function<QWidget *(QWidget *)> create;
};

template <typename T>
Entry entry(const char *name)
{
    return {name, [](QWidget *parent) -> QWidget * { return new T(parent); }};
}

const QList<Entry> &registry()
{
    // Built once on first use; a lookup takes the first row whose name matches, so each name
    // appears once.
    static const QList<Entry> entries = {
        entry<TVLNEdit>("TVLNEdit"),       entry<TVLNList>("TVLNList"),
        entry<TVLNPanel>("TVLNPanel"),     entry<TVLNCombo>("TVLNCombo"),
        entry<TVLNMemo>("TVLNMemo"),       entry<TVLNBrowser>("TVLNBrowser"),
        entry<TVLNButton>("TVLNButton"),   entry<TVLNBtn>("TVLNBtn"),
        entry<TVLNLabel>("TVLNLabel"),     entry<TVLNProgress>("TVLNProgress"),
        entry<TVLNImage>("TVLNImage"),     entry<TVLNShape>("TVLNShape"),
        entry<TVLNSkinBtn>("TVLNSkinBtn"), entry<TVLNVideo>("TVLNVideo"),
        entry<TVLNTimer>("TVLNTimer"),
    };
    return entries;
}

const Entry *find(const QString &className)
{
    // A linear, case-insensitive search: "tvlnedit" finds the TVLNEdit row; an unknown name gives
    // nullptr.
    for (const Entry &e : registry())
        if (sameText(QLatin1String(e.name), className))
            return &e;
    return nullptr;
}

} // namespace

QWidget *createDesignObject(const QString &className, QWidget *parent)
{
    const Entry *e = find(className);
    QWidget *object = e ? e->create(parent) : nullptr;
    // Only a widget with a parent is shown; a top-level object stays hidden until the caller shows
    // it.
    if (object && parent)
        object->show();
    return object;
}

void setDesignObjectParent(QWidget *object, QWidget *parent)
{
    // The position is saved before setParent and set again after it, so the object keeps its place
    // in the new parent.
    const QPoint at = object->pos();
    object->setParent(parent);
    object->move(at);
    if (parent)
        object->setVisible(object->property("Visible").toBool());
}

QStringList designObjectClassNames()
{
    QStringList names;
    for (const Entry &e : registry())
        names << QLatin1String(e.name);
    return names;
}

QString designObjectClassName(const QObject *object)
{
    // Keeps the text after the last colon of the meta-object's name, so "vrl::TVLNEdit" gives
    // "TVLNEdit"; a null object gives an empty string.
    return object ? QString::fromLatin1(object->metaObject()->className()).section(u':', -1) : QString();
}

bool isDesignObjectClass(const QString &className)
{
    return find(className) != nullptr;
}

} // namespace vrl

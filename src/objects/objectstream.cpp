/*
 * Writes and reads the clipboard form of a design object as one QDataStream: a header, the class
 * name, the font colour, each stored property declared over the Qt base as a name and value pair,
 * then the object's own extra state. Reading first parses the whole stream into a Parsed record
 * and sets nothing unless that succeeds and the class matches. Creating an object from a stream
 * looks up the class name, builds the object through the registry and fills it with the same
 * reader.
 */
#include "objects/objectstream.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaProperty>

#include "objects/designobject.h"
#include "objects/objectregistry.h"

namespace vrl {

namespace {

// Every stream starts with this magic and the version; parse refuses any other pair.
constexpr quint32 StreamMagic = 0x564F424A;   // "VOBJ"
constexpr quint16 StreamVersion = 1;

// Everything a stream holds, kept apart from any object until it is known to be whole.
struct Parsed {
    QString className;
    QList<QPair<QByteArray, QVariant>> properties;
    TColor fontColor = clWindowText;
    QByteArray extra;
};

// The read order must match writeObjectStream exactly: magic, version, class name, font colour,
// count, the pairs, then the extra bytes.
bool parse(const QByteArray &data, Parsed &out)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != StreamMagic || version != StreamVersion)
        return false;
    quint32 count = 0;
    qint32 fontColor = 0;
    in >> out.className >> fontColor >> count;
    // A count above 10000 is taken as no object stream, so a damaged count cannot make the loop
    // run for billions of entries.
    if (in.status() != QDataStream::Ok || count > 10000)
        return false;
    out.fontColor = fontColor;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray name;
        QVariant value;
        in >> name >> value;
        // Stops at the first unreadable pair, so a cut-off stream gives false, not a partial
        // object.
        if (in.status() != QDataStream::Ok)
            return false;
        out.properties.append({name, value});
    }
    in >> out.extra;
    return in.status() == QDataStream::Ok;
}

} // namespace

QByteArray writeObjectStream(QWidget *object)
{
    // A widget that is not a design object yields an empty array, which parse then refuses.
    DesignObject *d = asDesignObject(object);
    QByteArray data;
    if (!d)
        return data;
    const QMetaObject *mo = object->metaObject();
    QList<QMetaProperty> stored;
    // The design classes' own properties: those that the class declares over its Qt base.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (p.isWritable() && p.isStored())
            stored << p;
    }
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << StreamMagic << StreamVersion << designObjectClassName(object)
        << qint32(d->fontColor()) << quint32(stored.size());
    for (const QMetaProperty &p : stored) {
        QVariant v = p.read(object);
        // Enum values are stored as plain ints, which setProperty turns back into the enum on
        // reading.
        if (p.isEnumType())
            v = QVariant(v.toInt());
        out << QByteArray(p.name()) << v;
    }
    // The extra state is written into its own byte array, so parse can take it as one field
    // without knowing what it holds.
    QByteArray extra;
    {
        QDataStream ex(&extra, QIODevice::WriteOnly);
        ex.setVersion(QDataStream::Qt_6_4);
        d->writeExtraState(ex);
    }
    out << extra;
    return data;
}

QString objectStreamClassName(const QByteArray &stream)
{
    Parsed parsed;
    return parse(stream, parsed) ? parsed.className : QString();
}

bool readObjectStream(QWidget *object, const QByteArray &stream)
{
    DesignObject *d = asDesignObject(object);
    Parsed parsed;
    if (!d || !parse(stream, parsed))
        return false;
    // The class name must match exactly, with case, unlike the registry's lookup.
    if (parsed.className != designObjectClassName(object))
        return false;
    d->setFontColor(parsed.fontColor);
    // The bounds last: a setter read after them (an edit's font, with its auto size) would
    // otherwise size the copy anew.
    const auto isBounds = [](const QByteArray &name) {
        return name == "Left" || name == "Top" || name == "Width" || name == "Height";
    };
    // Two passes: the first sets every property but Left, Top, Width and Height, the second sets
    // only those four.
    for (const bool bounds : {false, true})
        for (const auto &[name, value] : parsed.properties)
            if (isBounds(name) == bounds)
                object->setProperty(name.constData(), value);
    QDataStream ex(parsed.extra);
    ex.setVersion(QDataStream::Qt_6_4);
    d->readExtraState(ex);
    return true;
}

QWidget *createFromObjectStream(const QByteArray &stream, QWidget *parent)
{
    const QString className = objectStreamClassName(stream);
    QWidget *object = className.isEmpty() ? nullptr : createDesignObject(className, parent);
    // An object whose read fails is deleted, so the caller gets either a filled object or nullptr.
    if (object && !readObjectStream(object, stream)) {
        delete object;
        return nullptr;
    }
    return object;
}

} // namespace vrl

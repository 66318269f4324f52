// Components in a script stream: a component's class, name and writable properties, written
// as one record that ReadComponent reads back into the same or a new component, optionally
// behind a resource header (0xFF, the type RT_RCDATA, the upper-case name, flags, data size).
#include "script/classargs.h"
#include "script/scriptclasses.h"

#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QMetaProperty>

#include <cstring>

namespace vrl::script {

namespace {

// The signature is written before every record and checked on reading; a mismatch is reported as
// an invalid format.
const QByteArray ComponentSignature("VRC1");

void writeInt32(TStreamObject &s, int32_t value)
{
    QByteArray raw(4, Qt::Uninitialized);
    // The value's bytes are copied in the machine's own byte order, and readInt32 reads them back
    // the same way.
    std::memcpy(raw.data(), &value, 4);
    s.write(raw);
}

int32_t readInt32(TStreamObject &s)
{
    const QByteArray raw = s.read(4);
    if (raw.size() != 4)
        throw EReadError(QStringLiteral("Stream read error"));
    int32_t value = 0;
    std::memcpy(&value, raw.constData(), 4);
    return value;
}

QString className(const QObject *o)
{
    // A "ClassName" property overrides the meta-object's class name. The recorded name is what
    // createComponent receives when the record is read into nil.
    const QVariant cls = o->property("ClassName");
    return cls.isValid() ? cls.toString() : QString::fromLatin1(o->metaObject()->className());
}

void writeComponent(TStreamObject &s, QObject *component)
{
    if (!component)
        throw Exception(QStringLiteral("Component is not assigned"));
    QStringList lines{className(component), component->objectName()};
    const QMetaObject *meta = component->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (!p.isReadable() || !p.isWritable() || !p.isStored() || qstrcmp(p.name(), "objectName") == 0)
            continue;
        const QVariant value = p.read(component);
        if (!value.canConvert<QString>())
            continue;
        QString text = value.toString();
        // Backslash is escaped first so the backslashes added for \r and \n are not doubled. Each
        // value therefore stays on one line: "a\nb" becomes "a\\nb".
        text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        lines.append(QString::fromLatin1(p.name()) + u'=' + text);
    }
    // The record consists of the signature, the 4-byte body length, then the cp1251 body.
    const QByteArray body = toCp1251(joinLines(lines));
    s.write(ComponentSignature);
    writeInt32(s, int32_t(body.size()));
    s.write(body);
}

QString unescape(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Reverses the escaping: \r and \n become line breaks, and any other escaped character
        // stands for itself. A lone trailing backslash is kept.
        if (text.at(i) == u'\\' && i + 1 < text.size()) {
            const QChar n = text.at(++i);
            out += n == u'r' ? QChar(u'\r') : n == u'n' ? QChar(u'\n') : n;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

// Reads a component record into the component, or a new one of the recorded class when nil.
QString readComponent(HostCall &c, QObject *component)
{
    auto &s = dynamic_cast<TStreamObject &>(*c.self);
    if (s.read(4) != ComponentSignature)
        throw EReadError(QStringLiteral("Invalid stream format"));
    const int32_t size = readInt32(s);
    const QByteArray body = s.read(size);
    // A negative length or a body shorter than the length is a read error.
    if (size < 0 || body.size() != size)
        throw EReadError(QStringLiteral("Stream read error"));
    const QStringList lines = splitLines(fromCp1251(body));
    if (lines.isEmpty())
        throw EReadError(QStringLiteral("Invalid stream format"));
    if (!component) {
        component = c.engine.host().createComponent(lines.at(0), nullptr);
        if (!component)
            throw Exception(QStringLiteral("Class ") + lines.at(0) + QStringLiteral(" not found"));
    }
    // An empty name line leaves the component's current name.
    if (lines.size() > 1 && !lines.at(1).isEmpty())
        component->setObjectName(lines.at(1));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const qsizetype eq = lines.at(i).indexOf(u'=');
        // Lines without '=' or with an empty name are skipped.
        if (eq <= 0)
            continue;
        const QByteArray name = lines.at(i).left(eq).toLatin1();
        const int index = component->metaObject()->indexOfProperty(name.constData());
        // Unknown property names are ignored; the text is handed to the property system to
        // convert.
        if (index >= 0)
            component->metaObject()->property(index).write(component, unescape(lines.at(i).mid(eq + 1)));
    }
    // The result is the control's reference text, and the control gets a registry number on first
    // use.
    return referenceText(ControlMark, c.engine.objects().control(component).get());
}

// The header's data-size field is the last 4 bytes; gives the position after the header.
qint64 writeResourceHeader(TStreamObject &s, const QString &name)
{
    s.write(QByteArray("\xFF\x0A\x00", 3));
    s.write(toCp1251(upperCase(name)) + '\0');
    s.write(QByteArray("\x30\x10", 2));
    // The size field is written as 0 here and filled in by fixupResourceHeader once the data is
    // written.
    writeInt32(s, 0);
    return s.position;
}

void fixupResourceHeader(TStreamObject &s, qint64 fixup)
{
    // The fixup position must leave room for the 4-byte size field before it and lie inside the
    // data.
    if (fixup < 4 || fixup > s.data.size())
        throw EReadError(QStringLiteral("Stream read error"));
    // With position 120 and fixup 40, size 80 goes into bytes 36..39, and the position returns to
    // 120.
    const qint64 imageSize = s.position - fixup;
    s.position = fixup - 4;
    writeInt32(s, int32_t(imageSize));
    s.position = fixup + imageSize;
}

void readResourceHeader(TStreamObject &s)
{
    const QByteArray head = s.read(3);
    if (head != QByteArray("\xFF\x0A\x00", 3))
        throw EReadError(QStringLiteral("Invalid stream format"));
    // The name is skipped up to its zero byte without being compared.
    for (;;) {
        const QByteArray b = s.read(1);
        if (b.isEmpty())
            throw EReadError(QStringLiteral("Invalid stream format"));
        if (b.at(0) == '\0')
            break;
    }
    if (s.read(2).size() != 2)
        throw EReadError(QStringLiteral("Invalid stream format"));
    // The size is read only to move past it.
    readInt32(s);
}

TStreamObject &self(HostCall &c)
{
    // The pointer cast turns a call on the wrong object kind into a script exception.
    auto *s = dynamic_cast<TStreamObject *>(c.self);
    if (!s)
        throw Exception(QStringLiteral("The method belongs to another kind of object"));
    return *s;
}

} // namespace

void addComponentMethods(TStreamObject &s)
{
    // The Var variants differ from the plain ones only in their parameter kinds.
    s.SetMethod(QStringLiteral("ReadComponent"), [](HostCall &c) { c.result = readComponent(c, componentArg(c, 0)); }, {1003});
    s.SetMethod(QStringLiteral("ReadComponentRes"), [](HostCall &c) {
        readResourceHeader(self(c));
        c.result = readComponent(c, componentArg(c, 0));
    }, {1003});
    s.SetMethod(QStringLiteral("ReadComponentVar"), [](HostCall &c) { c.result = readComponent(c, componentArg(c, 0)); }, {1006});
    s.SetMethod(QStringLiteral("ReadComponentResVar"), [](HostCall &c) {
        readResourceHeader(self(c));
        c.result = readComponent(c, componentArg(c, 0));
    }, {1006});
    s.SetMethod(QStringLiteral("WriteComponent"), [](HostCall &c) { writeComponent(self(c), componentArg(c, 0)); }, {1003});
    s.SetMethod(QStringLiteral("WriteComponentRes"), [](HostCall &c) {
        auto &st = self(c);
        const qint64 fixup = writeResourceHeader(st, textArg(c, 0));
        writeComponent(st, componentArg(c, 1));
        // The size field is patched last because it is known only after the component is written.
        fixupResourceHeader(st, fixup);
    }, {256, 1003});
    s.SetMethod(QStringLiteral("ReadResHeader"), [](HostCall &c) { readResourceHeader(self(c)); }, {});
    s.SetMethod(QStringLiteral("FixupResourceHeader"), [](HostCall &c) { fixupResourceHeader(self(c), intArg(c, 0)); }, {3});
}

} // namespace vrl::script

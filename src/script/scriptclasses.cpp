/*
 * Builds the script classes TStream, TIniFile, TRegistry and TFile. Each object is a PObj whose
 * constructor seeds its properties and then attaches its methods as lambdas. A method reaches its
 * object through selfAs, which throws when the call's self is of another class, reads its
 * arguments with the arg helpers and answers in call.result. Stream bytes, INI sections and the
 * open file live in the object's own fields, and properties such as FileName and CurrentPath are
 * mirrored into the PObj with storeProperty after those fields change. Registry access goes
 * through a RegistryStore: the shared instance, unless a test store is set. registerScriptClasses
 * makes the four types creatable by name.
 */
#include "script/scriptclasses.h"

#include "platform/files.h"
#include "platform/registry.h"
#include "script/classargs.h"
#include "script/engine.h"
#include "script/expressions.h"
#include "script/values.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <cstring>

namespace vrl::script {

namespace {

// Uses dynamic_cast, so a method reaches its own class or a class derived from it. Called on
// another kind of object it throws, and the script sees that message.
template <typename T>
T &selfAs(HostCall &call)
{
    auto *object = dynamic_cast<T *>(call.self);
    if (!object)
        throw Exception(QStringLiteral("The method belongs to another kind of object"));
    return *object;
}

// Stores a property's value without running its setter twice: the setter, run by SetPropVal,
// comes back here with the same value and stops.
void storeProperty(PObj &object, const QString &name, const QString &value)
{
    // A name not stored yet (index -1) always reaches SetPropVal; only an equal stored value stops
    // the call.
    const int i = object.indexOf(name);
    if (i >= 0 && object.entries()[size_t(i)].value == value)
        return;
    object.SetPropVal(name, value);
}

// A number as its text for a stream or registry read (the class library writes NAN and INF).
QString floatText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return numberText(value);
}

template <typename T>
QByteArray rawBytes(T value)
{
    // The bytes as the value lies in memory: 8 for a double, 4 for an int32_t or a float.
    QByteArray out(int(sizeof(T)), Qt::Uninitialized);
    std::memcpy(out.data(), &value, sizeof(T));   // little-endian on every machine we build for
    return out;
}

template <typename T>
T fromRaw(const QByteArray &bytes)
{
    // Starts from zero and copies at most sizeof(T) bytes, so a short read still gives a value.
    // With two bytes left, ReadInt fills the first two bytes of the int32_t and the rest stay
    // zero.
    T value{};
    std::memcpy(&value, bytes.constData(), std::min<size_t>(sizeof(T), size_t(bytes.size())));
    return value;
}

// ---- _TStream ----

TStreamObject &stream(HostCall &c)
{
    return selfAs<TStreamObject>(c);
}

void addStreamMethods(TStreamObject &s)
{
    // The size of all the data, whatever the position.
    s.SetMethod(QStringLiteral("GetSize"), [](HostCall &c) { c.result = qint64(stream(c).data.size()); }, {});
    s.SetMethod(QStringLiteral("Clear"), [](HostCall &c) {
        auto &st = stream(c);
        st.data.clear();
        st.position = 0;
    }, {});
    s.SetMethod(QStringLiteral("LoadFromStream"), [](HostCall &c) {
        auto &st = stream(c);
        // Replaces the content with the source's bytes and rewinds; the source's own position does
        // not move.
        st.data = streamArg<TStreamObject>(c, 0).data;
        st.position = 0;
    }, {1006});
    s.SetMethod(QStringLiteral("LoadFromFile"), [](HostCall &c) {
        auto &st = stream(c);
        st.data = readFileBytes(ScriptFilePath(textArg(c, 0)));
        st.position = 0;
    }, {256});
    s.SetMethod(QStringLiteral("Write"), [](HostCall &c) {
        const QByteArray bytes = toCp1251(textArg(c, 0));
        // The text becomes CP1251 bytes first, so the count is in bytes. Write("abcdef", 3) writes
        // "abc"; a negative count writes nothing, and 10 writes all six.
        const qint64 count = std::clamp<qint64>(strToInt64(textArg(c, 1)), 0, bytes.size());
        c.result = stream(c).write(bytes.left(qsizetype(count)));
    }, {256, 256});
    s.SetMethod(QStringLiteral("WriteInt"), [](HostCall &c) {
        c.result = stream(c).write(rawBytes<int32_t>(intArg(c, 0)));
    }, {3});
    // WriteDouble and WriteFloat share this and store 8 bytes; only WriteSingle stores 4.
    const auto writeDouble = [](HostCall &c) { c.result = stream(c).write(rawBytes<double>(numberArg(c, 0))); };
    s.SetMethod(QStringLiteral("WriteDouble"), writeDouble, {5});
    s.SetMethod(QStringLiteral("WriteFloat"), writeDouble, {5});
    s.SetMethod(QStringLiteral("WriteSingle"), [](HostCall &c) {
        c.result = stream(c).write(rawBytes<float>(float(numberArg(c, 0))));
    }, {5});
    s.SetMethod(QStringLiteral("WriteStr"), [](HostCall &c) { c.result = stream(c).write(toCp1251(textArg(c, 0))); }, {256});
    s.SetMethod(QStringLiteral("WriteBool"), [](HostCall &c) {
        c.result = stream(c).write(QByteArray(1, boolArg(c, 0) ? '\1' : '\0'));
    }, {11});
    const auto readCount = [](HostCall &c) {
        // Read and ReadStr share this. The count comes from text when the second argument arrives
        // as a string, and as an integer otherwise. The bytes go into the variable named by the
        // first argument, and the result is how many were read, fewer near the end.
        const qint64 count = c.args.value(1).typeId() == QMetaType::QString ? strToInt64(textArg(c, 1)) : intArg(c, 1);
        const QByteArray bytes = stream(c).read(count);
        storeVariable(c, 0, fromCp1251(bytes));
        c.result = qint64(bytes.size());
    };
    s.SetMethod(QStringLiteral("Read"), readCount, {1006, 256});
    s.SetMethod(QStringLiteral("ReadStr"), readCount, {1006, 3});
    s.SetMethod(QStringLiteral("ReadInt"), [](HostCall &c) {
        // With fewer than 4 bytes left, the value is built from what there is, and the result
        // tells how many bytes came (0 at the end).
        const QByteArray bytes = stream(c).read(4);
        storeVariable(c, 0, QString::number(fromRaw<int32_t>(bytes)));
        c.result = qint64(bytes.size());
    }, {1006});
    const auto readDouble = [](HostCall &c) {
        const QByteArray bytes = stream(c).read(8);
        storeVariable(c, 0, floatText(fromRaw<double>(bytes)));
        c.result = qint64(bytes.size());
    };
    s.SetMethod(QStringLiteral("ReadDouble"), readDouble, {1006});
    s.SetMethod(QStringLiteral("ReadFloat"), readDouble, {1006});
    s.SetMethod(QStringLiteral("ReadSingle"), [](HostCall &c) {
        const QByteArray bytes = stream(c).read(4);
        storeVariable(c, 0, floatText(double(fromRaw<float>(bytes))));
        c.result = qint64(bytes.size());
    }, {1006});
    s.SetMethod(QStringLiteral("ReadBool"), [](HostCall &c) {
        const QByteArray bytes = stream(c).read(1);
        // Any nonzero byte reads as true. At the end of the data the variable gets false and the
        // result is 0.
        storeVariable(c, 0, BoolToText(!bytes.isEmpty() && bytes.at(0) != 0));
        c.result = qint64(bytes.size());
    }, {1006});
    s.SetMethod(QStringLiteral("Seek"), [](HostCall &c) {
        auto &st = stream(c);
        const qint64 offset = intArg(c, 0);
        const qint64 origin = intArg(c, 1);
        // Origin 1 counts from the position, 2 from the end, and any other value from the start.
        // With 10 bytes, Seek(-4, 2) goes to 6, and Seek(-20, 1) from 3 stops at 0. A position
        // past the end is kept, and the next write pads the gap with zero bytes.
        const qint64 base = origin == 1 ? st.position : origin == 2 ? st.data.size() : 0;
        st.position = std::max<qint64>(0, base + offset);
        c.result = st.position;
    }, {3, 3});
    s.SetMethod(QStringLiteral("SaveToStream"), [](HostCall &c) {
        // Writes all of this stream's data at the target's position; this stream's own position
        // stays where it was.
        streamArg<TStreamObject>(c, 0).write(stream(c).data);
    }, {1006});
    s.SetMethod(QStringLiteral("SaveToFile"), [](HostCall &c) {
        writeFileAtomically(ScriptFilePath(textArg(c, 0)), stream(c).data);
    }, {256});
    s.SetMethod(QStringLiteral("CopyFrom"), [](HostCall &c) {
        auto &st = stream(c);
        auto &source = streamArg<TStreamObject>(c, 0);
        qint64 count = int64Arg(c, 1);
        // A count of 0 copies the whole source from its start, rewinding it first.
        if (count == 0) {
            source.position = 0;
            count = source.data.size();
        }
        // Checked before any read, so a failed copy leaves both streams as they were. A count of 5
        // with 3 bytes left after the source's position fails.
        if (count < 0 || source.position + count > source.data.size())
            throw EReadError(QStringLiteral("Stream read error"));
        const QByteArray bytes = source.read(count);
        c.result = st.write(bytes);
    }, {1006, 20});
    addComponentMethods(s);
}

// ---- _TIniFile ----

TIniFileObject &ini(HostCall &c)
{
    return selfAs<TIniFileObject>(c);
}

// The trimmed text before the first "=": "  Width = 10" gives "Width". Lines without "=", and
// comments starting with ";", give an empty key.
QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || line.trimmed().startsWith(u';'))
        return {};
    return trim(line.left(eq));
}

void addIniMethods(TIniFileObject &s)
{
    s.SetMethod(QStringLiteral("SetFileName"), [](HostCall &c) {
        auto &i = ini(c);
        // load rebuilds the sections from the file before the property changes, so changes not yet
        // written by UpdateFile are dropped.
        const QString file = textArg(c, 0);
        i.load(file);
        storeProperty(i, QStringLiteral("FileName"), file);
    }, {256});
    s.SetMethod(QStringLiteral("GetFileName"), [](HostCall &c) { c.result = ini(c).fileName; }, {});
    // Writes the sections in the form lines() gives them; with no file name, save throws.
    s.SetMethod(QStringLiteral("UpdateFile"), [](HostCall &c) { ini(c).save(); }, {});
    s.SetMethod(QStringLiteral("Clear"), [](HostCall &c) {
        // Empties only the copy in memory; the file changes on the next UpdateFile.
        ini(c).sections.clear();
        ini(c).leading.clear();
    }, {});
    s.SetMethod(QStringLiteral("DeleteKey"), [](HostCall &c) { ini(c).deleteKey(textArg(c, 0), textArg(c, 1)); }, {256, 256});
    s.SetMethod(QStringLiteral("EraseSection"), [](HostCall &c) { ini(c).eraseSection(textArg(c, 0)); }, {256});
    s.SetMethod(QStringLiteral("GetStrings"), [](HostCall &c) { arrayArg(c, 0).setLines(ini(c).lines()); }, {1004});
    s.SetMethod(QStringLiteral("ReadSection"), [](HostCall &c) {
        arrayArg(c, 1).setLines(ini(c).keyNames(textArg(c, 0)));
    }, {256, 1004});
    const auto writeString = [](HostCall &c) { ini(c).writeString(textArg(c, 0), textArg(c, 1), textArg(c, 2)); };
    s.SetMethod(QStringLiteral("WriteString"), writeString, {256, 256, 256});
    s.SetMethod(QStringLiteral("Write"), writeString, {256, 256, 256});
    s.SetMethod(QStringLiteral("WriteInteger"), [](HostCall &c) {
        ini(c).writeString(textArg(c, 0), textArg(c, 1), QString::number(intArg(c, 2)));
    }, {256, 256, 3});
    s.SetMethod(QStringLiteral("WriteFloat"), [](HostCall &c) {
        ini(c).writeString(textArg(c, 0), textArg(c, 1), floatToStr(numberArg(c, 2)));
    }, {256, 256, 5});
    s.SetMethod(QStringLiteral("WriteBool"), [](HostCall &c) {
        // True is written as the text of -1.0 and false as that of 0.0; ReadBool takes any nonzero
        // integer as true.
        ini(c).writeString(textArg(c, 0), textArg(c, 1), floatToStr(boolArg(c, 2) ? -1.0 : 0.0));
    }, {256, 256, 11});
    const auto readString = [](HostCall &c) { c.result = ini(c).readString(textArg(c, 0), textArg(c, 1), textArg(c, 2)); };
    s.SetMethod(QStringLiteral("ReadString"), readString, {256, 256, 256});
    s.SetMethod(QStringLiteral("Read"), readString, {256, 256, 256});
    const auto readInteger = [](const TIniFileObject &i, const QString &section, const QString &key, int def) {
        // A missing key reads as empty text and leaves the answer to strToIntDef with the default.
        // A hex value written "0x1F" is turned into "$1F" first.
        QString text = i.readString(section, key, QString());
        if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
            text = u'$' + text.mid(2);
        return strToIntDef(text, def);
    };
    s.SetMethod(QStringLiteral("ReadInteger"), [readInteger](HostCall &c) {
        c.result = readInteger(ini(c), textArg(c, 0), textArg(c, 1), intArg(c, 2));
    }, {256, 256, 3});
    s.SetMethod(QStringLiteral("ReadBool"), [readInteger](HostCall &c) {
        // The default goes in as 1 or 0, and any nonzero number read comes out true.
        c.result = readInteger(ini(c), textArg(c, 0), textArg(c, 1), boolArg(c, 2) ? 1 : 0) != 0;
    }, {256, 256, 11});
    s.SetMethod(QStringLiteral("ReadFloat"), [](HostCall &c) {
        const QString text = ini(c).readString(textArg(c, 0), textArg(c, 1), QString());
        // Empty text, whether from a missing key or an empty value, gives the third argument
        // instead.
        c.result = text.isEmpty() ? numberArg(c, 2) : strToFloat(text);
    }, {256, 256, 5});
}

// ---- _TRegistry ----

TRegistryObject &reg(HostCall &c)
{
    return selfAs<TRegistryObject>(c);
}

// When set, every registry object works on this store in place of RegistryStore::instance(),
// across the whole process.
RegistryStore *g_testStore = nullptr;

[[noreturn]] void invalidType(const QString &name)
{
    throw ERegistryException(QStringLiteral("Invalid data type for '") + name + u'\'');
}

// An 8-byte binary value (floats, dates and currency are stored so).
QByteArray readBinary8(TRegistryObject &r, const QString &name)
{
    // Fails with invalidType both when the value is missing and when it is not exactly 8 bytes
    // long.
    const auto bytes = r.store().readBinary(r.rootName(), r.currentPath, name);
    if (!bytes || bytes->size() != 8)
        invalidType(name);
    return *bytes;
}

// Copies one value with its kind.
void copyValue(RegistryStore &store, const QString &root, const QString &fromKey, const QString &fromName,
               const QString &toKey, const QString &toName)
{
    // Kinds other than integer, expand string and binary, including an unknown one, are copied as
    // plain strings. A read that gives nothing writes 0 or an empty value.
    switch (store.valueType(root, fromKey, fromName).value_or(RegistryValueType::Unknown)) {
    case RegistryValueType::Integer:
        store.writeInteger(root, toKey, toName, store.readInteger(root, fromKey, fromName).value_or(0));
        break;
    case RegistryValueType::ExpandString:
        store.writeExpandString(root, toKey, toName, store.readString(root, fromKey, fromName).value_or(QString()));
        break;
    case RegistryValueType::Binary:
        store.writeBinary(root, toKey, toName, store.readBinary(root, fromKey, fromName).value_or(QByteArray()));
        break;
    default:
        store.writeString(root, toKey, toName, store.readString(root, fromKey, fromName).value_or(QString()));
        break;
    }
}

void copyKey(RegistryStore &store, const QString &root, const QString &from, const QString &to)
{
    // Creates the target first, then copies the values, then each subkey by recursion. Copying "A"
    // with subkey "A\C" to "B" makes "B", copies its values, then makes "B\C".
    store.createKey(root, to);
    for (const QString &name : store.valueNames(root, from))
        copyValue(store, root, from, name, to, name);
    for (const QString &sub : store.subKeyNames(root, from))
        copyKey(store, root, from + u'\\' + sub, to + u'\\' + sub);
}

void setOpenKey(TRegistryObject &r, const QString &path)
{
    // The field and the two properties change together; CurrentKey is "1" while a key is open and
    // "0" after it closes.
    r.currentPath = path;
    storeProperty(r, QStringLiteral("CurrentPath"), path);
    storeProperty(r, QStringLiteral("CurrentKey"), path.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
}

void addRegistryMethods(TRegistryObject &s)
{
    s.SetMethod(QStringLiteral("CreateKey"), [](HostCall &c) {
        auto &r = reg(c);
        // False when the root key is outside the known range. The path resolves against the open
        // key, which stays open.
        c.result = !r.rootName().isEmpty() && r.store().createKey(r.rootName(), r.resolve(textArg(c, 0)));
    }, {256});
    s.SetMethod(QStringLiteral("DeleteKey"), [](HostCall &c) {
        auto &r = reg(c);
        c.result = r.store().deleteKey(r.rootName(), r.resolve(textArg(c, 0)));
    }, {256});
    s.SetMethod(QStringLiteral("DeleteValue"), [](HostCall &c) {
        auto &r = reg(c);
        // DeleteValue, GetDataSize, GetDataType and the value reads act on the open key itself,
        // with no path resolution.
        c.result = r.store().deleteValue(r.rootName(), r.currentPath, textArg(c, 0));
    }, {256});
    s.SetMethod(QStringLiteral("GetDataSize"), [](HostCall &c) {
        auto &r = reg(c);
        // -1 when the store has no size for the value.
        c.result = r.store().dataSize(r.rootName(), r.currentPath, textArg(c, 0)).value_or(-1);
    }, {256});
    s.SetMethod(QStringLiteral("GetDataType"), [](HostCall &c) {
        auto &r = reg(c);
        c.result = int(r.store().valueType(r.rootName(), r.currentPath, textArg(c, 0)).value_or(RegistryValueType::Unknown));
    }, {256});
    s.SetMethod(QStringLiteral("GetKeyNames"), [](HostCall &c) {
        auto &r = reg(c);
        arrayArg(c, 0).setLines(r.store().subKeyNames(r.rootName(), r.currentPath));
    }, {1004});
    s.SetMethod(QStringLiteral("GetValueNames"), [](HostCall &c) {
        auto &r = reg(c);
        arrayArg(c, 0).setLines(r.store().valueNames(r.rootName(), r.currentPath));
    }, {1004});
    s.SetMethod(QStringLiteral("KeyExists"), [](HostCall &c) {
        auto &r = reg(c);
        c.result = r.store().keyExists(r.rootName(), r.resolve(textArg(c, 0)));
    }, {256});
    // Hive files cannot be built on the store: loading, saving and restoring keys fail.
    s.SetMethod(QStringLiteral("LoadKey"), [](HostCall &c) { c.result = false; }, {256, 256});
    s.SetMethod(QStringLiteral("MoveKey"), [](HostCall &c) {
        auto &r = reg(c);
        const QString from = r.resolve(textArg(c, 0));
        const QString to = r.resolve(textArg(c, 1));
        RegistryStore &store = r.store();
        // Does nothing, and sets no result, when the source is missing or the target already
        // exists, so no key is overwritten.
        if (!store.keyExists(r.rootName(), from) || store.keyExists(r.rootName(), to))
            return;
        copyKey(store, r.rootName(), from, to);
        // A true third argument deletes the source after the copy, making it a move; false leaves
        // two copies.
        if (boolArg(c, 2))
            store.deleteKey(r.rootName(), from);
    }, {256, 256, 11});
    s.SetMethod(QStringLiteral("OpenKey"), [](HostCall &c) {
        auto &r = reg(c);
        const QString path = r.resolve(textArg(c, 0));
        // Needs a known root, and a missing key is created only when the second argument is true.
        // A failed open leaves the previously open key in place.
        const bool ok = !r.rootName().isEmpty()
                        && (r.store().keyExists(r.rootName(), path) || (boolArg(c, 1) && r.store().createKey(r.rootName(), path)));
        if (ok)
            setOpenKey(r, path);
        c.result = ok;
    }, {256, 11});
    s.SetMethod(QStringLiteral("OpenKeyReadOnly"), [](HostCall &c) {
        auto &r = reg(c);
        const QString path = r.resolve(textArg(c, 0));
        // Opens only an existing key and never creates one; the open key changes only on success.
        const bool ok = r.store().keyExists(r.rootName(), path);
        if (ok)
            setOpenKey(r, path);
        c.result = ok;
    }, {256});
    s.SetMethod(QStringLiteral("ReadCurrency"), [](HostCall &c) {
        // The 8 bytes are an int64 in ten-thousandths: a stored 125000 reads as the text of 12.5.
        c.result = numberText(double(fromRaw<int64_t>(readBinary8(reg(c), textArg(c, 0)))) / 10000.0);
    }, {256});
    // Throws invalidType when the store gives no integer for the name.
    const auto readInteger = [](TRegistryObject &r, const QString &name) {
        const auto value = r.store().readInteger(r.rootName(), r.currentPath, name);
        if (!value)
            invalidType(name);
        return *value;
    };
    s.SetMethod(QStringLiteral("ReadBool"), [readInteger](HostCall &c) { c.result = readInteger(reg(c), textArg(c, 0)) != 0; }, {256});
    // TDateTime: days since 30 December 1899, the fraction the time of day.
    const auto readDateTime = [](HostCall &c) {
        const double days = fromRaw<double>(readBinary8(reg(c), textArg(c, 0)));
        const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
        // Example: 1.25 splits into 1 whole day and 0.25 of a day, which is 21600000 ms, giving 31
        // December 1899 06:00.
        const double whole = std::floor(days);
        const qint64 ms = qint64(std::llround(std::fabs(days - whole) * 86400000.0));
        return epoch.addDays(qint64(whole)).addMSecs(ms);
    };
    s.SetMethod(QStringLiteral("ReadDate"), [readDateTime](HostCall &c) {
        c.result = QLocale::system().toString(readDateTime(c).date(), QLocale::ShortFormat);
    }, {256});
    s.SetMethod(QStringLiteral("ReadDateTime"), [readDateTime](HostCall &c) {
        const QDateTime t = readDateTime(c);
        QString text = QLocale::system().toString(t.date(), QLocale::ShortFormat);
        // The time is added only when it is not midnight, so a pure date reads the same as
        // ReadDate.
        if (t.time() != QTime(0, 0))
            text += u' ' + QLocale::system().toString(t.time(), QLocale::LongFormat);
        c.result = text;
    }, {256});
    s.SetMethod(QStringLiteral("ReadTime"), [readDateTime](HostCall &c) {
        c.result = QLocale::system().toString(readDateTime(c).time(), QLocale::LongFormat);
    }, {256});
    s.SetMethod(QStringLiteral("ReadFloat"), [](HostCall &c) {
        c.result = floatText(fromRaw<double>(readBinary8(reg(c), textArg(c, 0))));
    }, {256});
    s.SetMethod(QStringLiteral("ReadInteger"), [readInteger](HostCall &c) { c.result = readInteger(reg(c), textArg(c, 0)); }, {256});
    const auto readString = [](HostCall &c) {
        auto &r = reg(c);
        const QString name = textArg(c, 0);
        const auto value = r.store().readString(r.rootName(), r.currentPath, name);
        // A missing value reads as empty text; a value that exists but gives no string, such as an
        // integer, throws.
        if (!value && r.store().valueExists(r.rootName(), r.currentPath, name))
            invalidType(name);
        c.result = value.value_or(QString());
    };
    s.SetMethod(QStringLiteral("ReadString"), readString, {256});
    s.SetMethod(QStringLiteral("Read"), readString, {256});
    s.SetMethod(QStringLiteral("RenameValue"), [](HostCall &c) {
        auto &r = reg(c);
        const QString from = textArg(c, 0), to = textArg(c, 1);
        RegistryStore &store = r.store();
        const QString root = r.rootName();
        // As with MoveKey, the call is skipped when the old name is missing or the new one is
        // taken. Otherwise the value is copied with its kind, then the old one is deleted.
        if (!store.valueExists(root, r.currentPath, from) || store.valueExists(root, r.currentPath, to))
            return;
        copyValue(store, root, r.currentPath, from, r.currentPath, to);
        store.deleteValue(root, r.currentPath, from);
    }, {256, 256});
    s.SetMethod(QStringLiteral("RestoreKey"), [](HostCall &c) { c.result = false; }, {256, 256});
    s.SetMethod(QStringLiteral("SaveKey"), [](HostCall &c) { c.result = false; }, {256, 256});
    s.SetMethod(QStringLiteral("UnLoadKey"), [](HostCall &c) { c.result = false; }, {256});
    s.SetMethod(QStringLiteral("ValueExists"), [](HostCall &c) {
        auto &r = reg(c);
        c.result = r.store().valueExists(r.rootName(), r.currentPath, textArg(c, 0));
    }, {256});
    const auto writeString = [](HostCall &c) {
        auto &r = reg(c);
        r.store().writeString(r.rootName(), r.currentPath, textArg(c, 0), textArg(c, 1));
    };
    s.SetMethod(QStringLiteral("WriteString"), writeString, {256, 256});
    s.SetMethod(QStringLiteral("Write"), writeString, {256, 256});
    s.SetMethod(QStringLiteral("WriteBool"), [](HostCall &c) {
        auto &r = reg(c);
        r.store().writeInteger(r.rootName(), r.currentPath, textArg(c, 0), boolArg(c, 1) ? 1 : 0);
    }, {256, 11});
    s.SetMethod(QStringLiteral("WriteInteger"), [](HostCall &c) {
        auto &r = reg(c);
        r.store().writeInteger(r.rootName(), r.currentPath, textArg(c, 0), intArg(c, 1));
    }, {256, 3});
    s.SetMethod(QStringLiteral("WriteFloat"), [](HostCall &c) {
        auto &r = reg(c);
        // Stored as 8 raw bytes of binary data, the form that ReadFloat reads back through
        // readBinary8.
        r.store().writeBinary(r.rootName(), r.currentPath, textArg(c, 0), rawBytes<double>(numberArg(c, 1)));
    }, {256, 5});
    s.SetMethod(QStringLiteral("SetRootKey"), [](HostCall &c) {
        auto &r = reg(c);
        // Any number is taken. One outside the known range makes rootName empty, so CreateKey and
        // OpenKey then fail.
        r.rootKey = unsignedArg(c, 0);
        setOpenKey(r, QString());   // a new root closes the open key
        storeProperty(r, QStringLiteral("RootKey"), QString::number(r.rootKey));
        c.result = qint64(r.rootKey);
    }, {3});
    s.SetMethod(QStringLiteral("SetAccess"), [](HostCall &c) {
        auto &r = reg(c);
        r.access = unsignedArg(c, 0);
        storeProperty(r, QStringLiteral("Access"), QString::number(r.access));
        c.result = qint64(r.access);
    }, {3});
    s.SetMethod(QStringLiteral("CloseKey"), [](HostCall &c) { setOpenKey(reg(c), QString()); }, {});
}

// ---- _TFile ----

TFileObject &tfile(HostCall &c)
{
    return selfAs<TFileObject>(c);
}

void closeFile(TFileObject &f)
{
    f.file.close();
    f.mode = TFileObject::Mode::Closed;
    // The read-ahead buffer is dropped too, so a reopened file never sees bytes left over from the
    // previous one.
    f.pending.clear();
}

bool openFile(TFileObject &f, QIODevice::OpenMode how, TFileObject::Mode mode)
{
    // Always closes first, so a failed open leaves the object closed rather than still on the old
    // file.
    closeFile(f);
    if (f.fileName.isEmpty())
        return false;
    const QString path = ScriptFilePath(f.fileName);
    f.file.setFileName(path);
    // Reset and Append need an existing regular file; Rewrite creates or truncates one.
    if (mode == TFileObject::Mode::Input && !QFileInfo(path).isFile())
        return false;
    if ((how & QIODevice::Append) && !QFileInfo(path).isFile())
        return false;   // Append opens an existing file only
    if (!f.file.open(how))
        return false;
    // The mode is set only after a successful open; closeFile has already left it Closed.
    f.mode = mode;
    return true;
}

// The next line (CR, LF or CR LF ends it); false at the end of the file.
bool readLine(TFileObject &f, QByteArray &line)
{
    // Reads 64 KiB blocks into pending and ends a line at the first CR or LF. CR LF counts as one
    // ending and LF CR as two, so "a\n\rb" gives "a", then "", then "b". Text after the last
    // ending still comes back as a line.
    line.clear();
    for (;;) {
        if (f.pending.isEmpty()) {
            f.pending = f.file.read(64 * 1024);
            if (f.pending.isEmpty())
                return !line.isEmpty();
        }
        const qsizetype cr = f.pending.indexOf('\r');
        const qsizetype lf = f.pending.indexOf('\n');
        qsizetype end = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        if (end < 0) {
            line += f.pending;
            f.pending.clear();
            continue;
        }
        line += f.pending.left(end);
        // Tested before remove(), which empties pending in this case and would lose where the CR
        // stood.
        const bool crlfSplit = f.pending.at(end) == '\r' && end + 1 == f.pending.size();
        qsizetype skip = 1;
        if (f.pending.at(end) == '\r' && end + 1 < f.pending.size() && f.pending.at(end + 1) == '\n')
            skip = 2;
        f.pending.remove(0, end + skip);
        if (crlfSplit) {
            // A CR at the end of the buffer: its LF may follow in the next block.
            f.pending = f.file.read(64 * 1024);
            if (f.pending.startsWith('\n'))
                f.pending.remove(0, 1);
        }
        return true;
    }
}

void addFileMethods(TFileObject &s)
{
    s.SetMethod(QStringLiteral("SetFileName"), [](HostCall &c) {
        auto &f = tfile(c);
        closeFile(f);
        f.fileName = textArg(c, 0);
        storeProperty(f, QStringLiteral("FileName"), f.fileName);
    }, {256});
    s.SetMethod(QStringLiteral("Rewrite"), [](HostCall &c) {
        c.result = openFile(tfile(c), QIODevice::WriteOnly | QIODevice::Truncate, TFileObject::Mode::Output);
    }, {});
    s.SetMethod(QStringLiteral("Reset"), [](HostCall &c) {
        c.result = openFile(tfile(c), QIODevice::ReadOnly, TFileObject::Mode::Input);
    }, {});
    s.SetMethod(QStringLiteral("Append"), [](HostCall &c) {
        c.result = openFile(tfile(c), QIODevice::WriteOnly | QIODevice::Append, TFileObject::Mode::Output);
    }, {});
    s.SetMethod(QStringLiteral("Close"), [](HostCall &c) {
        auto &f = tfile(c);
        const bool open = f.mode != TFileObject::Mode::Closed;
        bool ok = open;
        // Only output is flushed. The result is false when the file was not open or when the flush
        // failed.
        if (open && f.mode == TFileObject::Mode::Output)
            ok = f.file.flush();
        closeFile(f);
        c.result = ok;
    }, {});
    const auto erase = [](HostCall &c) {
        auto &f = tfile(c);
        const QString path = ScriptFilePath(f.fileName);
        // Erases only a closed file that exists as a regular file; an open one stays.
        c.result = f.mode == TFileObject::Mode::Closed && !f.fileName.isEmpty() && QFileInfo(path).isFile()
                   && QFile::remove(path);
    };
    s.SetMethod(QStringLiteral("Erase"), erase, {});
    s.SetMethod(QStringLiteral("Delete"), erase, {});
    s.SetMethod(QStringLiteral("ReadLn"), [](HostCall &c) {
        auto &f = tfile(c);
        // Only a file opened with Reset can be read; otherwise the variable is left as it was and
        // the result is false.
        if (f.mode != TFileObject::Mode::Input) {
            c.result = false;
            return;
        }
        QByteArray line;
        readLine(f, line);   // at the end of the file the line is empty, as the class library reads it
        storeVariable(c, 0, fromCp1251(line));
        c.result = true;
    }, {1006});
    s.SetMethod(QStringLiteral("WriteLn"), [](HostCall &c) {
        auto &f = tfile(c);
        if (f.mode != TFileObject::Mode::Output) {
            c.result = false;
            return;
        }
        // Each line ends with CR LF; the result is true only when every byte was written.
        const QByteArray bytes = toCp1251(textArg(c, 0)) + "\r\n";
        c.result = f.file.write(bytes) == bytes.size();
    }, {256});
    s.SetMethod(QStringLiteral("FileSize"), [](HostCall &c) {
        auto &f = tfile(c);
        if (f.mode == TFileObject::Mode::Closed) {
            c.result = -1;
            return;
        }
        // Flushed first so that bytes written but still buffered count in the size; -1 while the
        // file is closed.
        f.file.flush();
        c.result = qint64(f.file.size());
    }, {});
    s.SetMethod(QStringLiteral("Eof"), [](HostCall &c) {
        auto &f = tfile(c);
        if (f.mode != TFileObject::Mode::Input) {
            c.result = true;   // nothing to read: a loop over ReadLn ends
            return;
        }
        // Reads ahead into pending, which readLine uses first, so Eof is true only when no byte
        // remains.
        if (f.pending.isEmpty())
            f.pending = f.file.read(64 * 1024);
        c.result = f.pending.isEmpty();
    }, {});
    s.SetMethod(QStringLiteral("Rename"), [](HostCall &c) {
        auto &f = tfile(c);
        // The file is closed before the rename whether or not the rename succeeds; FileName
        // follows only a successful one.
        closeFile(f);
        const QString target = textArg(c, 0);
        const bool ok = !f.fileName.isEmpty() && !target.isEmpty()
                        && QFile::rename(ScriptFilePath(f.fileName), ScriptFilePath(target));
        if (ok) {
            f.fileName = target;
            storeProperty(f, QStringLiteral("FileName"), target);
        }
        c.result = ok;
    }, {256});
}

} // namespace

// ---- the objects ----

TStreamObject::TStreamObject(ScriptEngine &engine) : PObj(engine)
{
    // Seeds Position and Size as "0" in the property table, then attaches the stream methods.
    SetPropVal(QStringLiteral("Position"), QStringLiteral("0"));
    SetPropVal(QStringLiteral("Size"), QStringLiteral("0"));
    addStreamMethods(*this);
}

qint64 TStreamObject::write(const QByteArray &bytes)
{
    // An empty write returns 0 without moving the position, even from a position beyond
    // MaxStreamSize.
    if (bytes.isEmpty())
        return 0;
    const qint64 end = position + bytes.size();
    if (end > MaxStreamSize)
        throw EWriteError(QStringLiteral("Stream write error"));
    // Writing at position 8 into 5 bytes grows the data straight to the new end, so bytes 5 to 7
    // are zeros before the copy lands.
    if (end > data.size())
        data.resize(qsizetype(end), '\0');
    std::memcpy(data.data() + position, bytes.constData(), size_t(bytes.size()));
    position = end;
    return bytes.size();
}

QByteArray TStreamObject::read(qint64 count)
{
    // Gives nothing for a count of 0 or less, or at or after the end. Otherwise it gives at most
    // the bytes left: asking for 10 with 4 left gives 4 and moves the position to the end.
    if (count <= 0 || position >= data.size())
        return {};
    const qint64 n = std::min<qint64>(count, data.size() - position);
    const QByteArray out = data.mid(qsizetype(position), qsizetype(n));
    position += n;
    return out;
}

TIniFileObject::TIniFileObject(ScriptEngine &engine) : PObj(engine)
{
    SetPropVal(QStringLiteral("FileName"), QString());
    addIniMethods(*this);
}

void TIniFileObject::load(const QString &file)
{
    // The file name and an empty state are set first, so a missing or unnamed file leaves an empty
    // INI with that name.
    fileName = file;
    sections.clear();
    leading.clear();
    const QString path = ScriptFilePath(file);
    if (file.isEmpty() || !QFileInfo(path).isFile())
        return;
    Section *current = nullptr;
    for (const QString &raw : splitLines(fromCp1251(readFileBytes(path)))) {
        const QString line = trim(raw);
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2);
            // A header repeated in any case joins the section already found, so section names stay
            // unique without regard to case.
            current = findSection(name);
            if (!current) {
                sections.append({name, {}});
                current = &sections.last();
            }
            continue;
        }
        // Lines before the first header are kept apart in leading.
        QStringList &target = current ? current->lines : leading;
        const qsizetype eq = line.indexOf(u'=');
        // Spaces around the first "=" are removed: "Width = 10" is stored as "Width=10". A line
        // starting with "=" or ";" is kept as it reads.
        if (eq > 0 && !line.startsWith(u';'))
            target.append(trim(line.left(eq)) + u'=' + trim(line.mid(eq + 1)));
        else
            target.append(line);
    }
    // The blank line written after each section is not part of it.
    for (Section &s : sections)
        while (!s.lines.isEmpty() && s.lines.last().isEmpty())
            s.lines.removeLast();
}

QStringList TIniFileObject::lines() const
{
    // Leading lines come first, then each section's header and lines, with one blank line after
    // each section; load strips that blank line again.
    QStringList out = leading;
    for (const Section &s : sections) {
        out.append(u'[' + s.name + u']');
        out += s.lines;
        out.append(QString());
    }
    return out;
}

void TIniFileObject::save() const
{
    if (fileName.isEmpty())
        throw EFCreateError(QStringLiteral("Cannot create file \"\""));
    writeFileAtomically(ScriptFilePath(fileName), toCp1251(joinLines(lines())));
}

TIniFileObject::Section *TIniFileObject::findSection(const QString &name)
{
    for (Section &s : sections)
        if (sameText(s.name, name))
            return &s;
    return nullptr;
}

const TIniFileObject::Section *TIniFileObject::findSection(const QString &name) const
{
    for (const Section &s : sections)
        if (sameText(s.name, name))
            return &s;
    return nullptr;
}

QString TIniFileObject::readString(const QString &section, const QString &key, const QString &def) const
{
    // The first line whose key matches without regard to case wins, and the value is everything
    // after its first "=". An empty key never matches, and a missing section or key gives def.
    if (const Section *s = findSection(section))
        for (const QString &line : s->lines)
            if (sameText(keyOf(line), key) && !key.isEmpty())
                return line.mid(line.indexOf(u'=') + 1);
    return def;
}

void TIniFileObject::writeString(const QString &section, const QString &key, const QString &value)
{
    // A missing section is added at the end. An existing key is rewritten in place, keeping its
    // position but taking the new key's spelling; a new key goes last.
    Section *s = findSection(section);
    if (!s) {
        sections.append({section, {}});
        s = &sections.last();
    }
    const QString line = key + u'=' + value;
    for (QString &existing : s->lines)
        if (sameText(keyOf(existing), key)) {
            existing = line;
            return;
        }
    s->lines.append(line);
}

QStringList TIniFileObject::keyNames(const QString &section) const
{
    QStringList out;
    // Keys in file order; lines without a key are skipped.
    if (const Section *s = findSection(section))
        for (const QString &line : s->lines) {
            const QString key = keyOf(line);
            if (!key.isEmpty())
                out.append(key);
        }
    return out;
}

void TIniFileObject::deleteKey(const QString &section, const QString &key)
{
    // Removes only the first line with a matching key; nothing happens for a missing section or
    // key.
    if (Section *s = findSection(section))
        for (qsizetype i = 0; i < s->lines.size(); ++i)
            if (sameText(keyOf(s->lines.at(i)), key)) {
                s->lines.removeAt(i);
                return;
            }
}

void TIniFileObject::eraseSection(const QString &section)
{
    // Removes the first section of that name; since names are kept unique, it is the only one.
    for (qsizetype i = 0; i < sections.size(); ++i)
        if (sameText(sections.at(i).name, section)) {
            sections.removeAt(i);
            return;
        }
}

TRegistryObject::TRegistryObject(ScriptEngine &engine) : PObj(engine)
{
    SetPropVal(QStringLiteral("RootKey"), QString::number(rootKey));
    // Seeds the property table from the rootKey and access fields and starts with no key open.
    SetPropVal(QStringLiteral("LazyWrite"), QStringLiteral("True"));
    SetPropVal(QStringLiteral("CurrentKey"), QStringLiteral("0"));
    SetPropVal(QStringLiteral("CurrentPath"), QString());
    SetPropVal(QStringLiteral("Access"), QString::number(access));
    addRegistryMethods(*this);
}

QString TRegistryObject::rootName() const
{
    static const char *const names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                        "HKEY_USERS", "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                        "HKEY_DYN_DATA"};
    // Only the seven values from 0x80000000 to 0x80000006 have a name: 0x80000001 indexes
    // names[1], HKEY_CURRENT_USER. Anything else gives an empty name.
    if (rootKey < 0x80000000u || rootKey > 0x80000006u)
        return {};
    return QString::fromLatin1(names[rootKey - 0x80000000u]);
}

QString TRegistryObject::resolve(const QString &key) const
{
    // A key starting with "\", or given while no key is open, is used as written. Otherwise it
    // hangs under the open key: "B" under "Software\A" becomes "Software\A\B".
    if (key.startsWith(u'\\') || currentPath.isEmpty())
        return key;
    return currentPath + u'\\' + key;
}

RegistryStore &TRegistryObject::store() const
{
    return g_testStore ? *g_testStore : RegistryStore::instance();
}

void TRegistryObject::setStoreForTests(RegistryStore *store)
{
    g_testStore = store;
}

TFileObject::TFileObject(ScriptEngine &engine) : PObj(engine)
{
    SetPropVal(QStringLiteral("FileName"), QString());
    addFileMethods(*this);
}

TFileObject::~TFileObject() = default;

void registerScriptClasses(ScriptEngine &engine)
{
    // Factories keyed by upper-case class name; each call makes a new object bound to the engine
    // passed in.
    engine.objectTypes[QStringLiteral("TSTREAM")] = [](ScriptEngine &e) { return std::make_shared<TStreamObject>(e); };
    engine.objectTypes[QStringLiteral("TINIFILE")] = [](ScriptEngine &e) { return std::make_shared<TIniFileObject>(e); };
    engine.objectTypes[QStringLiteral("TREGISTRY")] = [](ScriptEngine &e) { return std::make_shared<TRegistryObject>(e); };
    engine.objectTypes[QStringLiteral("TFILE")] = [](ScriptEngine &e) { return std::make_shared<TFileObject>(e); };
}

} // namespace vrl::script

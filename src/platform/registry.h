#pragma once
// The registry: a hierarchical key/value store in one per-user file, shared by the designer,
// the scripts' registry class and the update program. Root keys are kept by name
// ("HKEY_CURRENT_USER", ...); key paths use "\" (a leading or trailing "\" is ignored, and so
// are empty elements) and are matched without regard to case. Subkeys are listed in
// case-insensitive order, values in the order they were made.
//
// Every write locks the file, merges with what is on disk and saves it atomically; every call
// first re-reads the file when it changed on disk, so programs sharing it see each other.
#include "platform/filestamp.h"
#include "text/exceptions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vrl {

VRL_DECLARE_EXCEPTION(ERegistryException, Exception)

// Numbers as the scripts' GetDataType reports them.
enum class RegistryValueType { Unknown = 0, String = 1, ExpandString = 2, Integer = 3, Binary = 4 };

class RegistryStore {
public:
    static RegistryStore &instance();               // the per-user file
    explicit RegistryStore(const QString &file);    // for tests
    // VRL_REGISTRY_FILE, else "registry.json" in the configuration folder of
    // "Kalvern Software/Vorlane VRL" (one file for both programs).
    static QString defaultFile();
    QString fileName() const;

    // The root names known; others make every call fail.
    static QStringList rootNames();

    bool keyExists(const QString &root, const QString &key) const;
    bool createKey(const QString &root, const QString &key);       // true when it exists afterwards
    bool deleteKey(const QString &root, const QString &key);       // with all its subkeys
    QStringList subKeyNames(const QString &root, const QString &key) const;
    QStringList valueNames(const QString &root, const QString &key) const;
    bool valueExists(const QString &root, const QString &key, const QString &name) const;
    std::optional<RegistryValueType> valueType(const QString &root, const QString &key, const QString &name) const;
    // Bytes of the value's data (texts count their terminating zero, as the system does).
    std::optional<int> dataSize(const QString &root, const QString &key, const QString &name) const;

    // Writes create the key when it is missing; ERegistryException when the root is unknown,
    // EFCreateError when the file cannot be saved (the store keeps what it had).
    // readString reads both plain and expandable texts; a value of another kind reads as nullopt.
    std::optional<QString> readString(const QString &root, const QString &key, const QString &name) const;
    void writeString(const QString &root, const QString &key, const QString &name, const QString &value);
    void writeExpandString(const QString &root, const QString &key, const QString &name, const QString &value);
    std::optional<int32_t> readInteger(const QString &root, const QString &key, const QString &name) const;
    void writeInteger(const QString &root, const QString &key, const QString &name, int32_t value);
    std::optional<QByteArray> readBinary(const QString &root, const QString &key, const QString &name) const;
    void writeBinary(const QString &root, const QString &key, const QString &name, const QByteArray &value);
    bool deleteValue(const QString &root, const QString &key, const QString &name);

private:
    struct Value {
        QString name;
        RegistryValueType type = RegistryValueType::String;
        QString text;
        int32_t integer = 0;
        QByteArray bytes;
    };
    struct Key {
        QString name;
        QList<Value> values;
        QList<Key> keys;
    };

    void refresh() const;
    void load() const;
    void save();
    const Key *findKey(const QString &root, const QString &key) const;
    Key *findOrCreateKey(const QString &root, const QString &key);
    const Value *findValue(const QString &root, const QString &key, const QString &name) const;
    template <typename Change> bool change(Change &&change);
    void writeValue(const QString &root, const QString &key, Value value);

    QString m_file;
    mutable QList<Key> m_roots;       // each root is a Key named after it
    mutable FileStamp m_stamp;
    mutable bool m_corrupt = false;   // the file on disk could not be parsed
};

} // namespace vrl

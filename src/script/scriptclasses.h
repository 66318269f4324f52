#pragma once
// The ready-made script classes: a memory stream, an in-memory INI file, a registry accessor
// on the registry store and a text file. Each is a script object whose methods scripts call
// as OBJ.METHOD(...); the object factory makes them from the type names TSTREAM, TINIFILE,
// TREGISTRY and TFILE.
#include "script/engine.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace vrl {
class RegistryStore;
}

namespace vrl::script {

// The largest memory stream a script can make.
inline constexpr qint64 MaxStreamSize = qint64(1) << 30;

class TStreamObject : public PObj {   // _TStream
public:
    explicit TStreamObject(ScriptEngine &engine);
    QByteArray data;
    qint64 position = 0;

    qint64 write(const QByteArray &bytes);
    QByteArray read(qint64 count);
};

class TIniFileObject : public PObj {   // _TIniFile
public:
    explicit TIniFileObject(ScriptEngine &engine);

    // The content lives in memory until UpdateFile.
    struct Section {
        QString name;
        QStringList lines;   // "key=value" lines, comments and blank lines as read
    };
    QString fileName;
    QList<Section> sections;
    QStringList leading;   // lines before the first section

    void load(const QString &file);
    void save() const;
    QStringList lines() const;
    QString readString(const QString &section, const QString &key, const QString &def) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    QStringList keyNames(const QString &section) const;
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

private:
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
};

class TRegistryObject : public PObj {   // _TRegistry
public:
    explicit TRegistryObject(ScriptEngine &engine);
    uint32_t rootKey = 0x80000001u;   // HKEY_CURRENT_USER
    QString currentPath;              // "" while no key is open: the root itself
    uint32_t access = 0xF003Fu;       // KEY_ALL_ACCESS

    QString rootName() const;   // "" for a value that names no root
    // A key name relative to the open key, or absolute when it begins with "\".
    QString resolve(const QString &key) const;
    RegistryStore &store() const;

    // Tests point the class at a store of their own; nullptr: the per-user store.
    static void setStoreForTests(RegistryStore *store);
};

class TFileObject : public PObj {   // _TFile
public:
    explicit TFileObject(ScriptEngine &engine);
    ~TFileObject() override;
    QString fileName;
    QFile file;
    enum class Mode { Closed, Input, Output } mode = Mode::Closed;
    QByteArray pending;   // read ahead of the current line
};

// The component methods of the stream (ReadComponent, WriteComponent, ...).
void addComponentMethods(TStreamObject &stream);

// Adds TSTREAM, TINIFILE, TREGISTRY and TFILE to the engine's object factory.
void registerScriptClasses(ScriptEngine &engine);

} // namespace vrl::script

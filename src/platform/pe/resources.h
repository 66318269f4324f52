#pragma once
// Resources of a Windows image: identifiers, entries and the resource section's layout.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace vrl::pe {

enum ResourceType : uint32_t { RT_ICON = 3, RT_GROUP_ICON = 14, RT_VERSION = 16 };

// A resource type or name: a number, or a text when `name` is not null.
struct ResId {
    uint32_t id = 0;
    QString name;

    static ResId number(uint32_t id) { return ResId{id, QString()}; }
    static ResId text(const QString &name) { return ResId{0, name.isNull() ? QStringLiteral("") : name}; }
    bool isName() const { return !name.isNull(); }
    // Names compare as the system does: without regard to case.
    bool matches(const ResId &other) const;
    bool isNumber(uint32_t value) const { return !isName() && id == value; }
    QString toString() const;
};

// Order of a resource directory: names first (by upper-cased text), then numbers ascending.
bool resIdLess(const ResId &a, const ResId &b);

struct ResourceEntry {
    ResId type;
    ResId name;
    uint32_t language = 0;
    uint32_t codePage = 0;
    QByteArray data;
};

// The resource section's bytes for the entries (sorted as the directory requires), with every
// data address relative to the image when the section starts at sectionRva.
QByteArray buildResourceSection(const QList<ResourceEntry> &entries, uint32_t sectionRva);

// Sorted copy of the entries in directory order (type, name, language).
QList<ResourceEntry> sortedResources(QList<ResourceEntry> entries);

} // namespace vrl::pe

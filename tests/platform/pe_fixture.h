#pragma once
// Small Windows images and icon files for tests, written by hand here so that they check the
// reader and the writer independently of the code under test.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace vrl::test {

struct FixtureResource {
    QString typeName;     // used when not empty, else typeId
    uint32_t typeId = 0;
    QString name;         // used when not empty, else nameId
    uint32_t nameId = 0;
    uint32_t language = 0;
    QByteArray data;
};

enum class FixtureLayout {
    ResourceLast,            // .text, .rsrc
    ResourceThenReloc,       // .text, .rsrc, .reloc
    NoResources,             // .text, .reloc
};

struct FixtureOptions {
    bool pe64 = false;
    FixtureLayout layout = FixtureLayout::ResourceLast;
    bool noHeaderRoom = false;           // the section table fills the headers
    QByteArray overlay;                  // bytes after the last section
    bool certificate = false;            // a security directory entry at the end of the file
    // Resources in directory order (names first, then ascending ids); the caller sorts them.
    QList<FixtureResource> resources;
};

QByteArray makeFixturePe(const FixtureOptions &options);

// A version resource holding only the fixed block, with the given versions.
QByteArray fixtureVersionResource(uint32_t fileMS, uint32_t fileLS, uint32_t productMS, uint32_t productLS);

// An .ico with one image per size: BMP images (40-byte header) filled with a byte pattern.
QByteArray fixtureIco(const QList<int> &sizes, char fill = 'x');

// A group icon resource pointing at the given icon ids, built from an .ico's directory.
QByteArray fixtureGroupIcon(const QByteArray &ico, const QList<uint16_t> &ids);
// The image data of the i-th entry of an .ico.
QByteArray fixtureIcoImage(const QByteArray &ico, int index);

} // namespace vrl::test

namespace vrl::test {

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs an installed program (no shell) and waits for it.
ToolResult runTool(const QString &program, const QStringList &args);

} // namespace vrl::test

/*
 * Reads and writes Windows version resources: trees of blocks, each a length, a value length, a
 * type, a zero-terminated UTF-16 key padded to 4, a value and child blocks. block builds one
 * block, and buildVersionResource nests the fixed block, a string table and a translation block
 * inside the root. parseFixedFileInfo only walks the root's header and key to reach the 52-byte
 * fixed block, then checks its signature.
 */
#include "platform/pe/versionresource.h"

#include "platform/pe/bytes.h"

namespace vrl::pe {

namespace {

// The fixed block is 13 little-endian 32-bit fields.
constexpr int kFixedSize = 52;

// Offset just after a zero-terminated UTF-16 key starting at `at`, aligned to 4; nullopt when
// the key runs past `end`.
std::optional<qsizetype> afterKey(const QByteArray &b, qsizetype at, qsizetype end)
{
    // Steps in UTF-16 units; alignment counts from the buffer start. For "VS_VERSION_INFO"
    // starting at 6, the terminator is at 36 and the value starts at 40.
    for (qsizetype i = at; i + 1 < end; i += 2) {
        if (b[i] == 0 && b[i + 1] == 0)
            return qsizetype(alignUp(uint64_t(i + 2), 4));
    }
    return std::nullopt;
}

} // namespace

FixedFileInfo fixedFileInfoFromBytes(const char *p)
{
    FixedFileInfo f;
    uint32_t *fields[] = {&f.signature, &f.strucVersion, &f.fileVersionMS, &f.fileVersionLS,
                          &f.productVersionMS, &f.productVersionLS, &f.fileFlagsMask, &f.fileFlags,
                          &f.fileOS, &f.fileType, &f.fileSubtype, &f.fileDateMS, &f.fileDateLS};
    // Reads 52 bytes, which the caller must make sure exist.
    for (int i = 0; i < 13; ++i)
        *fields[i] = getU32(p + 4 * i);
    return f;
}

QByteArray fixedFileInfoBytes(const FixedFileInfo &f)
{
    QByteArray out;
    for (uint32_t v : {f.signature, f.strucVersion, f.fileVersionMS, f.fileVersionLS, f.productVersionMS,
                       f.productVersionLS, f.fileFlagsMask, f.fileFlags, f.fileOS, f.fileType, f.fileSubtype,
                       f.fileDateMS, f.fileDateLS})
        appendU32(out, v);
    return out;
}

std::optional<FixedFileInfo> parseFixedFileInfo(const QByteArray &res)
{
    if (res.size() < 6)
        return std::nullopt;
    // The declared length is capped at the buffer size, so an oversized header still bounds every
    // read.
    const qsizetype length = std::min<qsizetype>(getU16(res.constData()), res.size());
    const uint16_t valueLength = getU16(res.constData() + 2);
    if (valueLength < kFixedSize)
        return std::nullopt;
    const std::optional<qsizetype> value = afterKey(res, 6, length);
    // The whole 52-byte block must lie inside the declared length.
    if (!value || *value + kFixedSize > length)
        return std::nullopt;
    const FixedFileInfo info = fixedFileInfoFromBytes(res.constData() + *value);
    if (info.signature != kFixedFileInfoSignature)
        return std::nullopt;
    return info;
}

FixedFileInfo makeFixedFileInfo(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    FixedFileInfo f;
    f.signature = kFixedFileInfoSignature;
    f.strucVersion = 0x00010000;
    f.fileVersionMS = f.productVersionMS = uint32_t(a) << 16 | b;
    f.fileVersionLS = f.productVersionLS = uint32_t(c) << 16 | d;
    f.fileFlagsMask = 0x3F;
    f.fileOS = 0x00040004;   // VOS_NT_WINDOWS32
    f.fileType = 1;          // VFT_APP
    return f;
}

namespace {

void appendKey(QByteArray &out, const QString &key)
{
    for (QChar c : key)
        appendU16(out, c.unicode());
    appendU16(out, 0);
    // Padding counts from the block start. A block starts on a multiple of 4 and its key follows a
    // 6-byte header, so the value lands on a 4-byte boundary.
    padTo(out, 4);
}

// One version block: header, key, value, children; wLength covers all but trailing padding.
QByteArray block(const QString &key, const QByteArray &value, uint16_t valueLength, bool text,
                 const QByteArray &children)
{
    QByteArray out;
    // This wLength placeholder is filled in once the size is known.
    appendU16(out, 0);
    // For text the caller passes a character count that includes the terminator; for binary, a
    // byte count.
    appendU16(out, valueLength);
    appendU16(out, text ? 1 : 0);
    appendKey(out, key);
    out.append(value);
    if (!children.isEmpty()) {
        padTo(out, 4);
        out.append(children);
    }
    // The length excludes the trailing padding, but the returned bytes include it, so siblings
    // joined together stay aligned.
    putU16(out, 0, uint16_t(out.size()));
    padTo(out, 4);
    return out;
}

} // namespace

QByteArray buildVersionResource(const FixedFileInfo &info, const QList<QPair<QString, QString>> &strings)
{
    QByteArray table;
    for (const auto &[name, value] : strings) {
        QByteArray text;
        for (QChar c : value)
            appendU16(text, c.unicode());
        appendU16(text, 0);
        table.append(block(name, text, uint16_t(value.size() + 1), true, {}));
    }
    const QByteArray stringFileInfo =
        block(QStringLiteral("StringFileInfo"), {}, 0, true, block(QStringLiteral("041904E3"), {}, 0, true, table));
    QByteArray translation;
    appendU16(translation, 0x0419);
    appendU16(translation, 1251);
    const QByteArray varFileInfo = block(QStringLiteral("VarFileInfo"), {}, 0, true,
                                         block(QStringLiteral("Translation"), translation, 4, false, {}));
    return block(QStringLiteral("VS_VERSION_INFO"), fixedFileInfoBytes(info), kFixedSize, false,
                 stringFileInfo + varFileInfo);
}

QString productVersionOf(const FixedFileInfo &f)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(f.productVersionMS >> 16)
        .arg(f.productVersionMS & 0xFFFF)
        .arg(f.productVersionLS >> 16)
        .arg(f.productVersionLS & 0xFFFF);
}

} // namespace vrl::pe

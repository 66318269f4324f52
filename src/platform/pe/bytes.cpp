/*
 * Implements ByteView's bounds-checked little-endian reads and the little-endian writers. Each
 * typed read first calls require, which asks has whether the whole range fits and throws
 * EInvalidImage naming what was being read. Only after that check are the bytes assembled, low
 * byte first. putU16 and putU32 overwrite bytes that must already exist, while appendU16 and
 * appendU32 grow the array.
 */
#include "platform/pe/bytes.h"

namespace vrl::pe {

void throwInvalid(const QString &reason)
{
    throw EInvalidImage(reason);
}

void ByteView::require(uint64_t offset, uint64_t length, const char *what) const
{
    if (!has(offset, length))
        throwInvalid(QStringLiteral("%1 lies outside the file").arg(QLatin1String(what)));
}

uint8_t ByteView::u8(uint64_t offset, const char *what) const
{
    require(offset, 1, what);
    return uint8_t(m_data[offset]);
}

uint16_t ByteView::u16(uint64_t offset, const char *what) const
{
    require(offset, 2, what);
    return getU16(m_data + offset);
}

uint32_t ByteView::u32(uint64_t offset, const char *what) const
{
    require(offset, 4, what);
    return getU32(m_data + offset);
}

uint64_t ByteView::u64(uint64_t offset, const char *what) const
{
    require(offset, 8, what);
    // The value is built from two 32-bit halves, low half first. For the bytes 01 00 00 00 02 00
    // 00 00 it gives 0x0000000200000001.
    return uint64_t(getU32(m_data + offset)) | uint64_t(getU32(m_data + offset + 4)) << 32;
}

QByteArray ByteView::bytes(uint64_t offset, uint64_t length, const char *what) const
{
    require(offset, length, what);
    return QByteArray(m_data + offset, qsizetype(length));
}

void putU16(QByteArray &out, uint64_t offset, uint16_t value)
{
    // The array must already hold offset + 2 bytes. The low byte goes first.
    out[qsizetype(offset)] = char(value & 0xFF);
    out[qsizetype(offset + 1)] = char(value >> 8);
}

void putU32(QByteArray &out, uint64_t offset, uint32_t value)
{
    putU16(out, offset, uint16_t(value & 0xFFFF));
    putU16(out, offset + 2, uint16_t(value >> 16));
}

void appendU16(QByteArray &out, uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void appendU32(QByteArray &out, uint32_t value)
{
    appendU16(out, uint16_t(value & 0xFFFF));
    appendU16(out, uint16_t(value >> 16));
}

void padTo(QByteArray &out, uint32_t alignment)
{
    // With an alignment of 512 and a size of 700, this appends 324 zeros to reach 1024.
    while (uint64_t(out.size()) % alignment != 0)
        out.append('\0');
}

} // namespace vrl::pe

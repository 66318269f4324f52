#pragma once
// Little-endian reads with every offset checked against the buffer, and little-endian writes.
#include "text/exceptions.h"

#include <QByteArray>

#include <cstdint>

namespace vrl {

// A Windows executable or icon file that cannot be read as one.
VRL_DECLARE_EXCEPTION(EInvalidImage, Exception)
VRL_DECLARE_EXCEPTION(EInvalidIcon, Exception)

namespace pe {

// Read-only view over bytes; every read outside the buffer throws EInvalidImage with the
// given description of what was being read.
class ByteView {
public:
    explicit ByteView(const QByteArray &bytes) : m_data(bytes.constData()), m_size(uint64_t(bytes.size())) {}
    ByteView(const char *data, uint64_t size) : m_data(data), m_size(size) {}

    uint64_t size() const { return m_size; }
    const char *data() const { return m_data; }
    bool has(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }

    uint8_t u8(uint64_t offset, const char *what) const;
    uint16_t u16(uint64_t offset, const char *what) const;
    uint32_t u32(uint64_t offset, const char *what) const;
    uint64_t u64(uint64_t offset, const char *what) const;
    QByteArray bytes(uint64_t offset, uint64_t length, const char *what) const;
    void require(uint64_t offset, uint64_t length, const char *what) const;

private:
    const char *m_data;
    uint64_t m_size;
};

[[noreturn]] void throwInvalid(const QString &reason);

inline uint16_t getU16(const char *p) { return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8); }
inline uint32_t getU32(const char *p) { return uint32_t(getU16(p)) | uint32_t(getU16(p + 2)) << 16; }

void putU16(QByteArray &out, uint64_t offset, uint16_t value);
void putU32(QByteArray &out, uint64_t offset, uint32_t value);
void appendU16(QByteArray &out, uint16_t value);
void appendU32(QByteArray &out, uint32_t value);
// Appends zero bytes until the size is a multiple of alignment (a power of two).
void padTo(QByteArray &out, uint32_t alignment);
inline uint64_t alignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

} // namespace pe
} // namespace vrl

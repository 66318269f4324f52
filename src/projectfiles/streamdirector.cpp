/*
 * Keeps an ordered list of named byte entries and packs them into, or unpacks them from, one
 * buffer laid out as the header describes. The Add methods only turn their source into bytes and
 * append an entry. SaveToStream writes the count, then every fixed-size header, then all the data.
 * LoadFromStream checks the sizes before it swaps in a new list. The free routines move
 * Windows-1251 text between strings, files and devices.
 */
#include "projectfiles/streamdirector.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QIODevice>
#include <QtEndian>

namespace vrl {

namespace {

const QString kReadError = QStringLiteral("Stream read error");

// Cuts by characters, which for Windows-1251 text is also the byte count.
QString cutName(const QString &name)
{
    return name.left(TStreamDirector::kNameField);
}

QByteArray readWholeDevice(QIODevice &device)
{
    // A random-access device is read from its start; a sequential one can only give what is left.
    if (!device.isSequential())
        device.seek(0);
    return device.readAll();
}

} // namespace

bool TStreamDirector::fitsNameField(const QString &name)
{
    return isCp1251Encodable(name) && toCp1251(name).size() <= kNameField;
}

TStreamItem TStreamDirector::GetItem(int index) const
{
    // Out of range gives a default TStreamItem: empty name and no stream.
    if (index < 0 || index >= Count())
        return {};
    return m_items[size_t(index)];
}

void TStreamDirector::AddStream(const QString &name, QIODevice &source)
{
    AddBytes(name, readWholeDevice(source));
}

void TStreamDirector::AddBytes(const QString &name, const QByteArray &bytes)
{
    m_items.push_back({cutName(name), bytes});
}

void TStreamDirector::AddString(const QString &name, const QString &text)
{
    AddBytes(name, toCp1251(text));
}

void TStreamDirector::AddFile(const QString &name, const QString &fileName)
{
    AddBytes(name, readFileBytes(fileName));
}

void TStreamDirector::AddEmpty(const QString &name)
{
    m_items.push_back({cutName(name), std::nullopt});
}

std::optional<QByteArray> TStreamDirector::SaveToStream() const
{
    if (m_items.empty())
        return std::nullopt;
    // Exact size: 4 for the count, 260 per header, plus the data; entries of 10 and 0 bytes need 4
    // + 520 + 10 = 534.
    qsizetype total = 4;
    for (const TStreamItem &item : m_items)
        total += kHeaderSize + (item.Stream ? item.Stream->size() : 0);
    QByteArray out;
    out.reserve(total);
    auto putInt = [&out](qint32 value) {
        char b[4];
        qToLittleEndian(value, b);
        out.append(b, 4);
    };
    putInt(qint32(m_items.size()));
    for (const TStreamItem &item : m_items) {
        const QByteArray name = toCp1251(item.Name).left(kNameField);
        // 256 blanks, then the length byte at offset 0 and the name from offset 1; bytes after the
        // name stay blank.
        QByteArray field(1 + kNameField, ' ');
        field[0] = char(quint8(name.size()));
        field.replace(1, name.size(), name);
        out += field;
        // An entry without a stream gets size 0 and adds no data.
        putInt(item.Stream ? qint32(item.Stream->size()) : 0);
    }
    for (const TStreamItem &item : m_items)
        if (item.Stream)
            out += *item.Stream;
    return out;
}

void TStreamDirector::LoadFromStream(const QByteArray &packed)
{
    const qsizetype size = packed.size();
    const char *data = packed.constData();
    if (size < 4)
        throw EReadError(kReadError);
    // The 64-bit product keeps a huge count from overflowing; with 524 bytes, only counts up to 2
    // pass.
    const qint32 count = qFromLittleEndian<qint32>(data);
    // Every header must be there before a single entry is made.
    if (count < 0 || qint64(count) * kHeaderSize > size - 4)
        throw EReadError(kReadError);
    std::vector<TStreamItem> items;
    items.reserve(size_t(count));
    std::vector<qint32> sizes;
    sizes.reserve(size_t(count));
    qsizetype pos = 4;
    for (qint32 i = 0; i < count; ++i, pos += kHeaderSize) {
        const int length = quint8(data[pos]); // 0 to 255, the field's size
        // The size follows the full 255-byte name field, whatever the length byte says.
        const qint32 dataSize = qFromLittleEndian<qint32>(data + pos + 1 + kNameField);
        if (dataSize < 0)
            throw EReadError(kReadError);
        // The name takes only length bytes, dropping the blank padding.
        items.push_back({fromCp1251(data + pos + 1, length), std::nullopt});
        sizes.push_back(dataSize);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        // pos now starts the data area; each size is checked against what remains, so a truncated
        // buffer throws instead of reading past its end.
        if (sizes[i] > size - pos)
            throw EReadError(kReadError);
        // An entry saved without a stream comes back as an empty array, not as nullopt.
        items[i].Stream = QByteArray(data + pos, sizes[i]);
        pos += sizes[i];
    }
    // Only a fully checked list replaces the old one, so a failed load keeps the previous entries;
    // bytes after the last entry are ignored.
    m_items = std::move(items);
}

void TStreamDirector::LoadFromStream(QIODevice &source)
{
    LoadFromStream(readWholeDevice(source));
}

bool isSafeEntryName(const QString &name)
{
    return isSafeRelativePath(name);
}

void StrToFile(const QString &text, const QString &fileName)
{
    // An empty text writes nothing and leaves any existing file as it was.
    if (text.isEmpty())
        return;
    writeFileAtomically(fileName, toCp1251(text));
}

QString FileToStr(const QString &fileName)
{
    return fromCp1251(readFileBytes(fileName));
}

void StrToStream(const QString &text, QIODevice &stream)
{
    stream.seek(0);
    stream.write(toCp1251(text));
    stream.seek(0);
}

QString StreamToStr(QIODevice &stream)
{
    stream.seek(0);
    const QByteArray bytes = stream.readAll();
    stream.seek(0);
    return fromCp1251(bytes);
}

} // namespace vrl

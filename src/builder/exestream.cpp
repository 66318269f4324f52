/*
 * Builds a program image as an ordered list of pieces: the program file's bytes read at creation,
 * then each record's markers and data in call order. String records are held as Windows-1251
 * bytes, while file records keep only the path and the size seen when added, so SaveToFile copies
 * them through the writer. m_size counts both kinds of piece and decides whether SaveToFile
 * rereads the program file.
 */
#include "builder/exestream.h"

#include "platform/files.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QFile>

namespace vrl {

namespace {

// ASCII letters are raised before encoding, so "Form1" and "form1" give the same markers "FORM1".
QByteArray recordName(const QString &name)
{
    return toCp1251(upperCaseAscii(name));
}

} // namespace

QByteArray payloadRecord(const QString &name, const QByteArray &data)
{
    const QByteArray upper = recordName(name);
    QByteArray out;
    // Room for the data, the name twice and nine marker bytes ("SO!#", 0xB6, "EO!#"): name "ab"
    // with 10 data bytes reserves 10 + 4 + 9 = 23.
    out.reserve(data.size() + 2 * upper.size() + 9);
    out += "SO!#";
    out += upper;
    out += char(0xB6);
    out += data;
    out += "EO!#";
    out += upper;
    return out;
}

QByteArray stringListBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        // Every line gets CR LF, the last one too; an empty list gives empty data.
        out += toCp1251(line);
        out += "\r\n";
    }
    return out;
}

TExeStream::TExeStream(const QString &fileName)
    : m_fileName(fileName)
{
    append(readFileBytes(fileName));
}

void TExeStream::append(QByteArray bytes)
{
    // The size is kept in step with the pieces, so bytes() and SaveToFile need no recount.
    m_size += bytes.size();
    m_pieces.append(Piece{std::move(bytes), QString(), 0});
}

void TExeStream::appendFile(const QString &fileName, qint64 size)
{
    m_size += size;
    m_pieces.append(Piece{QByteArray(), fileName, size});
}

void TExeStream::AddString(const QString &name, const QByteArray &text)
{
    // With an empty name not even the markers are appended.
    if (name.isEmpty())
        return;
    append(payloadRecord(name, text));
}

void TExeStream::AddString(const QString &name, const QString &text)
{
    AddString(name, toCp1251(text));
}

void TExeStream::AddFile(const QString &name, const QString &fileName)
{
    if (name.isEmpty())
        return;
    // A pipe or a device is never opened: its open or its read may not end.
    QFile file(fileName);
    // If opening fails here, nothing of this record has been appended yet, so no half record is
    // left.
    openForReading(file);
    const QByteArray upper = recordName(name);
    append("SO!#" + upper + char(0xB6));
    // The size is fixed now; when the records are written, no more than this is copied, even from
    // a file that has grown.
    appendFile(fileName, file.size());
    append("EO!#" + upper);
}

void TExeStream::AddStrings(const QString &name, const QStringList &lines)
{
    AddString(name, stringListBytes(lines));
}

QByteArray TExeStream::bytes() const
{
    QByteArray out;
    out.reserve(m_size);
    for (const Piece &piece : m_pieces)
        out += piece.file.isNull() ? piece.bytes : readFileBytes(piece.file).left(piece.fileSize);
    return out;
}

void TExeStream::SaveToFile(const QString &fileName)
{
    // A zero size means nothing is held, so the program file given at creation is read again; if
    // it is still empty, nothing is written.
    if (m_size == 0) {
        m_pieces.clear();
        m_size = 0;
        append(readFileBytes(m_fileName));
    }
    if (m_size == 0)
        return;
    // Written whole beside the target and put in its place once complete: a failure never
    // leaves a half-written program, a link stays a link and the program keeps its permissions.
    SafeFileWriter out(fileName);
    for (const Piece &piece : std::as_const(m_pieces)) {
        if (piece.file.isNull())
            out.write(piece.bytes);
        else
            out.appendFile(piece.file, piece.fileSize);
    }
    // Only commit puts the finished file in place of the target.
    out.commit();
}

QByteArray LoadFileAsString(const QString &fileName)
{
    return readFileBytes(fileName);
}

} // namespace vrl

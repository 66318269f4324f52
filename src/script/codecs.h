#pragma once
// Byte codecs of the script language: URL and Base64 coding, the two key scrambles, MD5 in
// hexadecimal and the run-length packer. They work on bytes; the text forms below go through
// the Windows-1251 bytes of the text, so stored data made by older programs reads the same.
#include <QByteArray>
#include <QString>

namespace vrl::script {

QByteArray UrlEncode(const QByteArray &bytes);
QByteArray UrlDecode(const QByteArray &bytes);

QByteArray Base64Encode(const QByteArray &bytes);
// Skips everything outside the alphabet; "=" ends the decoding after its group.
QByteArray Base64Decode(const QByteArray &bytes);

QByteArray XorScramble(const QByteArray &bytes, int key);
// Adds (or with reverse subtracts) the key byte at index i mod k to the byte at position i (from 1).
QByteArray AddScramble(const QByteArray &bytes, const QByteArray &key, bool reverse);

// 32 upper-case hexadecimal digits.
QString Md5Hex(const QByteArray &bytes);

// The longest output UnpackRle makes; a packed text that claims more is refused.
inline constexpr qint64 MaxUnpackedLength = qint64(256) * 1024 * 1024;

// expectedLength -1: the exact output length is computed first. Another value fixes the output
// length (cut, or filled with zero bytes).
QByteArray PackRle(const QByteArray &bytes, qint64 expectedLength = -1);
// Never reads past the end of the packed text: a marker or count cut off at the end ends the
// output. Raises vrl::Exception when the output would pass MaxUnpackedLength.
QByteArray UnpackRle(const QByteArray &packed, qint64 expectedLength = -1);

// Text forms on the Windows-1251 bytes.
QString urlEncodeText(const QString &text);
QString urlDecodeText(const QString &text);
QString base64EncodeText(const QString &text);
QString base64DecodeText(const QString &text);
QString xorScrambleText(const QString &text, int key);
QString addScrambleText(const QString &text, const QString &key, bool reverse);
QString md5HexText(const QString &text);
QString packRleText(const QString &text);
QString unpackRleText(const QString &text);

} // namespace vrl::script

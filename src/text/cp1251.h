#pragma once
// Windows-1251 text: the on-disk and byte-level form of every text of the system.
#include <QByteArray>
#include <QString>

namespace vrl {

QByteArray toCp1251(const QString &text);
QString fromCp1251(const QByteArray &bytes);
QString fromCp1251(const char *data, qsizetype size);

// One character <-> one byte; characters outside the code page become '?'.
unsigned char charToCp1251(QChar c);
QChar cp1251ToChar(unsigned char byte);

// Whether every character of the text exists in the code page.
bool isCp1251Encodable(const QString &text);

} // namespace vrl

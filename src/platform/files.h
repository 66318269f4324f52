#pragma once
// Whole-file reads and atomic writes with the class library's file errors.
#include <QByteArray>
#include <QString>

namespace vrl {

// EFOpenError "Cannot open file "<path>". <reason>" when the file cannot be read.
QByteArray readFileBytes(const QString &path);

// Written to a temporary file beside the target and renamed over it, so a failure never
// leaves a half-written file; EFCreateError "Cannot create file "<path>". <reason>".
void writeFileAtomically(const QString &path, const QByteArray &bytes);

QString openErrorMessage(const QString &path, const QString &reason);
QString createErrorMessage(const QString &path, const QString &reason);

} // namespace vrl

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

// A finished file put in place of the target in one step (the target replaced when it exists;
// both in one file system); EFCreateError naming the target when that fails.
void replaceFile(const QString &finished, const QString &target);

QString openErrorMessage(const QString &path, const QString &reason);
QString createErrorMessage(const QString &path, const QString &reason);
// "Cannot read file "<path>". <reason>": the file opened, but what it holds is not what it
// should be.
QString readErrorMessage(const QString &path, const QString &reason);

} // namespace vrl

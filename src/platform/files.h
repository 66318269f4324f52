#pragma once
// Whole-file reads and atomic writes with the class library's file errors, whose messages are
// in the interface's Russian.
#include <QByteArray>
#include <QString>

namespace vrl {

// EFOpenError "Не удается открыть файл "<path>". <reason>" when the file cannot be read.
QByteArray readFileBytes(const QString &path);

// Written to a temporary file beside the target and renamed over it, so a failure never
// leaves a half-written file; EFCreateError "Не удается создать файл "<path>". <reason>".
void writeFileAtomically(const QString &path, const QByteArray &bytes);

// A finished file put in place of the target in one step (the target replaced when it exists;
// both in one file system); EFCreateError naming the target when that fails.
void replaceFile(const QString &finished, const QString &target);

QString openErrorMessage(const QString &path, const QString &reason);
QString createErrorMessage(const QString &path, const QString &reason);
// "Не удается прочитать файл "<path>". <reason>": the file opened, but what it holds is not
// what it should be.
QString readErrorMessage(const QString &path, const QString &reason);
// The reason of a file not written because its folder could not be made.
QString folderNotCreatedReason();

} // namespace vrl

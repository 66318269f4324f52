#include "platform/files.h"

#include "text/exceptions.h"

#include <QFile>
#include <QSaveFile>

namespace vrl {

QString openErrorMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

QString createErrorMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(openErrorMessage(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EReadError(openErrorMessage(path, file.errorString()));
    return bytes;
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(createErrorMessage(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EFCreateError(createErrorMessage(path, file.errorString()));
}

} // namespace vrl

#include "platform/files.h"

#include "text/exceptions.h"

#include <QFile>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace vrl {

QString openErrorMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удается открыть файл \"%1\". %2").arg(path, reason);
}

QString createErrorMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удается создать файл \"%1\". %2").arg(path, reason);
}

QString readErrorMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удается прочитать файл \"%1\". %2").arg(path, reason);
}

QString folderNotCreatedReason()
{
    return QStringLiteral("Не удается создать папку.");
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

void replaceFile(const QString &finished, const QString &target)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(finished.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error)
        throw EFCreateError(createErrorMessage(target, QString::fromLocal8Bit(error.message())));
}

} // namespace vrl

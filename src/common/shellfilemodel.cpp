/*
 * Replaces the display text of a file model's size, kind and date columns with locale-formatted,
 * translated text; other cells and roles fall through to Qt. shellColumnText serves both a
 * file-model subclass and an identity proxy over a file dialog's own model, so both show the same
 * text.
 */
#include "common/shellfilemodel.h"

#include <QCoreApplication>
#include <QLocale>

namespace vrl {

namespace {

enum Column { Name, Size, Kind, Modified };

} // namespace

namespace {

// The locale's name of a kilobyte, as it writes one.
QString kilobyteUnit(const QLocale &locale)
{
    const QString one = locale.formattedDataSize(1024, 0, QLocale::DataSizeTraditionalFormat);
    // The unit is whatever follows the first space of the locale's text for 1024 bytes, so no unit
    // name is hard-coded.
    return one.mid(one.indexOf(u' ') + 1);
}

} // namespace

QString shellSizeText(qint64 bytes)
{
    const QLocale locale;
    // Rounds up: 1 byte and 1024 bytes both give 1, 1025 gives 2; a negative size counts as 0.
    return locale.toString((qMax<qint64>(bytes, 0) + 1023) / 1024) + u' ' + kilobyteUnit(locale);
}

QString shellKilobytesText(qint64 bytes)
{
    const QLocale locale;
    return locale.toString(double(qMax<qint64>(bytes, 0)) / 1024, 'f', 1) + u' ' + kilobyteUnit(locale);
}

std::optional<QString> shellColumnText(const QFileSystemModel &model, const QModelIndex &index)
{
    switch (index.column()) {
    case Size:
        // Folders show an empty size cell.
        return model.isDir(index) ? QString() : shellSizeText(model.size(index));
    case Kind:
        // Qt's translations hold the word in the file dialog's context; files keep their kind,
        // which follows the interface locale already.
        if (model.isDir(index))
            return QCoreApplication::translate("QFileDialog", "Folder");
        return std::nullopt;
    case Modified:
        // The date uses the default locale, not the system one.
        return QLocale().toString(model.lastModified(index), QLocale::ShortFormat);
    default:
        return std::nullopt;
    }
}

QVariant ShellFileModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid())
        if (const std::optional<QString> text = shellColumnText(*this, index))
            return *text;
    return QFileSystemModel::data(index, role);
}

QVariant ShellFileColumns::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid())
        if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
            if (const std::optional<QString> text = shellColumnText(*files, mapToSource(index)))
                return *text;
    return QIdentityProxyModel::data(index, role);
}

void useShellColumns(QFileDialog &dialog)
{
    // The dialog parents the proxy and so deletes it.
    dialog.setProxyModel(new ShellFileColumns(&dialog));
}

} // namespace vrl

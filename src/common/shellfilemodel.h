#pragma once
// File lists written as the shell's report view writes them in the interface language: sizes
// in whole kilobytes, dates in the short format of the interface locale, "Folder" and the file
// kinds translated. Qt's own file model takes sizes and dates from the system's locale,
// whatever the interface speaks, and has no translation of "Folder". The path picker's lists
// use ShellFileModel; the file dialogs, whose model is their own, show it through
// ShellFileColumns.
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

#include <optional>

namespace vrl {

// The text of a size, kind or date cell of a file model in the interface language; nothing
// for the other cells.
std::optional<QString> shellColumnText(const QFileSystemModel &model, const QModelIndex &index);

// A size as the shell's list shows it: kilobytes rounded up ("0" only for an empty file), in
// the locale's digits and unit.
QString shellSizeText(qint64 bytes);
// A size as the shell's properties of one file show it: kilobytes to one decimal ("5,9 кБ"),
// in the locale's digits and unit.
QString shellKilobytesText(qint64 bytes);

class ShellFileModel : public QFileSystemModel {
    Q_OBJECT
public:
    using QFileSystemModel::QFileSystemModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// Put between a file dialog's own model and its views (QFileDialog::setProxyModel).
class ShellFileColumns : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// Gives a file dialog these columns.
void useShellColumns(QFileDialog &dialog);

} // namespace vrl

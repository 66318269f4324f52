#pragma once
// TKLVEditFiles: a resource field. The button pops up a menu of the folders and files under
// ResPath (sorted, links not followed, at most 16 folders deep), built anew at every click;
// choosing a file shows its name and reports its full path. A double click clears the choice.
#include <QIcon>
#include <QList>
#include <QStringList>

#include <array>

#include "common/fileicons.h"
#include "common/klveditbtn.h"

class QMenu;

namespace vrl {

class TKLVEditFiles : public TKLVEditBtn {
    Q_OBJECT
    Q_PROPERTY(QString FullName READ getFullName)

public:
    // How many folders below ResPath the menu goes.
    static constexpr int MaxDepth = 16;

    explicit TKLVEditFiles(QWidget *parent = nullptr);

    // The folder whose tree the menu offers (native, ending with "/").
    QString ResPath;
    // Icons of the menu, picked by the icon indices (not owned: a copy of shared icons).
    QList<QIcon> ImageList;
    // Stored and not applied.
    QString Filter;

    // The index into ImageList of each kind of file (DirIndex, PicIndex, ...); 0 at first.
    int iconIndex(FileIcon kind) const { return m_iconIndices[size_t(kind)]; }
    void setIconIndex(FileIcon kind, int index) { m_iconIndices[size_t(kind)] = index; }
    // The index for a file name by its kind (see FileIconForName).
    int IconIndexForFile(const QString &name) const { return iconIndex(FileIconForName(name)); }

    // The chosen file relative to ResPath, elements joined by "\"; empty after a double click.
    QString getFullName() const { return m_fullName; }

    // Selects a path from code as a choice would (fileSelected fires): doubled separators
    // collapsed, the edit shows the file name.
    void SelectFile(const QString &path);

    // The menu of the last click (nullptr before the first) and the full path of every file
    // item offered since the control was made, indexed by the items' data.
    QMenu *menu() const { return m_menu; }
    const QStringList &paths() const { return m_paths; }

signals:
    // OnSelect: the full path of the chosen file (ResPath joined with FullName), or "" after
    // a double click in the edit.
    void fileSelected(const QString &path);

protected:
    void ButtonClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillMenu(QMenu *menu, const QString &folder, int depth);
    void chooseItem(int tag);
    QIcon iconFor(const QString &name) const;

    std::array<int, FileIconCount> m_iconIndices{};
    QMenu *m_menu = nullptr;
    QStringList m_paths;
    QString m_fullName;
};

} // namespace vrl

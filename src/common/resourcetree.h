#pragma once
// The project's resource folder as the resource editor and the path picker show it: one entry
// per file or folder in build order (pre-order, parents before children, each folder's
// entries sorted). A name with an extension counts as a file, a name without one as a folder
// (kept as the designer always showed them: "Photos.old" is a file, "README" a folder).
// Symbolic links are listed but never walked, so a link loop lists once and a link to an
// outside folder shows nothing of that folder.
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace vrl {

// The project's Res folder (native, ending with "/"), as the resource routines last set it.
inline QString ProjectResDir;
// The full path of every node of the resource editor's tree, in build order: entry i belongs
// to the node whose absolute index is i.
inline QStringList ResourcePaths;

struct ResourceEntry {
    int depth = 0;         // 0 for the entries of the resource folder itself
    bool file = false;     // the name has an extension
    bool link = false;     // a symbolic link (never walked)
    QString name;
    QString path;          // full path, native
    bool operator==(const ResourceEntry &) const = default;
};

// Whether the tree takes the name for a file: it has an extension (a dot anywhere).
bool HasExtension(const QString &name);

// Every entry below the folder in build order; a missing folder gives nothing.
QList<ResourceEntry> ListResourceEntries(const QString &folder);

// The icon index of a file name among the resource icons (the resource fields' indices).
int ResourceIconIndex(const QString &fileName);

// Fills the tree (cleared first) with one node per entry: files with their kind's icon as
// image, folders with the folder icon; returns the nodes in entry order (ResourceNodes).
QList<QTreeWidgetItem *> FillResourceTree(QTreeWidget *tree, const QList<ResourceEntry> &entries,
                                          const QList<QIcon> &icons);

// The absolute index of a node: its position in a pre-order walk of the whole tree.
int AbsoluteIndex(const QTreeWidgetItem *item);

} // namespace vrl

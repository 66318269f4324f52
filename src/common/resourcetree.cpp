/*
 * Walks a folder into a flat pre-order list of entries, then rebuilds a tree widget from that
 * list, tagging each node with its position in it. ListResourceEntries feeds FillResourceTree, and
 * AbsoluteIndex reads the tag back, so a node leads to the entry, and the path, at the same index.
 * Depth is the only link between consecutive entries: FillResourceTree expects each entry's depth
 * to be at most one more than the one before, as walk produces.
 */
#include "common/resourcetree.h"

#include "common/anyform.h"
#include "common/fileicons.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include <algorithm>

namespace vrl {

namespace {

// The node's absolute index travels with it, so a copy of the tree answers the same.
constexpr int kIndexRole = Qt::UserRole + 1;

void walk(const QString &folder, int depth, QList<ResourceEntry> &out)
{
    // The listing comes unsorted and lessText orders it, so files and folders interleave by name.
    QFileInfoList infos = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::NoSort);
    std::sort(infos.begin(), infos.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return lessText(a.fileName(), b.fileName()); });
    for (const QFileInfo &info : std::as_const(infos)) {
        ResourceEntry entry;
        entry.depth = depth;
        entry.name = info.fileName();
        entry.path = joinPath(folder, entry.name);
        // File or folder is decided by the dot alone, not by the file system.
        entry.file = HasExtension(entry.name);
        entry.link = info.isSymLink();
        out << entry;
        // Only real folders whose name has no dot and that are not links are entered; a folder
        // named "a.b" is listed as a file and its contents are skipped.
        if (!entry.file && !entry.link && info.isDir())
            walk(entry.path, depth + 1, out);
    }
}

} // namespace

bool HasExtension(const QString &name)
{
    return name.contains(u'.');
}

QList<ResourceEntry> ListResourceEntries(const QString &folder)
{
    QList<ResourceEntry> out;
    const QString root = withoutTrailingSlash(folder);
    // An empty path would make QDir list the working folder, so it yields an empty list instead.
    if (!root.isEmpty() && QFileInfo(root).isDir())
        walk(root, 0, out);
    return out;
}

int ResourceIconIndex(const QString &fileName)
{
    return ResourceIconIndex(FileIconForName(fileName));
}

QList<QTreeWidgetItem *> FillResourceTree(QTreeWidget *tree, const QList<ResourceEntry> &entries,
                                          const QList<QIcon> &icons)
{
    // Updates stay off while the tree is cleared and rebuilt, so it repaints once.
    tree->setUpdatesEnabled(false);
    tree->clear();
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(entries.size());
    // The open folder of each depth; a new entry hangs below the one of the depth above.
    QList<QTreeWidgetItem *> parents;
    const QIcon folderIcon = icons.value(ResourceIconIndex(FileIcon::Dir));
    QList<QTreeWidgetItem *> topLevel;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ResourceEntry &entry = entries[i];
        // Shrinking drops the deeper open folders: at depths 0, 1, 2, 1 the last entry cuts
        // parents to one item and hangs below the depth-0 folder.
        parents.resize(entry.depth);
        // Deeper nodes attach to their parent when built; depth-0 nodes are collected and added
        // together afterwards.
        auto *item = entry.depth == 0 ? new QTreeWidgetItem : new QTreeWidgetItem(parents.value(entry.depth - 1));
        item->setText(0, entry.name);
        item->setIcon(0, entry.file ? icons.value(ResourceIconIndex(entry.name)) : folderIcon);
        // The tag is the entry's index, independent of the node's place among siblings.
        item->setData(0, kIndexRole, int(i));
        if (entry.depth == 0)
            topLevel << item;
        parents << item;
        nodes << item;
    }
    tree->addTopLevelItems(topLevel);
    tree->setUpdatesEnabled(true);
    return nodes;
}

int AbsoluteIndex(const QTreeWidgetItem *item)
{
    // A null node gives -1; a node without the tag reads as 0.
    return item ? item->data(0, kIndexRole).toInt() : -1;
}

} // namespace vrl

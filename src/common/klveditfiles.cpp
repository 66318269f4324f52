/*
 * On each button click (unless the base aborts it), a fresh popup menu is built from the tree
 * under ResPath, with a submenu per folder and an action per file. Each file action carries a tag
 * that indexes m_paths, which only grows. Choosing an action shows the file name in the edit,
 * keeps the path below ResPath in m_fullName and reports ResPath joined with it. SelectFile
 * reports a path given by code, and a double click in the edit clears the choice and reports "".
 */
#include "common/klveditfiles.h"

#include "platform/paths.h"

#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

namespace vrl {
namespace {

// Menus take "&" as the hot-key sign; a file name shows it as it is.
QString menuText(const QString &name)
{
    QString text = name;
    text.replace(u'&', QStringLiteral("&&"));
    return text;
}

// A run of one repeated separator becomes a single one: "res//img\\\\a.png" gives "res/img\a.png",
// while "a/\b" stays as it is because the run must repeat the same character.
QString collapseDoubledSeparators(const QString &path)
{
    QString out = path;
    static const QRegularExpression doubled(QStringLiteral("([\\\\/])\\1+"));
    out.replace(doubled, QStringLiteral("\\1"));
    return out;
}

// The text after the last "/" or "\": "a/b\c.txt" gives "c.txt". With neither present both
// searches give -1, so the cut starts at 0 and the whole path is returned.
QString fileNamePart(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

} // namespace

TKLVEditFiles::TKLVEditFiles(QWidget *parent) : TKLVEditBtn(parent)
{
}

void TKLVEditFiles::ButtonClick()
{
    TKLVEditBtn::ButtonClick();
    if (clickAborted())
        return;
    // The previous menu is released through the event loop, not at once. m_paths is not cleared,
    // so tags handed out for earlier menus still index their paths.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("FilesMenu"));
    fillMenu(m_menu, ResPath, 0);
    m_menu->popup(QCursor::pos());
}

void TKLVEditFiles::fillMenu(QMenu *menu, const QString &folder, int depth)
{
    if (folder.isEmpty())
        return;
    // Hidden and system entries are listed as well.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System;
    for (const QString &name : sortedEntries(folder, all)) {
        const QString path = joinPath(folder, name);
        const QFileInfo info(path);
        if (info.isDir()) {
            // A linked folder gets no submenu at all, while a linked file is still offered below.
            if (info.isSymLink())
                continue;
            QMenu *sub = menu->addMenu(iconFor(name), menuText(name));
            // A folder met at depth MaxDepth still gets its submenu, but that submenu stays empty.
            if (depth < MaxDepth)
                fillMenu(sub, path, depth + 1);
            continue;
        }
        // The tag is the position the path is about to take: with 3 paths stored, this file gets
        // tag 3.
        const int tag = int(m_paths.size());
        m_paths << path;
        QAction *item = menu->addAction(iconFor(name), menuText(name));
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { chooseItem(tag); });
    }
}

QIcon TKLVEditFiles::iconFor(const QString &name) const
{
    const int index = IconIndexForFile(name);
    // A negative index or one past ImageList gives a null icon, so the item shows no picture.
    return index >= 0 && index < ImageList.size() ? ImageList.at(index) : QIcon();
}

void TKLVEditFiles::chooseItem(int tag)
{
    const QString path = m_paths.at(tag);
    TKLVEditBtn::putText(fileNamePart(path));
    // Cuts by length only: as many leading characters as ResPath has with a trailing slash. With
    // ResPath "/res/" and path "/res/img/a.png", this gives "img/a.png".
    const QString relative = path.mid(withTrailingSlash(ResPath).size());
    m_fullName = toStoredPath(collapseDoubledSeparators(relative));
    // The reported path is rebuilt from the stored form, not taken from the menu's path.
    emit fileSelected(joinPath(ResPath, fromStoredPath(m_fullName)));
}

void TKLVEditFiles::SelectFile(const QString &path)
{
    const QString collapsed = collapseDoubledSeparators(path);
    // The signal fires before the edit shows the new name, and m_fullName is left as it was.
    emit fileSelected(collapsed);
    TKLVEditBtn::putText(fileNamePart(collapsed));
}

bool TKLVEditFiles::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit() && event->type() == QEvent::MouseButtonDblClick) {
        m_fullName.clear();
        emit fileSelected(QString());
    }
    return TKLVEditBtn::eventFilter(watched, event);
}

} // namespace vrl

/*
 * Shows pictures in a TMImage from a single resource file or from a folder slideshow. putPicPath
 * collects the picture files of a folder into m_files, and every navigation call goes through
 * showEntry, which loads an entry and records its index. Paths are stored joined with backslashes
 * and pass through collapseBackslashes and objectFilePath before use.
 */
#include "objects/vlnimage.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include "objects/picture.h"
#include "objects/vlnmemo.h"

namespace vrl {

TVLNImage::TVLNImage(QWidget *parent)
    : TMImage(parent), DesignObject(this)
{
    setGeometry(20, 20, 60, 60);
    putStretch(true);
}

void TVLNImage::putResFile(const QString &path)
{
    m_resFile = path;
    const QString local = objectFilePath(path);
    // A missing file leaves the current picture as it was, though the new name is still kept.
    if (!path.isEmpty() && QFileInfo(local).isFile())
        setPicture(loadPicture(local));
}

void TVLNImage::putPicPath(const QString &folder)
{
    const QString local = objectFilePath(folder);
    // An empty or missing folder changes nothing, so the earlier list and index stay.
    if (folder.isEmpty() || !QFileInfo(local).isDir())
        return;
    static const QStringList exts = {".BMP", ".JPG", ".JPEG", ".GIF", ".PNG", ".PCX", ".TGA",
                                     ".TIF", ".TIFF", ".WMF", ".EMF", ".DIB", ".ICO"};
    m_files.clear();
    m_folder = folder;
    const QStringList names = QDir(local).entryList(QDir::Files | QDir::Hidden | QDir::System,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const int dot = name.lastIndexOf(u'.');
        // The extension is compared in upper case, so ".png" matches; names without a dot are
        // skipped.
        if (dot >= 0 && exts.contains(name.mid(dot).toUpper()))
            m_files << folder + u'\\' + name;
    }
    if (!m_files.isEmpty())
        showEntry(0);
}

QString TVLNImage::getFileName() const
{
    if (m_fileIndex < 0 || m_fileIndex >= m_files.size())
        return {};
    return collapseBackslashes(m_files.at(m_fileIndex));
}

void TVLNImage::showEntry(int index)
{
    // The picture is loaded before the index changes, so the index moves only once loading has
    // returned.
    const QImage image = loadPicture(objectFilePath(collapseBackslashes(m_files.at(index))));
    m_fileIndex = index;
    setPicture(image);
}

void TVLNImage::putFileIndex(int index)
{
    if (!m_files.isEmpty() && index >= 0 && index < m_files.size())
        showEntry(index);
}

void TVLNImage::FirstImage()
{
    if (!m_files.isEmpty())
        showEntry(0);
}

void TVLNImage::LastImage()
{
    if (!m_files.isEmpty())
        showEntry(int(m_files.size()) - 1);
}

void TVLNImage::NextImage()
{
    // Steps forward and wraps from the last file to the first; with fewer than two files it does
    // nothing.
    if (m_files.size() >= 2)
        showEntry(m_fileIndex + 1 >= m_files.size() ? 0 : m_fileIndex + 1);
}

void TVLNImage::BackImage()
{
    // Steps back and wraps from the first file to the last, so with 3 files index 0 goes to 2.
    if (m_files.size() >= 2)
        showEntry(m_fileIndex - 1 < 0 ? int(m_files.size()) - 1 : m_fileIndex - 1);
}

void TVLNImage::RandomImage()
{
    if (!m_files.isEmpty())
        showEntry(int(QRandomGenerator::global()->bounded(qsizetype(m_files.size()))));
}

} // namespace vrl

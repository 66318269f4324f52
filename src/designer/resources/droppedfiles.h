#pragma once
// Files and folders dropped on the main window or the design surface. Each item is sorted by
// kind: a folder, an icon, a picture or any other file. For the first three a small menu asks
// what to make of it (one item after the other, after the drop itself has ended); any other
// file becomes a link label at once. New objects appear at SurfaceMousePos; the files they
// use are copied into the project's Res folder.
//
// A link label and an album picture carry a script line with the dropped path in it. A path
// that cannot stand unchanged in that line (the script compiler would cut, split or evaluate
// it) is refused with a message, and nothing is created or copied. So is an item that is no
// regular file and no folder once its links are followed (a device, a pipe, a socket): its
// content may not end, so it is never read; a folder taken as a picture, a button, the icon or
// a cursor, a file taken as an album, and a file larger than what the designer reads whole.
// A picture or a button is made only of a file the picture loader reads, and a copy goes into
// Res only where the build takes it from (never through a link): a refused drop leaves nothing.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace vrl {

class DesignerServices;

// The path of the item being handled; the drop menus act on it.
inline QString DroppedFilePath;

// When set, answers the drop menus instead of the user: the chosen item, nullptr to dismiss.
inline std::function<QAction *(QMenu &menu)> dropMenuHook;

// Which menu an item gets: "dnd_Folders", "dnd_Icons", "dnd_Images", or "link" for a file that
// becomes a link label at once. The extension is compared exactly: "ico" for icons, a
// substring of "bmp jpg gif jpeg ico pcx png tif tiff pdd psd rgb bw rla sgi pcc tga vda dib"
// for pictures ("PNG" is none; "mp" is one).
QString DropMenuName(const QString &path);

// The click line of a link label: Run("<path>") for a path outside the project folder, or
// Run(`<Prog_Dir>\<path inside it, "\" between elements>`) for one inside: in back quotes, so
// that the built program reads it as text, with its own folder put in for the placeholder.
QString LinkScriptLine(const QString &path, const QString &projectDir);
// The create line of an album picture: Name.ImageDir=`<Prog_Dir>\Albums\<folder>`.
QString AlbumScriptLine(const QString &objectName, const QString &folderName);
// The name an album's copy gets in the folder `albums`: the dropped folder's own name made
// storable (StorableResourceName), or on a clash that name with "_2", "_3", ... appended, which stands in the create line wherever the
// name itself does (the shell's "Copy of ..." would bring blanks into it). Names that differ
// only in case clash, as they do where the built program runs.
QString AlbumFolderName(const QString &albums, const QString &name);
// "" when the line holds only characters of Windows-1251 (the form file's) and the script
// compiler turns it into one statement whose argument is the path as written, in its quotes,
// and evaluates to exactly that path; otherwise the
// message that refuses the dropped name. Nothing the line names is ever run.
QString LinkLineRefusal(const QString &path, const QString &projectDir);
QString AlbumLineRefusal(const QString &objectName, const QString &folderName);

class DroppedFiles : public QObject {
    Q_OBJECT
public:
    explicit DroppedFiles(DesignerServices *main);
    ~DroppedFiles() override;

    QMenu *dnd_Folders, *dnd_Icons, *dnd_Images;

    // One item after the other; a menu waits for its answer before the next item.
    void DispatchDroppedFiles(const QStringList &paths);

    // The actions. Each returns the object it made (nullptr when it made none or refused).
    QWidget *DropImage(const QString &path);
    QWidget *DropSkinButton(const QString &path);
    QWidget *DropAlbomImage(const QString &path);
    QWidget *DropLabelLink(const QString &path);
    void DropMainCursor(const QString &path);
    void DropHandCursor(const QString &path);
    void DropProgramIcon(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenu *makeMenu(const char *name, const QList<std::pair<const char *, std::function<void()>>> &items);
    // Deselect all, make the object current, refresh the inspector.
    void makeCurrent(QWidget *object);
    void dropCursor(const QString &path, bool hover);
    void refuse(const QString &message);
    // What each action takes: a file made into `what` ("изображение", ...), or a folder.
    // Refuses what it does not take with a message before anything is made, copied or read:
    // true when it did.
    bool refusedFile(const QString &path, const QString &what);
    bool refusedFolder(const QString &path);
    // A copy into Res/<subFolder> that the build would not take (a link on the way), or of a
    // file that is no picture where the object shows one (`picture`), is refused with a
    // message before anything is made or copied: true when it was.
    bool refusedCopy(const QString &path, const QString &what, const QString &subFolder, bool picture);

    DesignerServices *m_designer;
    QWidget *m_main;   // the main window, which files are dropped on
};

// The dropped-files handler of the main window.
inline DroppedFiles *FileDrops = nullptr;

} // namespace vrl

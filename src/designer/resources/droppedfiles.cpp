/*
 * Handles files and folders dragged onto the main window. An event filter accepts drags of local
 * files, records where over the surface they landed and, after the drop, hands each path to a menu
 * chosen by its kind. Each menu item turns the path into part of the project: an image or
 * skin-button object with a copied resource, a photo-album image whose folder is copied to Albums,
 * a link label whose script runs the path, the program icon, or a cursor in the project settings.
 * Before an album or link object is made, its script line is compiled and evaluated alone to prove
 * that it keeps the path. DroppedFilePath and SurfaceMousePos carry the current path and drop
 * point to the handlers.
 */
#include "designer/resources/droppedfiles.h"

#include "builder/form6.h"
#include "common/fileicons.h"
#include "common/runstate.h"
#include "designer/designerservices.h"
#include "designer/formio/formbridge.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/published.h"
#include "designer/resources/resourcefiles.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/pe/icons.h"
#include "platform/pictures.h"
#include "platform/shellfiles.h"
#include "script/fields.h"
#include "script/preprocessor.h"
#include "script/scripthost.h"
#include "script/tvlnscript.h"
#include "script/values.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace vrl {

namespace {

// Metafiles too: the picture loader reads them.
const QString kPictureExtensions =
    QStringLiteral("bmp jpg gif jpeg ico pcx png tif tiff pdd psd rgb bw rla sgi pcc tga vda dib wmf emf");
// Prefix that marks a path as relative to the project folder in generated script lines, e.g.
// "<Prog_Dir>\Albums\Trip".
const QString kProgDir = QStringLiteral("<Prog_Dir>\\");

// Letters a-z become A-Z, as the compiler does outside quotes; nothing else changes.
QString upperAZ(const QString &text)
{
    // Only ASCII a-z change, so Cyrillic and other letters keep their case, and a comparison with
    // compiled output matches character for character.
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

// Text in back quotes; a final backslash gets "[]" after it, which the executor takes out, so
// that it does not keep the closing quote open.
QString backQuoted(const QString &text)
{
    // "C:\Pics\" becomes `C:\Pics\[]`, while "a\b" becomes `a\b`.
    return u'`' + text + (text.endsWith(u'\\') ? QStringLiteral("[]") : QString()) + u'`';
}

QString cleanAbsolute(const QString &path)
{
    // The path is made absolute, with "." and ".." removed, so that prefixes compare correctly in
    // linkArgument.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The engine that evaluates the argument shows nothing and runs nothing.
class SilentScriptHost : public script::ScriptHost {
public:
    // Script errors are ignored rather than asked about, so evaluation never stops at a question.
    script::ErrorChoice askScriptError(const QString &) override { return script::ErrorChoice::Ignore; }
    void showMessage(const QString &) override {}
};

QString evaluated(const QString &text)
{
    // A fresh script is made for each call and is the current engine only while this scope lives,
    // so EvaluateToString uses this engine.
    SilentScriptHost host;
    script::TVLNScript script(&host);
    script::CurrentEngineScope current(script.engine());
    return script::EvaluateToString(text);
}

QString refusal(const QString &path, const QString &line)
{
    return QStringLiteral("Путь \"%1\" нельзя записать в строку сценария %2 без изменений: "
                          "переименуйте файл или папку и перетащите снова.")
        .arg(path, line);
}

// A call written into a name would run at the built program's start; it is never evaluated
// here either.
bool holdsCall(const QString &text)
{
    // Starts at index 1: an opening parenthesis counts as a call only after a letter, digit or
    // underscore, so "Photos (2)" passes but "f(x)" does not.
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == u'(' && (text[i - 1].isLetterOrNumber() || text[i - 1] == u'_'))
            return true;
    return false;
}

// The line compiled alone; "" unless it gives exactly one line.
QString compiledAlone(const QString &line)
{
    // PreprocessScript rewrites the list in place; a line that expands to several lines, or to
    // none, is treated as changed.
    QStringList lines{line};
    script::PreprocessScript(lines);
    return lines.size() == 1 ? lines.constFirst() : QString();
}

// The compiled argument holds what was written: a literal in double quotes that is the path,
// or the "<Prog_Dir>\..." form in back quotes (text the built program reads, with the
// placeholder put in by the build), which evaluates to itself: nothing of the path is read as
// a variable, a call or an escape.
bool argumentKept(const QString &field, const QString &written, bool quoted)
{
    // For a path outside the project, e.g. C:\Docs\a.txt, the field must be exactly that path in
    // double quotes and must evaluate back to C:\Docs\a.txt.
    if (quoted) {
        const QString literal = u'"' + written + u'"';
        return field == literal && evaluated(field) == written;
    }
    // The project-relative form needs something after the prefix; "<Prog_Dir>\" alone is refused.
    if (!written.startsWith(kProgDir) || written.size() == kProgDir.size())
        return false;
    // Both the text and its evaluation must match, so any character the compiler or the evaluator
    // alters shows up as a difference.
    return field == backQuoted(written) && evaluated(field) == written;
}

bool runLineKeeps(const QString &line, const QString &written, bool quoted)
{
    // A call is refused before compiling, so nothing in the path is ever evaluated.
    if (holdsCall(written))
        return false;
    // Any exception from the preprocessor or the evaluator counts as a changed line, not as an
    // error shown to the user.
    try {
        const QString compiled = compiledAlone(line);
        // The compiled line must be a RUN whose tab-field count is 1; anything else, such as an
        // extra command, means the path changed the line.
        if (compiled.isEmpty() || script::GetTabField(compiled, 0, true, true) != QLatin1String("RUN")
            || script::CountTabFields(compiled, true) != 1)
            return false;
        return argumentKept(script::GetTabField(compiled, 1, true, true), written, quoted);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

QString DropMenuName(const QString &path)
{
    // Folders are checked before the extension, so a folder named "x.png" still gets the folder
    // menu.
    if (QFileInfo(path).isDir())
        return QStringLiteral("dnd_Folders");
    const QString ext = FileExtension(QFileInfo(withoutTrailingSlash(path)).fileName()).mid(1);
    if (ext == QLatin1String("ico"))
        return QStringLiteral("dnd_Icons");
    if (!ext.isEmpty() && kPictureExtensions.contains(ext))
        return QStringLiteral("dnd_Images");
    // Anything that is not a folder, an icon or a listed picture, including a file without an
    // extension, becomes a link label with no menu.
    return QStringLiteral("link");
}

namespace {

// The argument of a link line and whether it is quoted.
std::pair<QString, bool> linkArgument(const QString &path, const QString &projectDir)
{
    const QString full = cleanAbsolute(path);
    if (!projectDir.isEmpty() && PathIsInside(full, projectDir) && full != cleanAbsolute(projectDir)) {
        // The +1 skips the separator after the project folder.
        const QString rest = full.mid(cleanAbsolute(projectDir).size() + 1);
        return {kProgDir + toStoredPath(rest), false};
    }
    return {full, true};
}

} // namespace

QString LinkScriptLine(const QString &path, const QString &projectDir)
{
    const auto [argument, quoted] = linkArgument(path, projectDir);
    // Absolute paths go in double quotes as they are; project-relative ones go through backQuoted.
    return quoted ? QStringLiteral("Run(\"") + argument + QStringLiteral("\")") : QStringLiteral("Run(") + backQuoted(argument) + u')';
}

QString AlbumScriptLine(const QString &objectName, const QString &folderName)
{
    // Gives, for example, Image_1.ImageDir=`<Prog_Dir>\Albums\Trip`.
    return objectName + QStringLiteral(".ImageDir=") + backQuoted(kProgDir + QStringLiteral("Albums\\") + folderName);
}

QString AlbumFolderName(const QString &albums, const QString &name)
{
    // Gives the stored form of the folder's name, or the first variant FirstFittingName offers for
    // which nothing exists in Albums, not even a dangling symlink.
    return FirstFittingName(albums, StorableResourceName(name), false, [](const QString &path) {
        return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    });
}

QString LinkLineRefusal(const QString &path, const QString &projectDir)
{
    // Builds the same line DropLabelLink will write, then checks both its encoding and a
    // compile-and-evaluate round trip; an empty result means the line is fine.
    const QString line = LinkScriptLine(path, projectDir);
    const auto [argument, quoted] = linkArgument(path, projectDir);
    // The form file holds the line in Windows-1251: a character beyond it would come back as "?".
    return isCp1251Encodable(line) && runLineKeeps(line, argument, quoted) ? QString() : refusal(path, line);
}

QString AlbumLineRefusal(const QString &objectName, const QString &folderName)
{
    const QString line = AlbumScriptLine(objectName, folderName);
    const QString written = kProgDir + QStringLiteral("Albums\\") + folderName;
    bool kept = !holdsCall(written) && isCp1251Encodable(line);
    if (kept) {
        try {
            const QString compiled = compiledAlone(line);
            // The compiler upper-cases ASCII outside quotes, so the expected prefix is upper-cased
            // the same way; the compiled output must also contain no tab.
            const QString target = upperAZ(objectName + QStringLiteral(".ImageDir="));
            kept = compiled.startsWith(target) && !compiled.contains(u'\t')
                   && argumentKept(compiled.mid(target.size()), written, false);
        } catch (const std::exception &) {
            kept = false;
        }
    }
    // This refusal names the album folder, not the source path.
    return kept ? QString() : refusal(folderName, line);
}

// --- the handler --------------------------------------------------------------------------------

DroppedFiles::DroppedFiles(DesignerServices *main)
    : QObject(main->MainWindow())
    , m_designer(main)
    , m_main(main->MainWindow())
{
    setObjectName(QStringLiteral("DroppedFiles"));
    // FileDrops points at the live handler; the destructor clears it only while it still points
    // here.
    FileDrops = this;
    // Both wrappers read DroppedFilePath when the item fires, not when the menu is built, so each
    // menu serves every drop. Two wrappers exist because the handlers return either a widget or
    // nothing.
    const auto guarded = [this](QWidget *(DroppedFiles::*action)(const QString &)) {
        return [this, action] { runUserInput(m_main, [&] { (this->*action)(DroppedFilePath); }); };
    };
    const auto guardedVoid = [this](void (DroppedFiles::*action)(const QString &)) {
        return [this, action] { runUserInput(m_main, [&] { (this->*action)(DroppedFilePath); }); };
    };
    dnd_Folders = makeMenu("dnd_Folders", {{"Фото альбом", guarded(&DroppedFiles::DropAlbomImage)},
                                           {"Ярлык к папке", guarded(&DroppedFiles::DropLabelLink)}});
    dnd_Icons = makeMenu("dnd_Icons", {{"Иконка программы", guardedVoid(&DroppedFiles::DropProgramIcon)},
                                       {"Главный курсор", guardedVoid(&DroppedFiles::DropMainCursor)},
                                       {"Курсор наведения", guardedVoid(&DroppedFiles::DropHandCursor)},
                                       {"Изображение", guarded(&DroppedFiles::DropImage)}});
    dnd_Images = makeMenu("dnd_Images", {{"Изображение", guarded(&DroppedFiles::DropImage)},
                                         {"Кнопку", guarded(&DroppedFiles::DropSkinButton)}});
    m_main->setAcceptDrops(true);
    m_main->installEventFilter(this);
}

DroppedFiles::~DroppedFiles()
{
    if (FileDrops == this)
        FileDrops = nullptr;
}

QMenu *DroppedFiles::makeMenu(const char *name, const QList<std::pair<const char *, std::function<void()>>> &items)
{
    // Each menu opens with a disabled "Добавить как..." heading and a separator. Items are named
    // name_1, name_2 and so on in order, e.g. dnd_Icons_3 for "Курсор наведения".
    auto *menu = new QMenu(m_main);
    menu->setObjectName(QLatin1String(name));
    QAction *head = menu->addAction(QStringLiteral("Добавить как..."));
    head->setObjectName(QLatin1String(name) + QStringLiteral("_Head"));
    head->setEnabled(false);
    menu->addSeparator();
    int n = 1;
    for (const auto &[caption, action] : items) {
        QAction *item = menu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QLatin1String(name) + QStringLiteral("_") + QString::number(n++));
        connect(item, &QAction::triggered, this, action);
    }
    return menu;
}

bool DroppedFiles::eventFilter(QObject *watched, QEvent *event)
{
    // Only the main window's events are handled here; events of other watched objects fall through
    // to the default.
    if (watched != m_main)
        return QObject::eventFilter(watched, event);
    const auto localFiles = [](const QMimeData *data) {
        QStringList paths;
        if (data && data->hasUrls())
            for (const QUrl &url : data->urls())
                if (url.isLocalFile() && !url.toLocalFile().isEmpty())
                    paths << url.toLocalFile();
        return paths;
    };
    switch (event->type()) {
    case QEvent::DragEnter:
    // A drag is accepted only if it carries at least one non-empty local file URL, so web links
    // and plain text are left alone.
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (localFiles(drag->mimeData()).isEmpty())
            return QObject::eventFilter(watched, event);
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = localFiles(drop->mimeData());
        if (paths.isEmpty())
            return QObject::eventFilter(watched, event);
        // A drop over the surface places the objects where it landed.
        if (TForm2 *surface = m_designer->surface()) {
            // The drop position is mapped into surface coordinates; a drop outside the surface
            // keeps the previous SurfaceMousePos.
            const QPoint at = surface->mapFrom(m_main, drop->position().toPoint());
            if (surface->rect().contains(at))
                SurfaceMousePos = at;
        }
        drop->acceptProposedAction();
        // The drop ends first; the menus then ask one item after the other.
        QTimer::singleShot(0, this, [this, paths] { DispatchDroppedFiles(paths); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void DroppedFiles::DispatchDroppedFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        // Empty paths, and those that refusedAsSpecialFile rejects, are skipped without a menu.
        if (path.isEmpty() || refusedAsSpecialFile(m_main, path))
            continue;
        // Set before the menu opens, because the item handlers read the path from it.
        DroppedFilePath = path;
        const QString kind = DropMenuName(path);
        QMenu *menu = kind == QLatin1String("dnd_Folders") ? dnd_Folders
                      : kind == QLatin1String("dnd_Icons") ? dnd_Icons
                      : kind == QLatin1String("dnd_Images") ? dnd_Images
                                                            : nullptr;
        if (!menu) {
            // Paths with no menu become link labels directly.
            runGuarded([&] { DropLabelLink(path); });
            continue;
        }
        // dropMenuHook, when set, replaces the popup and returns the chosen action; a null result
        // means nothing was chosen.
        QAction *chosen = dropMenuHook ? dropMenuHook(*menu) : menu->exec(QCursor::pos());
        // exec has triggered its choice already; a hook's choice is triggered here.
        if (dropMenuHook && chosen && chosen->isEnabled())
            chosen->trigger();
    }
}

void DroppedFiles::makeCurrent(QWidget *object)
{
    // Clears the surface selection, selects only the new object, records its component index and
    // calls SetProp.
    TForm2 *surface = m_designer->surface();
    surface->ClearCTRL();
    surface->AddControl(object);
    SelectedObjectIndex = surface->ComponentIndex(object);
    m_designer->SetProp();
}

void DroppedFiles::refuse(const QString &message)
{
    messageBox(m_main, QStringLiteral("Vorlane VRL"), message, QMessageBox::Ok, QMessageBox::Warning);
}

bool DroppedFiles::refusedFile(const QString &path, const QString &what)
{
    // The checks run in order: special file, folder, then a size beyond kWholeFileLimit. Each
    // refusal shows its own message and returns true.
    if (refusedAsSpecialFile(m_main, path))
        return true;
    const QFileInfo info(path);
    if (info.isDir()) {
        refuse(QStringLiteral("\"%1\" - папка: ее нельзя добавить как %2, для этого нужен файл.")
                   .arg(QDir::toNativeSeparators(path), what));
        return true;
    }
    // The copy would be read whole later, and refused then: it is not made at all.
    if (info.size() > kWholeFileLimit) {
        refuse(fileTooLargeMessage(QDir::toNativeSeparators(path)));
        return true;
    }
    return false;
}

bool DroppedFiles::refusedCopy(const QString &path, const QString &what, const QString &subFolder, bool picture)
{
    // The subfolder's refusal text, when not empty, is shown and ends the drop before the picture
    // is tried.
    if (const QString refusal = ResourceFolderRefusal(subFolder); !refusal.isEmpty()) {
        refuse(refusal);
        return true;
    }
    // The object shows the copy: a file that is no picture it can show is refused before a
    // copy or an object is made.
    if (picture) {
        try {
            // Only EInvalidGraphic is caught here; other errors from loadPicture pass on to the
            // caller's guard.
            loadPicture(path);
        } catch (const EInvalidGraphic &e) {
            refuse(QStringLiteral("\"%1\" нельзя добавить как %2: %3").arg(QDir::toNativeSeparators(path), what, e.message()));
            return true;
        }
    }
    return false;
}

bool DroppedFiles::refusedFolder(const QString &path)
{
    if (refusedAsSpecialFile(m_main, path))
        return true;
    if (!QFileInfo(path).isDir()) {
        refuse(QStringLiteral("\"%1\" - не папка: фото альбом делается только из папки.").arg(QDir::toNativeSeparators(path)));
        return true;
    }
    return false;
}

QWidget *DroppedFiles::DropImage(const QString &path)
{
    const QString what = QStringLiteral("изображение");
    // Refusals run before AddResource, so a refused drop leaves neither a copy nor an object.
    if (refusedFile(path, what) || refusedCopy(path, what, QStringLiteral("Sprites"), true))
        return nullptr;
    // A copy that fails makes no object.
    const QString resource = AddResource(path, QStringLiteral("Sprites"));
    // The object is named with the next free Image_ name only after the copy has been made.
    const QString name = m_designer->NextFreeObjectName(QStringLiteral("Image_"));
    QWidget *object = m_designer->CreateDesignObject(QStringLiteral("TVLNImage"), name);
    setPublishedProperty(object, QStringLiteral("AutoSize"), true);
    // A file the picture classes cannot read raises here; the object stays.
    object->setProperty("ResFile", resource);
    moveWithinSurface(object, SurfaceMousePos);
    makeCurrent(object);
    return object;
}

QWidget *DroppedFiles::DropSkinButton(const QString &path)
{
    const QString what = QStringLiteral("кнопку");
    if (refusedFile(path, what) || refusedCopy(path, what, QStringLiteral("Buttons"), true))
        return nullptr;
    const QString resource = AddResource(path, QStringLiteral("Buttons"));
    const QString name = m_designer->NextFreeObjectName(QStringLiteral("SkinButton_"));
    QWidget *object = m_designer->CreateDesignObject(QStringLiteral("TVLNSkinBtn"), name);
    object->setProperty("ResFile", resource);
    // The caption defaults to the object's own name, e.g. SkinButton_1.
    setPublishedProperty(object, QStringLiteral("Caption"), name);
    moveWithinSurface(object, SurfaceMousePos);
    makeCurrent(object);
    return object;
}

QWidget *DroppedFiles::DropAlbomImage(const QString &path)
{
    if (refusedFolder(path))
        return nullptr;
    // Without a trailing slash, fileName gives the folder's own name.
    const QString source = withoutTrailingSlash(path);
    const QString albums = joinPath(ProjectDir, QStringLiteral("Albums"));
    // Refused when the Albums folder lies inside the source folder, since the copy would land
    // inside what is being copied.
    if (PathIsInside(albums, source)) {
        refuse(QStringLiteral("Папку \"%1\" нельзя скопировать в ее собственную папку Albums.").arg(source));
        return nullptr;
    }
    // The name the copy will really get decides the line, before anything is made.
    const QString folderName = AlbumFolderName(albums, QFileInfo(source).fileName());
    const QString name = m_designer->NextFreeObjectName(QStringLiteral("Image_"));
    const QString problem = AlbumLineRefusal(name, folderName);
    if (!problem.isEmpty()) {
        refuse(problem);
        return nullptr;
    }
    // The object is created only after the line has been checked, so a refusal leaves nothing
    // behind.
    QWidget *object = m_designer->CreateDesignObject(QStringLiteral("TVLNImage"), name);
    setPublishedProperty(object, QStringLiteral("Proportional"), true);
    setPublishedProperty(object, QStringLiteral("Center"), true);
    QDir().mkpath(albums);
    QStringList written;
    shellCopy(source, joinPath(albums, folderName), &written);
    // shellCopy may give the copy another name, so the name of the first written path is used; the
    // planned name is the fallback when nothing is reported.
    const QString copied = written.isEmpty() ? folderName : QFileInfo(written.constFirst()).fileName();
    // Only design objects carry script lists; any other object gets no ImageDir line.
    if (auto *design = dynamic_cast<DesignObject *>(object))
        design->scriptList(ScriptEvent::CodeCreate) << AlbumScriptLine(name, copied);
    moveWithinSurface(object, SurfaceMousePos);
    makeCurrent(object);
    return object;
}

QWidget *DroppedFiles::DropLabelLink(const QString &path)
{
    if (refusedAsSpecialFile(m_main, path))
        return nullptr;
    // The check uses the current ProjectDir, so a path inside the project gets the <Prog_Dir>
    // form.
    const QString problem = LinkLineRefusal(path, ProjectDir);
    if (!problem.isEmpty()) {
        refuse(problem);
        return nullptr;
    }
    const QString name = m_designer->NextFreeObjectName(QStringLiteral("Link_"));
    QWidget *object = m_designer->CreateDesignObject(QStringLiteral("TVLNLabel"), name);
    moveWithinSurface(object, SurfaceMousePos);
    setPublishedProperty(object, QStringLiteral("AutoSize"), true);
    setPublishedProperty(object, QStringLiteral("UrlStyle"), true);
    setPublishedProperty(object, QStringLiteral("Caption"), QFileInfo(withoutTrailingSlash(path)).fileName());
    setPublishedProperty(object, QStringLiteral("HandCursor"), true);
    if (auto *design = dynamic_cast<DesignObject *>(object))
        design->scriptList(ScriptEvent::CodeList) << LinkScriptLine(path, ProjectDir);
    makeCurrent(object);
    return object;
}

void DroppedFiles::dropCursor(const QString &path, bool hover)
{
    const QString what = QStringLiteral("курсор");
    if (refusedFile(path, what) || refusedCopy(path, what, QStringLiteral("Cursors"), false))
        return;
    // AddResource may pick a free name, so the setting stores the name actually written, e.g.
    // "\Cursors\hand.ico".
    const QString written = AddResource(path, QStringLiteral("Cursors"));
    const QString stored = QStringLiteral("\\Cursors\\") + QFileInfo(written).fileName();
    // The project settings dialog holds the cursors: they go there, the way a load does.
    RecordFormIoAdapter &io = m_designer->forms().io();
    // Settings are read from the dialog's controls, one field pair is changed, and all are written
    // back, so the other settings stay as the user left them.
    ProjectSettings settings = io.ProjectSettingsFromControls();
    // hover picks the hand cursor pair, otherwise the main cursor pair; the matching flag is
    // switched on so that the cursor is used.
    if (hover) {
        settings.Cursors.HandName = stored;
        settings.Cursors.HandCursor = true;
    } else {
        settings.Cursors.CursorName = stored;
        settings.Cursors.UserCursor = true;
    }
    io.ProjectSettingsToControls(settings);
}

void DroppedFiles::DropMainCursor(const QString &path)
{
    dropCursor(path, false);
}

void DroppedFiles::DropHandCursor(const QString &path)
{
    dropCursor(path, true);
}

void DroppedFiles::DropProgramIcon(const QString &path)
{
    // The icon is not copied into a resource folder; its bytes go to Temp instead.
    if (refusedFile(path, QStringLiteral("иконку программы")))
        return;
    const QByteArray bytes = readFileBytes(path);
    // Parsing raises for a file that is not an icon, before anything is shown or written.
    pe::parseIcoFile(bytes, path);
    // The build settings show it (and give the surface its window icon); the project's icon
    // file keeps it for the next opening.
    if (Form6) {
        QString error;
        // A failure from the build settings becomes an EInvalidGraphic carrying their message.
        if (!Form6->chooseProjectIcon(path, &error))
            throw EInvalidGraphic(error);
    } else if (TForm2 *surface = m_designer->surface()) {
        surface->setWindowIcon(QIcon(path));
    }
    // Project.ico is written last, so a rejected icon leaves the previous Project.ico in Temp.
    const QString temp = joinPath(ProjectDir, QStringLiteral("Temp"));
    QDir().mkpath(temp);
    writeFileAtomically(joinPath(temp, QStringLiteral("Project.ico")), bytes);
}

} // namespace vrl

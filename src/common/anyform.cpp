/*
 * Attaches to one window and, on two repeating timers, keeps that window's resource fields bound
 * to the project's Res folder and refreshes the captions of its read-only ones. BindResourceFields
 * runs every 400 ms but only does work when ProjectDir differs from BoundProjectDir. Its first run
 * also collects the fields into ResourceFields, which RefreshResourceCaptions walks every 100 ms.
 * The event filter installed on each field's edit turns a press into marking ActiveResourceField,
 * and a context-menu request into the editor services' resource menu. A read-only field's button
 * leads to PickPictureResource, which fills the field from the picture viewer's choice.
 */
#include "common/anyform.h"

#include "common/editorservices.h"
#include "common/runstate.h"
#include "platform/paths.h"
#include "text/casefold.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QTimer>

namespace vrl {

namespace {

// Properties of design objects that name resource files shown by read-only fields.
constexpr const char *kResourceProperties[] = {"ResFile", "GlyphOfMove", "GlyphOfDown"};

// Maps an object seen by the event filter back to its resource field. Only a QLineEdit whose
// parent is a TKLVEditFiles and that is that field's own edit counts; anything else gives nullptr,
// so the filter passes the event on.
TKLVEditFiles *fieldOfEdit(QObject *watched)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    auto *field = edit ? qobject_cast<TKLVEditFiles *>(edit->parent()) : nullptr;
    return field && field->edit() == edit ? field : nullptr;
}

} // namespace

// Gif, Bmp and Jpg share index 3, and Pic, Png and Wmf share index 4. A value outside the listed
// cases falls through to 2, the same index as Empty.
int ResourceIconIndex(FileIcon kind)
{
    switch (kind) {
    case FileIcon::Dir: return 0;
    case FileIcon::App: return 1;
    case FileIcon::Empty: return 2;
    case FileIcon::Gif:
    case FileIcon::Bmp:
    case FileIcon::Jpg: return 3;
    case FileIcon::Pic:
    case FileIcon::Png:
    case FileIcon::Wmf: return 4;
    case FileIcon::Ico: return 5;
    case FileIcon::Sound: return 6;
    case FileIcon::Video: return 7;
    case FileIcon::Mp3: return 8;
    case FileIcon::Zip: return 9;
    case FileIcon::Text: return 10;
    }
    return 2;
}

TAnyForm::TAnyForm(QWidget *form) : QObject(nullptr), m_form(form)
{
    LogLine(QStringLiteral("Create Form ") + m_form->objectName());
    // Both timers are children of this object, so they stop and go away with it. Because they
    // start here, the first binding happens one BindTimer tick after creation rather than at once.
    BindTimer = new QTimer(this);
    BindTimer->setObjectName(QStringLiteral("BindTimer"));
    BindTimer->setInterval(400);
    connect(BindTimer, &QTimer::timeout, this, &TAnyForm::BindResourceFields);
    CaptionTimer = new QTimer(this);
    CaptionTimer->setObjectName(QStringLiteral("CaptionTimer"));
    CaptionTimer->setInterval(100);
    connect(CaptionTimer, &QTimer::timeout, this, &TAnyForm::RefreshResourceCaptions);
    BindTimer->start();
    CaptionTimer->start();
}

TAnyForm::~TAnyForm()
{
    LogLine(QStringLiteral("Destroy Form ") + m_form->objectName());
}

QString TAnyForm::ResourceFolder()
{
    return withTrailingSlash(joinPath(ProjectDir, QStringLiteral("Res")));
}

void TAnyForm::BindResourceFields()
{
    // BoundProjectDir holds the folder of the last binding. While it still matches there is
    // nothing to redo, so most 400 ms ticks cost one comparison.
    if (BoundProjectDir == ProjectDir)
        return;
    const QString resFolder = ResourceFolder();
    const QList<QIcon> icons = editorServices ? editorServices->ResourceIcons() : QList<QIcon>();
    for (TKLVEditFiles *field : m_form->findChildren<TKLVEditFiles *>()) {
        // Fields are gathered only on the first binding. A rebind after a project change rebinds
        // every current child but adds none to ResourceFields.
        if (!FieldsCollected)
            ResourceFields << field;
        // UniqueConnection keeps repeated bindings from connecting the button again, which would
        // open the picture viewer once per extra connection.
        if (field->getReadOnly())
            connect(field, &TKLVEditBtn::buttonClicked, this, &TAnyForm::readOnlyButtonClicked,
                    Qt::UniqueConnection);
        // Removing the filter before installing it leaves one copy on the edit, however often the
        // fields are rebound.
        field->edit()->removeEventFilter(this);
        field->edit()->installEventFilter(this);
        field->edit()->setCursor(Qt::PointingHandCursor);
        // A click never gives the edit the caret (a press only marks the field).
        field->edit()->setFocusPolicy(Qt::TabFocus);
        field->edit()->setContextMenuPolicy(Qt::DefaultContextMenu);
        field->ImageList = icons;
        field->ResPath = resFolder;
        // Every icon kind is given its index into ResourceIcons, e.g. FileIcon::Png gets 4 and
        // FileIcon::Mp3 gets 8.
        for (int k = 0; k < FileIconCount; ++k)
            field->setIconIndex(FileIcon(k), ResourceIconIndex(FileIcon(k)));
    }
    // Both flags are set only after the loop, so the next tick sees the binding as done for this
    // ProjectDir.
    FieldsCollected = true;
    BoundProjectDir = ProjectDir;
}

void TAnyForm::RefreshResourceCaptions()
{
    // Most windows have no resource field; their ticks ask nothing.
    if (ResourceFields.isEmpty())
        return;
    // With nothing selected the fields keep whatever caption they last showed.
    QObject *object = editorServices ? editorServices->SelectedSurfaceObject() : nullptr;
    if (!object)
        return;
    // Only properties the selected object really has are noted, as (name, value text) pairs, so a
    // field named after a missing property keeps its caption.
    QList<std::pair<QString, QString>> noted;
    for (const char *name : kResourceProperties)
        if (object->metaObject()->indexOfProperty(name) >= 0)
            noted.append({QLatin1String(name), object->property(name).toString()});
    for (const QPointer<TKLVEditFiles> &field : std::as_const(ResourceFields)) {
        // A destroyed field reads as null through QPointer; such entries, and editable fields, are
        // skipped.
        if (!field || !field->getReadOnly())
            continue;
        // Matching is by substring of the field's object name. A field whose name contains two of
        // the property names gets both captions in turn, and the later one stays.
        for (const auto &[name, value] : std::as_const(noted))
            if (field->objectName().contains(name))
                ShowResourceCaption(field, value);
    }
}

// Example: the path of an existing file ending in ".png" gives "(PNG Image)", while an empty name,
// a folder or a missing file gives "(None)". Writing only on change keeps the 100 ms tick from
// resetting the field's text each time.
void ShowResourceCaption(TKLVEditFiles *field, const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString text = !fileName.isEmpty() && info.isFile()
        ? QStringLiteral("(") + upperCase(info.suffix()) + QStringLiteral(" Image)")
        : QStringLiteral("(None)");
    if (field->getText() != text)
        field->putText(text);
}

void TAnyForm::readOnlyButtonClicked()
{
    if (auto *field = qobject_cast<TKLVEditFiles *>(sender()))
        PickPictureResource(field);
}

void TAnyForm::PickPictureResource(TKLVEditFiles *field)
{
    // The field is marked before the modal viewer opens, so the resource menu acts on it during
    // and after the choice.
    ActiveResourceField = field;
    const std::optional<QString> chosen = editorServices ? editorServices->PickPicture() : std::nullopt;
    if (chosen) {
        // A cleared viewer gives the Res folder itself, which names no picture.
        const QString path = joinPath(ResourceFolder(), fromStoredPath(*chosen));
        // The joined path is both selected in the field and used for its caption.
        field->SelectFile(path);
        ShowResourceCaption(field, path);
    }
    // This runs whether the viewer was confirmed or cancelled.
    field->abortButtonClick();
}

void TAnyForm::ResourceFieldMouseDown(TKLVEditFiles *field)
{
    ActiveResourceField = field;
}

bool TAnyForm::eventFilter(QObject *watched, QEvent *event)
{
    // Every other event type goes to the base filter untouched.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    TKLVEditFiles *field = fieldOfEdit(watched);
    if (!field)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        ResourceFieldMouseDown(field);
        // Returning true swallows the press, so the edit neither takes focus nor moves its caret.
        return true;
    }
    // The resource menu stands in for the edit's own menu.
    ActiveResourceField = field;
    // The request is swallowed even without a resource menu, so the edit's own menu never appears.
    if (QMenu *menu = editorServices ? editorServices->ResourcePopup() : nullptr)
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
    return true;
}

} // namespace vrl

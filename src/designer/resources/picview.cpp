/*
 * A picture viewer dialog that chooses the picture file of the selected design object. Each
 * showing reloads the selected object's ResFile into the preview. Open, Paste and Clear change the
 * shown picture and PicturePath together, Copy puts the path on a shared clipboard, and Save
 * copies the file elsewhere. OK turns PicturePath into a resource name in the project's Res
 * folder, copying the file there unless a resource with the same content exists, and Pick returns
 * that name.
 */
#include "designer/resources/picview.h"

#include "common/editorservices.h"
#include "common/fileicons.h"
#include "common/modalhook.h"
#include "common/resourcetree.h"
#include "common/sytax.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/named.h"
#include "designer/published.h"
#include "designer/resources/resourcecommands.h"
#include "designer/resources/resourcefiles.h"
#include "designer/surface/designglobals.h"
#include "platform/paths.h"
#include "text/casefold.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vrl {

TfmPicView::TfmPicView(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmPicView"));
    setWindowTitle(QStringLiteral("Просмотр изображения"));
    resize(460, 380);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    Image1 = named<QLabel>("Image1", panel);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(200, 160);
    auto *inner = new QVBoxLayout(panel);
    inner->addWidget(Image1);

    b_Open = named<QPushButton>("b_Open", QStringLiteral("Открыть"), this);
    b_Save = named<QPushButton>("b_Save", QStringLiteral("Сохранить"), this);
    b_Paste = named<QPushButton>("b_Paste", QStringLiteral("Вставить"), this);
    b_Copy = named<QPushButton>("b_Copy", QStringLiteral("Копировать"), this);
    b_Clear = named<QPushButton>("b_Clear", QStringLiteral("Очистить"), this);
    b_Cancel = named<QPushButton>("b_Cancel", QStringLiteral("Отмена"), this);
    b_Ok = named<QPushButton>("b_Ok", QStringLiteral("OK"), this);

    auto *side = new QVBoxLayout;
    for (QPushButton *b : {b_Open, b_Save, b_Paste, b_Copy, b_Clear})
        side->addWidget(b);
    side->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(panel, 1);
    top->addLayout(side);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(b_Ok);
    bottom->addWidget(b_Cancel);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addLayout(bottom);

    // Wraps a member handler so that each button runs it inside runUserInput with the dialog as
    // parent.
    const auto guarded = [this](void (TfmPicView::*handler)()) {
        return [this, handler] { runUserInput(this, [&] { (this->*handler)(); }); };
    };
    connect(b_Open, &QPushButton::clicked, this, guarded(&TfmPicView::OpenClick));
    connect(b_Save, &QPushButton::clicked, this, guarded(&TfmPicView::SaveClick));
    connect(b_Paste, &QPushButton::clicked, this, guarded(&TfmPicView::PasteClick));
    connect(b_Copy, &QPushButton::clicked, this, guarded(&TfmPicView::CopyClick));
    connect(b_Clear, &QPushButton::clicked, this, guarded(&TfmPicView::ClearClick));
    connect(b_Ok, &QPushButton::clicked, this, guarded(&TfmPicView::OkClick));
    connect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns nullopt on Cancel or close; after OK it returns what OkClick left in PicturePath, which
// is empty after Clear.
std::optional<QString> TfmPicView::Pick()
{
    if (execModal(*this) != QDialog::Accepted)
        return std::nullopt;
    return PicturePath;
}

// FormActivate runs on every showing, so a reused dialog starts from the object selected now, not
// from the last picture.
void TfmPicView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// The preview is fitted to the label's current size, so it is redone on every resize.
void TfmPicView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showPicture();
}

void TfmPicView::FormActivate()
{
    m_picture = QImage();
    showPicture();
    b_Ok->setEnabled(SelectedObjectIndex > 0);
    QObject *object = editorServices ? editorServices->SelectedSurfaceObject() : nullptr;
    // Only an object with a published ResFile property supplies a path; a path that names no
    // existing file is kept, but nothing is shown.
    if (object && hasPublishedProperty(object, "ResFile")) {
        PicturePath = object->property("ResFile").toString();
        if (!PicturePath.isEmpty() && QFileInfo(PicturePath).isFile()) {
            try {
                loadPicture(PicturePath);
            } catch (const Exception &) {
                // A file that is no picture shows nothing; the path stays.
            }
        }
    }
}

void TfmPicView::loadPicture(const QString &path)
{
    m_picture = LoadPictureAsBitmap(path);
    showPicture();
}

void TfmPicView::showPicture()
{
    if (m_picture.isNull()) {
        Image1->setPixmap(QPixmap());
        return;
    }
    QPixmap shown = QPixmap::fromImage(m_picture);
    // Unlike the button editor, the room here is the label's current size, not its minimum.
    const QSize room = Image1->size();
    // Proportional: only pictures larger than the panel are made smaller.
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(shown);
}

void TfmPicView::OpenClick()
{
    const QString file = ChoosePicture(this);
    if (file.isEmpty())
        return;
    // The picture is loaded before the path changes, so a file that fails to load leaves
    // PicturePath as it was.
    loadPicture(file);
    PicturePath = file;
}

void TfmPicView::CopyClick()
{
    // Only the path is shared, not the image: Paste reads the file again, and an empty clipboard
    // makes it do nothing.
    PictureClipboard = PicturePath;
}

void TfmPicView::PasteClick()
{
    if (PictureClipboard.isEmpty())
        return;
    loadPicture(PictureClipboard);
    PicturePath = PictureClipboard;
}

// With an empty path OK accepts without copying anything, so Pick returns an empty name.
void TfmPicView::ClearClick()
{
    m_picture = QImage();
    showPicture();
    PicturePath.clear();
}

void TfmPicView::SaveClick()
{
    // There is nothing to save unless the current path names an existing file.
    if (PicturePath.isEmpty() || !QFileInfo(PicturePath).isFile())
        return;
    const QString ext = FileExtension(PicturePath);   // with its dot
    // The filter is built from the source's extension: for "photo.png" the extension ".png" gives
    // "PNG Image (*.png)".
    const QString filter = upperCase(ext.mid(1)) + QStringLiteral(" Image (*") + ext + u')';
    QString target = fileDialog(this, FileDialogKind::Save, QStringLiteral("SavePictureDialog1"),
                                QStringLiteral("Сохранить"), QString(), filter);
    if (target.isEmpty())
        return;
    // A name typed without that extension gets it appended: "copy" becomes "copy.png".
    if (FileExtension(target) != ext) {
        target += ext;
        // The dialog asked about the name it was given; a file of the name with the extension
        // is replaced only when the user says so.
        const QFileInfo taken(target);
        // isSymLink also catches a link whose target is gone, which exists() reports as absent.
        if ((taken.exists() || taken.isSymLink())
            && messageBox(this, QStringLiteral("Сохранить"),
                          QStringLiteral("Файл \"%1\" уже есть. Заменить его?").arg(QDir::toNativeSeparators(target)),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::No)
                   != QMessageBox::Yes)
            return;
    }
    CopyFileForceDirs(PicturePath, target);
}

void TfmPicView::OkClick()
{
    if (!PicturePath.isEmpty() && QFileInfo(PicturePath).isFile()) {
        // An existing resource with the same content is reused, so the same picture chosen twice
        // is stored once.
        QString found = FindResourceByContent(PicturePath);
        if (found.isEmpty()) {
            // Otherwise the file is copied into ProjectResDir under a fresh name that keeps the
            // source's extension.
            found = UniqueResourceName(FileExtension(PicturePath));
            CopyFileForceDirs(PicturePath, joinPath(ProjectResDir, found));
        }
        // From here on PicturePath holds the resource name, not the original path, and that is
        // what Pick returns.
        PicturePath = found;
    }
    accept();
}

} // namespace vrl

/*
 * Runs the designer's resource-adding commands. Each one asks for a file or a name in a dialog,
 * then hands the file or the bytes to the resource-file routines (AddResource, AddResourceBytes,
 * ShellCopy) or to a modal editor. It returns the path written, or "" when the user cancels or
 * nothing was written, and success is signalled only by the beep in succeeded(). OpenPicFileName
 * is shared: ChoosePicture opens its dialog there and stores each non-empty choice back into it.
 * ShowResourceEditor runs the resource editor modally and then saves and reloads the form on the
 * designer surface.
 */
#include "designer/resources/resourcecommands.h"

#include "common/anyform.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "common/sytax.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/resources/addcur.h"
#include "designer/resources/editbutton.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/resourcefiles.h"
#include "designer/resources/richeditor.h"
#include "designer/designerservices.h"
#include "designer/formio/formbridge.h"
#include "platform/filegate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace vrl {

namespace {

// Every picture kind the design objects read, then one entry per family.
const QString kPictureFilter = QStringLiteral(
    "All pictures (*.bmp *.ico *.wmf *.emf *.jpg *.jpeg *.pcx *.png *.gif *.pcc *.pdd *.mng *.psd *.bw *.rgb *.win "
    "*.scr *.rla *.rpf *.sgi *.rgba *.fax *.tif *.tiff *.dib *.tga *.vda);;"
    "Bitmaps (*.bmp *.dib);;Icons (*.ico);;Metafiles (*.wmf *.emf);;JPEG (*.jpg *.jpeg);;"
    "PCX (*.pcx *.pcc);;PNG (*.png);;GIF (*.gif);;MNG (*.mng);;Photoshop (*.psd *.pdd);;"
    "SGI (*.bw *.rgb *.rgba *.sgi);;Alias/Wavefront (*.rla *.rpf);;Autodesk (*.win *.scr);;Fax (*.fax);;"
    "TIFF (*.tif *.tiff);;Targa (*.tga *.vda)");
// The last entry "Any (*)" lets any file through, so the sound extensions only preselect the
// listing and do not check the choice.
const QString kSoundFilter =
    QStringLiteral("Waves (*.wav *.wave *.aif *.aiff *.snd *.mid *.midi);;Any (*)");

void succeeded()
{
    // The only feedback of a successful command; each caller reaches it only after the resource
    // was written or the dialog accepted.
    QApplication::beep();
}

// The gate's pattern for exactly the file `name` in a folder `folder`: wildcard characters in
// the name stand for themselves.
QString ownFileNamePattern(const QString &folder, const QString &name)
{
    QString literal;
    // Each wildcard character is wrapped in brackets, so "a*b.rtf" becomes "a[*]b.rtf" and "["
    // becomes "[[]"; the pattern then matches that one file and not every name that starts with
    // "a".
    for (const QChar c : name)
        literal += (c == u'[' || c == u']' || c == u'*' || c == u'?') ? u'[' + QString(c) + u']' : QString(c);
    return folder + u'/' + literal;
}

} // namespace

QString ChoosePicture(QWidget *parent)
{
    // The dialog starts from OpenPicFileName, so a second picture choice reopens where the last
    // one was.
    const QString file = fileDialog(parent, FileDialogKind::Open, QStringLiteral("OpenPic"),
                                    QStringLiteral("Открыть изображение"), OpenPicFileName, kPictureFilter);
    // A cancelled dialog gives "" and leaves the remembered file as it was.
    if (!file.isEmpty())
        OpenPicFileName = file;
    return file;
}

QString ChooseSound(QWidget *parent)
{
    // Unlike ChoosePicture, no starting file is given and the choice is not remembered.
    return fileDialog(parent, FileDialogKind::Open, QStringLiteral("OpenDialog2"), QStringLiteral("Открыть звук"),
                      QString(), kSoundFilter);
}

QString AskResourceName(QWidget *parent)
{
    QString name;
    // Cancel and an empty answer both give "" without a message; only a non-empty name that fails
    // IsPlainResourceName is reported.
    if (!inputQuery(parent, QStringLiteral("Resource name..."), QStringLiteral("Enter resource name:"), name)
        || name.isEmpty())
        return {};
    if (!IsPlainResourceName(name)) {
        messageBox(parent, QStringLiteral("Resource name..."), PlainNameMessage(name), QMessageBox::Ok,
                   QMessageBox::Warning);
        return {};
    }
    return name;
}

QString AddPictureResource(QWidget *parent)
{
    const QString file = ChoosePicture(parent);
    if (file.isEmpty())
        return {};
    // A picture of a taken name gets a free one: the file there may be shown by an object.
    const QString target = AddResource(file, QStringLiteral("Sprites"));
    succeeded();
    return target;
}

QString AddSoundResource(QWidget *parent)
{
    const QString file = ChooseSound(parent);
    if (file.isEmpty())
        return {};
    QStringList written;
    // The target is the Sounds folder with a trailing slash; what decides the result is the list
    // of paths ShellCopy reports in `written`.
    ShellCopy(file, withTrailingSlash(joinPath(TAnyForm::ResourceFolder(), QStringLiteral("Sounds"))), &written);
    if (written.isEmpty())
        return {};
    succeeded();
    // Only the first path written is returned, the one copy of the chosen file.
    return written.constFirst();
}

QString AddButtonResource(QWidget *parent)
{
    const QString name = AskResourceName(parent);
    // The glyph editor is shown only after a valid name and only if it exists; Cancel there
    // returns "" with nothing written.
    if (name.isEmpty() || !d_EditButton || execModal(*d_EditButton) != QDialog::Accepted)
        return {};
    QByteArray bytes;
    {
        // The bitmap is encoded as BMP in memory first, so a failed encoding throws before
        // anything reaches Res; the buffer goes out of scope before the bytes are used.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!d_EditButton->ButtonBitmap.save(&buffer, "BMP"))
            throw EFCreateError(createErrorMessage(joinPath(TAnyForm::ResourceFolder(), QStringLiteral("Buttons"),
                                                            name + QStringLiteral(".bmp")),
                                                   QStringLiteral("Не удается записать изображение.")));
    }
    // A button of a taken name gets a free one: the strip there may be shown by a button.
    const QString target = AddResourceBytes(bytes, QStringLiteral("Buttons"), name + QStringLiteral(".bmp"));
    succeeded();
    return target;
}

QString AddTextResource(QWidget *parent)
{
    const QString name = AskResourceName(parent);
    if (name.isEmpty() || !RichEditor)
        return {};
    // Unlike pictures and buttons, a text keeps its exact name: an existing Res/Texts/<name>.rtf
    // is opened and saved in place, not copied to a free name.
    const QString target = joinPath(TAnyForm::ResourceFolder(), QStringLiteral("Texts"), name + QStringLiteral(".rtf"));
    // QFileInfo::exists follows links, so a link whose target is missing would look absent; the
    // isSymLink test counts it as existing, which keeps the cancel branch from removing it.
    const bool existed = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    if (existed) {
        RichEditor->LoadFromFile(target);
    } else {
        QDir().mkpath(QFileInfo(target).absolutePath());
        // An empty file is written first so the path exists while the editor is open, and the
        // editor is cleared instead of loading.
        writeFileAtomically(target, QByteArray());
        RichEditor->RichEdit1->clear();
    }
    // Only OK saves, beeps and returns the path; Cancel falls through to the cleanup below.
    if (execModal(*RichEditor) == QDialog::Accepted) {
        RichEditor->SaveRichText(target);
        succeeded();
        return target;
    }
    // Only the empty file this command made goes, and only while it is still that.
    if (!existed && QFileInfo(target).isFile() && !QFileInfo(target).isSymLink() && QFileInfo(target).size() == 0)
        gate::removeFile(target, Why::ownName(QStringLiteral("пустой текст, который создала эта команда"),
                                              {ownFileNamePattern(QStringLiteral("Texts"), QFileInfo(target).fileName())}));
    return {};
}

QString AddCursorResource()
{
    // The cursor dialog does its own saving; this command only reports the file it saved.
    if (!d_AddCur || execModal(*d_AddCur) != QDialog::Accepted)
        return {};
    succeeded();
    return d_AddCur->SavedFile;
}

void ShowResourceEditor()
{
    if (!m_ResEdit)
        return;
    // The editor's result is not checked: the form below is saved and reloaded however the editor
    // closed.
    execModal(*m_ResEdit);
    if (DesignerServices *designer = designerServices; designer && designer->surface()) {
        // Runs only when a designer with a surface exists; the form is written with SaveINI and
        // then ListBox1Click is called on the designer.
        designer->forms().SaveINI(designer->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
        designer->ListBox1Click();
    }
}

} // namespace vrl

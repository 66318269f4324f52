#include "designer/resources/resourcecommands.h"

#include "common/anyform.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "common/sytax.h"
#include "designer/application.h"
#include "designer/mainwindow.h"
#include "designer/messages.h"
#include "designer/resources/addcur.h"
#include "designer/resources/editbutton.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/resourcefiles.h"
#include "designer/resources/richeditor.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QToolButton>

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
const QString kSoundFilter =
    QStringLiteral("Waves (*.wav *.wave *.aif *.aiff *.snd *.mid *.midi);;Any (*)");

void succeeded()
{
    QApplication::beep();
}

} // namespace

QString ChoosePicture(QWidget *parent)
{
    const QString file = fileDialog(parent, FileDialogKind::Open, QStringLiteral("OpenPic"),
                                    QStringLiteral("Открыть изображение"), OpenPicFileName, kPictureFilter);
    if (!file.isEmpty())
        OpenPicFileName = file;
    return file;
}

QString ChooseSound(QWidget *parent)
{
    return fileDialog(parent, FileDialogKind::Open, QStringLiteral("OpenDialog2"), QStringLiteral("Открыть звук"),
                      QString(), kSoundFilter);
}

QString AskResourceName(QWidget *parent)
{
    QString name;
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
    const QString target = joinPath(TAnyForm::ResourceFolder(), QStringLiteral("Sprites"), QFileInfo(file).fileName());
    CopyFileForceDirs(file, target);
    succeeded();
    return target;
}

QString AddSoundResource(QWidget *parent)
{
    const QString file = ChooseSound(parent);
    if (file.isEmpty())
        return {};
    QStringList written;
    ShellCopy(file, withTrailingSlash(joinPath(TAnyForm::ResourceFolder(), QStringLiteral("Sounds"))), &written);
    if (written.isEmpty())
        return {};
    succeeded();
    return written.constFirst();
}

QString AddButtonResource(QWidget *parent)
{
    const QString name = AskResourceName(parent);
    if (name.isEmpty() || !d_EditButton || execModal(*d_EditButton) != QDialog::Accepted)
        return {};
    const QString folder = joinPath(TAnyForm::ResourceFolder(), QStringLiteral("Buttons"));
    QDir().mkpath(folder);
    const QString target = joinPath(folder, name + QStringLiteral(".bmp"));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!d_EditButton->ButtonBitmap.save(&buffer, "BMP"))
            throw EFCreateError(createErrorMessage(target, QStringLiteral("the picture cannot be written")));
    }
    writeFileAtomically(target, bytes);
    succeeded();
    return target;
}

QString AddTextResource(QWidget *parent)
{
    const QString name = AskResourceName(parent);
    if (name.isEmpty() || !RichEditor)
        return {};
    const QString target = joinPath(TAnyForm::ResourceFolder(), QStringLiteral("Texts"), name + QStringLiteral(".rtf"));
    const bool existed = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    if (existed) {
        RichEditor->LoadFromFile(target);
    } else {
        QDir().mkpath(QFileInfo(target).absolutePath());
        writeFileAtomically(target, QByteArray());
        RichEditor->RichEdit1->clear();
    }
    if (execModal(*RichEditor) == QDialog::Accepted) {
        RichEditor->SaveRichText(target);
        succeeded();
        return target;
    }
    if (!existed)
        QFile::remove(target);
    return {};
}

QString AddCursorResource()
{
    if (!d_AddCur || execModal(*d_AddCur) != QDialog::Accepted)
        return {};
    succeeded();
    return OpenPicFileName;
}

void ShowResourceEditor()
{
    if (!m_ResEdit)
        return;
    execModal(*m_ResEdit);
    if (Form1 && Form1->surface()) {
        Form1->forms().SaveINI(Form1->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
        Form1->ListBox1Click();
    }
}

ResourceCommands::ResourceCommands(TForm1 *main) : QObject(main), m_main(main)
{
    setObjectName(QStringLiteral("ResourceCommands"));
    const auto action = [this](const char *name, const QString &caption, std::function<void()> command) {
        auto *a = new QAction(caption, m_main);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [command = std::move(command)] { runGuarded(command); });
        return a;
    };
    N31 = action("N31", QStringLiteral("Открыть редактор"), [] { ShowResourceEditor(); });
    N28 = action("N28", QStringLiteral("Добавить папку"), [] {
        if (m_ResEdit)
            m_ResEdit->AddFolderClick();
    });
    N29 = action("N29", QStringLiteral("Добавить файл"), [] {
        if (m_ResEdit)
            m_ResEdit->AddFileClick();
    });
    N30 = action("N30", QStringLiteral("Добавить изображение"), [this] { AddPictureResource(m_main); });
    N32 = action("N32", QStringLiteral("Добавить звук"), [this] { AddSoundResource(m_main); });
    N33 = action("N33", QStringLiteral("Добавить кнопку"), [this] { AddButtonResource(m_main); });
    N35 = action("N35", QStringLiteral("Добавить текст"), [this] { AddTextResource(m_main); });
    N34 = action("N34", QStringLiteral("Добавить курсор"), [] { AddCursorResource(); });

    ResourceMenu = new QMenu(QStringLiteral("Ресурсы"), m_main);
    ResourceMenu->setObjectName(QStringLiteral("Resources1"));
    ResourceMenu->addAction(N31);
    ResourceMenu->addSeparator();
    ResourceMenu->addActions({N28, N29});
    ResourceMenu->addSeparator();
    ResourceMenu->addActions({N30, N32, N33, N35, N34});
    m_main->menuBar()->addMenu(ResourceMenu);

    SpeedButton1 = new QToolButton(m_main->Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Ресурсы"));
    SpeedButton1->setToolTip(QStringLiteral("Редактор ресурсов"));
    SpeedButton1->setAutoRaise(true);
    connect(SpeedButton1, &QToolButton::clicked, this, [] { runGuarded([] { ShowResourceEditor(); }); });
    if (auto *row = qobject_cast<QBoxLayout *>(m_main->Panel2->layout()))
        row->insertWidget(qMax(0, row->count() - 1), SpeedButton1);
}

} // namespace vrl

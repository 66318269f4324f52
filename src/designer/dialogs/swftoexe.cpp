/*
 * Collects three paths in one dialog: an SWF movie, the output program and a player program. Each
 * path field has a button that opens its own file dialog. "Конвертировать" passes the three paths
 * to the installed SwfProjectorBuilder and shows an error box when it returns a non-empty text or
 * is unset. "Отмена" rejects the dialog, and ShowSwfToExe runs a fresh dialog modally.
 */
#include "designer/dialogs/swftoexe.h"

#include "common/modalhook.h"
#include "designer/messages.h"
#include "designer/named.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vrl {

// Only the file name part is searched for a dot, so a dot in a folder name is never taken for an
// extension: "C:/a.b/movie" gives name "movie", no dot, and returns "C:/a.b/movie.exe".
QString SwfOutputFileName(const QString &chosen)
{
    const QString name = QFileInfo(chosen).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot >= 0 ? name.mid(dot) : QString();
    return ext == QLatin1String(".exe") ? chosen : chosen + QStringLiteral(".exe");
}

Td_SwfToExe::Td_SwfToExe(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_SwfToExe"));
    setWindowTitle(QStringLiteral("Конвертатор SWF -> EXE"));
    Label1 = named<QLabel>("Label1", QStringLiteral("Флеш ролик (.swf):"), this);
    Label2 = named<QLabel>("Label2", QStringLiteral("Результативный файл (.exe):"), this);
    Label3 = named<QLabel>("Label3", QStringLiteral("Путь к флеш-плееру (.exe):"), this);
    KLVEditBtn1 = named<TKLVEditBtn>("KLVEditBtn1", this);
    KLVEditBtn2 = named<TKLVEditBtn>("KLVEditBtn2", this);
    KLVEditBtn3 = named<TKLVEditBtn>("KLVEditBtn3", this);
    OpenSwf = newFileDialog(this, FileDialogKind::Open, "OpenDialog1",
                         {QStringLiteral("Flash movies (*.swf)"), QStringLiteral("All (*)")});
    SaveExe = newFileDialog(this, FileDialogKind::Save, "SaveDialog1", {QStringLiteral("Flash application (*.exe)")});
    OpenPlayer = newFileDialog(this, FileDialogKind::Open, "OpenDialog2",
                            {QStringLiteral("Flash player (*.exe)"), QStringLiteral("All (*)")});
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("Конвертировать"), this);
    BitBtn2 = named<QPushButton>("BitBtn2", QStringLiteral("Отмена"), this);
    BitBtn1->setDefault(true);

    auto *column = new QVBoxLayout(this);
    // Each tuple binds a label, its field and that field's dialog, and the labels and fields are
    // stacked in this order.
    for (auto [label, field, dialog] : {std::tuple{Label1, KLVEditBtn1, OpenSwf}, std::tuple{Label2, KLVEditBtn2, SaveExe},
                                        std::tuple{Label3, KLVEditBtn3, OpenPlayer}}) {
        field->putCaption(QStringLiteral("..."));
        field->setMinimumWidth(340);
        column->addWidget(label);
        column->addWidget(field);
        // The lambda captures its own copies of the two pointers, so each button keeps its field
        // and dialog after the loop ends.
        connect(field, &TKLVEditBtn::buttonClicked, this, [this, field = field, dialog = dialog] { choose(field, dialog); });
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    column->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &Td_SwfToExe::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Td_SwfToExe::BitBtn2Click);
}

void Td_SwfToExe::choose(TKLVEditBtn *field, QFileDialog *dialog)
{
    const QString file = runFileDialog(*dialog);
    if (file.isEmpty())
        return;
    // A cancelled dialog returns an empty string, which leaves the field as it was. Only a name
    // from the save dialog gets ".exe" appended.
    field->putText(dialog == SaveExe ? SwfOutputFileName(file) : file);
}

void Td_SwfToExe::BitBtn1Click()
{
    const QString swf = KLVEditBtn1->getText(), output = KLVEditBtn2->getText(), player = KLVEditBtn3->getText();
    // Returns silently unless the movie and the player are existing files; the output path is not
    // checked here.
    if (!QFileInfo(swf).isFile() || !QFileInfo(player).isFile())
        return;
    // An unset builder yields a non-empty text, so the error box still appears.
    const QString error = SwfProjectorBuilder ? SwfProjectorBuilder(swf, output, player) : QStringLiteral("e");
    if (!error.isEmpty())
        messageBox(this, QStringLiteral("Vorlane VRL"), QStringLiteral("Convertation error!"), QMessageBox::Ok,
                   QMessageBox::Critical);
}

void Td_SwfToExe::BitBtn2Click()
{
    reject();
}

void ShowSwfToExe(QWidget *parent)
{
    // The dialog lives on the stack and is destroyed when execModal returns.
    Td_SwfToExe dialog(parent);
    execModal(dialog);
}

} // namespace vrl

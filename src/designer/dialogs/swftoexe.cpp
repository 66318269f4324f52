#include "designer/dialogs/swftoexe.h"

#include "designer/dialogs/named.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vrl {

QString SwfOutputFileName(const QString &chosen)
{
    const QString name = QFileInfo(chosen).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot >= 0 ? name.mid(dot) : QString();
    return ext == QLatin1String(".exe") ? chosen : chosen + QStringLiteral(".exe");
}

TSwfFileField::TSwfFileField(const char *name, FileDialogKind kind, const QString &filter, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_filter(filter)
{
    setObjectName(QLatin1String(name));
    Edit = new QLineEdit(this);
    Button = new QToolButton(this);
    Button->setText(QStringLiteral("..."));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(Edit, 1);
    row->addWidget(Button);
    setMinimumWidth(320);
    QObject::connect(Button, &QToolButton::clicked, this, [this] { choose(); });
}

void TSwfFileField::choose()
{
    QString file = fileDialog(this, m_kind, QString(), m_filter, Edit->text());
    if (file.isEmpty())
        return;
    if (adjust)
        file = adjust(file);
    Edit->setText(file);
}

Td_SwfToExe::Td_SwfToExe(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_SwfToExe"));
    setWindowTitle(QStringLiteral("Конвертатор SWF -> EXE"));
    Label1 = named<QLabel>("Label1", QStringLiteral("Флеш ролик (.swf):"), this);
    Label2 = named<QLabel>("Label2", QStringLiteral("Результативный файл (.exe):"), this);
    Label3 = named<QLabel>("Label3", QStringLiteral("Путь к флеш-плееру (.exe):"), this);
    KLVEditBtn1 = new TSwfFileField("KLVEditBtn1", FileDialogKind::Open,
                                    QStringLiteral("Flash movies (*.swf)|*.swf|All (*.*)|*.*"), this);
    KLVEditBtn2 = new TSwfFileField("KLVEditBtn2", FileDialogKind::Save,
                                    QStringLiteral("Flash application (*.exe)|*.exe"), this);
    KLVEditBtn2->adjust = SwfOutputFileName;
    KLVEditBtn3 = new TSwfFileField("KLVEditBtn3", FileDialogKind::Open,
                                    QStringLiteral("Flash player (*.exe)|*.exe|All (*.*)|*.*"), this);
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("Конвертировать"), this);
    BitBtn2 = named<QPushButton>("BitBtn2", QStringLiteral("Отмена"), this);
    BitBtn1->setDefault(true);

    auto *grid = new QGridLayout;
    int row = 0;
    for (auto [label, field] : {std::pair{Label1, KLVEditBtn1}, std::pair{Label2, KLVEditBtn2},
                                std::pair{Label3, KLVEditBtn3}}) {
        grid->addWidget(label, row++, 0);
        grid->addWidget(field, row++, 0);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &Td_SwfToExe::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Td_SwfToExe::BitBtn2Click);
}

void Td_SwfToExe::BitBtn1Click()
{
    const QString swf = KLVEditBtn1->text(), output = KLVEditBtn2->text(), player = KLVEditBtn3->text();
    if (!QFileInfo(swf).isFile() || !QFileInfo(player).isFile())
        return;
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
    Td_SwfToExe dialog(parent);
    showModal(&dialog);
}

} // namespace vrl

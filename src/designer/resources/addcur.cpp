#include "designer/resources/addcur.h"

#include "common/anyform.h"
#include "common/fileicons.h"
#include "common/runstate.h"
#include "common/sytax.h"
#include "designer/guarded.h"
#include "designer/named.h"
#include "designer/resources/resourcecommands.h"
#include "designer/resources/resourcefiles.h"
#include "platform/paths.h"
#include "platform/pe/icons.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vrl {

Td_AddCur::Td_AddCur(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_AddCur"));
    setWindowTitle(QStringLiteral("Добавление курсора"));
    auto *group = named<QGroupBox>("GroupBox1", QStringLiteral(" Изображение курсора "), this);
    Image1 = named<QLabel>("Image1", group);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(96, 96);
    auto *inner = new QVBoxLayout(group);
    inner->addWidget(Image1);
    b_Load = named<QPushButton>("b_Load", QStringLiteral("Загрузить"), this);
    b_Cancel = named<QPushButton>("b_Cancel", QStringLiteral("Отмена"), this);
    b_Ok = named<QPushButton>("b_Ok", QStringLiteral("OK"), this);
    b_Ok->setProperty("Tag", 1989);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(b_Load);
    buttons->addStretch(1);
    buttons->addWidget(b_Ok);
    buttons->addWidget(b_Cancel);
    auto *column = new QVBoxLayout(this);
    column->addWidget(group, 1);
    column->addLayout(buttons);

    connect(b_Load, &QPushButton::clicked, this, [this] { runUserInput(this, [this] { LoadClick(); }); });
    connect(b_Ok, &QPushButton::clicked, this, [this] { runUserInput(this, [this] { OkClick(); }); });
    connect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Td_AddCur::LoadClick()
{
    const QString file = ChoosePicture(this);
    if (file.isEmpty())
        return;
    // A picture that does not load leaves the choice as it was.
    Image1->setPixmap(QPixmap::fromImage(LoadPictureAsBitmap(file)));
    ChosenFile = file;
}

void Td_AddCur::OkClick()
{
    const QString folder = joinPath(TAnyForm::ResourceFolder(), QStringLiteral("Cursor"));
    QDir().mkpath(folder);
    if (ChosenFile.isEmpty() || FileExtension(ChosenFile) != QLatin1String(".ico")) {
        showRefusal(this, QString::fromUtf8(kCursorExtensionMessage));
        return;
    }
    // An icon that does not read as one is refused, nothing copied.
    try {
        pe::loadIco(ChosenFile);
    } catch (const EInvalidIcon &) {
        showRefusal(this, QStringLiteral("Файл \"%1\" не читается как значок.").arg(QDir::toNativeSeparators(ChosenFile)));
        return;
    }
    // A cursor of a taken name gets a free one (the one there may be the project's cursor); the
    // same icon again is the file already there.
    SavedFile = AddResource(ChosenFile, QStringLiteral("Cursor"));
    accept();
}

} // namespace vrl

/*
 * Lets the user set the normal, hover and pressed pictures of a picture button and joins them into
 * one strip. Each column's load button, or "Открыть" cutting one strip through TSpriteButton,
 * stores an image through setStatePicture, which also shows a fitted preview. OK stacks the stored
 * pictures top to bottom into ButtonBitmap and accepts, but refuses while the pressed picture is
 * missing.
 */
#include "designer/resources/editbutton.h"

#include "common/sytax.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/named.h"
#include "designer/resources/resourcecommands.h"
#include "objects/spritebutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vrl {

Td_EditButton::Td_EditButton(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_EditButton"));
    setWindowTitle(QStringLiteral("Редактирование кнопки"));
    auto *grid = new QGridLayout;
    const char *captions[] = {"Внешний вид", "Наведение", "Нажатие"};
    const char *labels[] = {"Label1", "Label2", "Label3"};
    const char *images[] = {"Image1", "Image2", "Image3"};
    const char *loads[] = {"b_Load1", "b_Load2", "b_Load3"};
    // There is one column per state, in the order of the State enum: column s holds Images[s] and
    // b_Load[s], and its button loads State(s).
    for (int s = 0; s < 3; ++s) {
        auto *caption = named<QLabel>(labels[s], QString::fromUtf8(captions[s]), this);
        caption->setAlignment(Qt::AlignCenter);
        Images[s] = named<QLabel>(images[s], this);
        Images[s]->setAlignment(Qt::AlignCenter);
        Images[s]->setMinimumSize(110, 90);
        Images[s]->setFrameShape(QFrame::StyledPanel);
        b_Load[s] = named<QPushButton>(loads[s], QStringLiteral("Загрузить"), this);
        grid->addWidget(caption, 0, s);
        grid->addWidget(Images[s], 1, s);
        grid->addWidget(b_Load[s], 2, s);
        // s is captured by value, so each button keeps its own column.
        connect(b_Load[s], &QPushButton::clicked, this, [this, s] { runUserInput(this, [&] { LoadClick(State(s)); }); });
    }
    b_Open = named<QPushButton>("b_Open", QStringLiteral("Открыть"), this);
    b_Cancel = named<QPushButton>("b_Cancel", QStringLiteral("Отмена"), this);
    b_Ok = named<QPushButton>("b_Ok", QStringLiteral("OK"), this);
    b_Ok->setProperty("Tag", 1989);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(b_Open);
    buttons->addStretch(1);
    buttons->addWidget(b_Ok);
    buttons->addWidget(b_Cancel);
    auto *column = new QVBoxLayout(this);
    column->addLayout(grid, 1);
    column->addLayout(buttons);

    connect(b_Open, &QPushButton::clicked, this, [this] { runUserInput(this, [this] { OpenClick(); }); });
    connect(b_Ok, &QPushButton::clicked, this, [this] { runGuarded([this] { OkClick(); }); });
    connect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The full-size image is kept for the strip and only the preview is scaled, and only when it
// exceeds the label's 110 by 90 minimum, keeping its proportions: a 220 by 90 picture is shown at
// 110 by 45.
void Td_EditButton::setStatePicture(State state, const QImage &picture)
{
    m_pictures[state] = picture;
    QPixmap shown = QPixmap::fromImage(picture);
    const QSize room = Images[state]->minimumSize();
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Images[state]->setPixmap(shown);
}

// A cancelled choice returns an empty name and leaves the state's picture as it was.
void Td_EditButton::LoadClick(State state)
{
    const QString file = ChoosePicture(this);
    if (!file.isEmpty())
        setStatePicture(state, LoadPictureAsBitmap(file));
}

void Td_EditButton::OpenClick()
{
    const QString file = ChoosePicture(this);
    if (!file.isEmpty())
        OpenPicture(LoadPictureAsBitmap(file));
}

void Td_EditButton::OpenPicture(const QImage &strip)
{
    // A picture button cuts its strip into three frames stacked vertically by default.
    TSpriteButton cutter;
    cutter.LoadSkinBitmap(strip);
    setStatePicture(Normal, cutter.statePicture(TSpriteButton::Normal).image);
    setStatePicture(Hover, cutter.statePicture(TSpriteButton::Hover).image);
    setStatePicture(Pressed, cutter.statePicture(TSpriteButton::Pressed).image);
}

void Td_EditButton::OkClick()
{
    if (m_pictures[Pressed].isNull()) {
        messageBox(this, windowTitle(), QString::fromUtf8(kMissingPressedPicture), QMessageBox::Ok,
                   QMessageBox::Warning);
        return;
    }
    // A state never loaded is a null image of height 0 and adds no rows: normal 100x30, hover
    // unset and pressed 100x30 give a 100 by 60 strip.
    int height = 0;
    for (const QImage &picture : m_pictures)
        height += picture.height();
    // The width follows the pressed picture, so wider pictures are cut at its right edge and
    // narrower ones leave white beside them.
    QImage strip(m_pictures[Pressed].width(), height, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    int top = 0;
    // top advances by every height, null or not, so each picture lands directly under the one
    // before.
    for (const QImage &picture : m_pictures) {
        if (!picture.isNull())
            painter.drawImage(0, top, picture);
        top += picture.height();
    }
    // The painter is ended before the strip is stored, so the stored image holds all the drawing.
    painter.end();
    ButtonBitmap = strip;
    accept();
}

} // namespace vrl

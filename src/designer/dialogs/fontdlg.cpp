/*
 * Builds and runs the font dialog that sets the font and font colour of the objects selected on
 * the design surface. Every control edits one working copy, m_sample, and showSample puts each
 * change on the sample label at once. Showing the dialog copies ResultFont into that copy and into
 * the controls. OK copies the copy back into ResultFont, and any other close empties ResultFont.
 * FontDialogForSelection fills ResultFont from the current object, runs the dialog modally and
 * gives a kept result to each selected object that has a published Font.
 */
#include "designer/dialogs/fontdlg.h"

#include "common/boundedspinbox.h"
#include "common/klveditcolor.h"
#include "common/modalhook.h"
#include "designer/dialogs/translation.h"
#include "designer/named.h"
#include "designer/published.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "platform/paths.h"
#include "text/casefold.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vrl {

namespace {

QGroupBox *group(const char *name, const QString &caption, QWidget *parent)
{
    return named<QGroupBox>(name, caption, parent);
}

// Tool buttons start at 28 by 26 pixels; the OK and cancel buttons are widened to 80 afterwards.
QToolButton *speedButton(const char *name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *b = named<QToolButton>(name, parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->setFixedSize(28, 26);
    return b;
}

// The size as the class library keeps it: points, or a negative pixel height.
int fontSize(const QFont &font)
{
    // Example: a 12-point font gives 12. A font set by pixel height has pointSize -1, so a
    // 16-pixel font gives -16.
    return font.pointSize() > 0 ? font.pointSize() : -font.pixelSize();
}

} // namespace

TFontDlg::TFontDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDlg"));
    setWindowTitle(QStringLiteral("Выбор шрифта"));
    Edit1 = named<QLineEdit>("Edit1", QStringLiteral("Verdana"), this);
    sFontListBox1 = named<QListWidget>("sFontListBox1", this);
    sFontListBox1->setProperty("Tag", kNotTranslatedTag);
    sFontListBox1->setMinimumWidth(200);

    auto *sample = group("GroupBox1", QStringLiteral("Образец"), this);
    Label1 = named<QLabel>("Label1", QStringLiteral("AaBbCc"), sample);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumHeight(60);
    (new QVBoxLayout(sample))->addWidget(Label1);

    auto *style = group("GroupBox2", QStringLiteral("Стиль"), this);
    SpeedButton1 = speedButton("SpeedButton1", QStringLiteral("К"), QStringLiteral("Курсив"), style);
    SpeedButton2 = speedButton("SpeedButton2", QStringLiteral("Ж"), QStringLiteral("Жирный"), style);
    SpeedButton3 = speedButton("SpeedButton3", QStringLiteral("Ч"), QStringLiteral("Подчеркнутый"), style);
    SpeedButton4 = speedButton("SpeedButton4", QStringLiteral("З"), QStringLiteral("Зачеркнутый"), style);
    auto *styles = new QHBoxLayout(style);
    // The buttons are checkable so they show the state, but a click toggles the font flag itself
    // (see StyleClick) rather than reading the checked state.
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) {
        b->setCheckable(true);
        styles->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { StyleClick(b); });
    }
    // Each button's caption is drawn in the style it stands for.
    QFont f = SpeedButton1->font();
    f.setItalic(true);
    SpeedButton1->setFont(f);
    f = SpeedButton2->font();
    f.setBold(true);
    SpeedButton2->setFont(f);
    f = SpeedButton3->font();
    f.setUnderline(true);
    SpeedButton3->setFont(f);
    f = SpeedButton4->font();
    f.setStrikeOut(true);
    SpeedButton4->setFont(f);

    auto *size = group("GroupBox3", QStringLiteral("Размер"), this);
    Edit2 = named<BoundedSpinBox>("Edit2", size);
    // 0 is allowed as the default-size value that Edit2Change leaves alone; QSpinBox clamps
    // anything set outside 0 to 100.
    Edit2->setRange(0, 100);
    (new QVBoxLayout(size))->addWidget(Edit2);

    auto *color = group("GroupBox4", QStringLiteral("Цвет"), this);
    fColor = named<TKLVEditColor>("fColor", color);
    fColor->putValue(clBlack);
    (new QVBoxLayout(color))->addWidget(fColor);

    SpeedButton5 = speedButton("SpeedButton5", QStringLiteral("ОК"), QString(), this);
    SpeedButton6 = speedButton("SpeedButton6", QStringLiteral("Отмена"), QString(), this);
    for (QToolButton *b : {SpeedButton5, SpeedButton6})
        b->setFixedSize(80, 26);

    auto *left = new QVBoxLayout;
    left->addWidget(Edit1);
    left->addWidget(sFontListBox1, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(sample);
    right->addWidget(style);
    auto *sizeColor = new QHBoxLayout;
    sizeColor->addWidget(size);
    sizeColor->addWidget(color, 1);
    right->addLayout(sizeColor);
    right->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton5);
    buttons->addWidget(SpeedButton6);
    right->addLayout(buttons);
    auto *row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addLayout(right, 1);

    // The working copy starts from the label's own font with the family typed in Edit1, so the
    // sample is right before any ResultFont is given.
    m_sample.font = Label1->font();
    m_sample.font.setFamily(Edit1->text());
    showSample();

    // Sorted here because SetFontNames only replaces the items and keeps the order it is given.
    QStringList families = QFontDatabase::families();
    sortTexts(families);
    SetFontNames(families);

    // textEdited fires only on typing, so the setText calls in FormActivate and sFontListBox1Click
    // do not run Edit1Change by themselves.
    connect(Edit1, &QLineEdit::textEdited, this, &TFontDlg::Edit1Change);
    connect(sFontListBox1, &QListWidget::itemClicked, this, &TFontDlg::sFontListBox1Click);
    connect(Edit2, &QSpinBox::valueChanged, this, &TFontDlg::Edit2Change);
    connect(fColor, &TKLVEditColor::colorSelected, this, &TFontDlg::fColorSelect);
    connect(SpeedButton5, &QToolButton::clicked, this, &TFontDlg::OkClick);
    connect(SpeedButton6, &QToolButton::clicked, this, &TFontDlg::CancelClick);
}

void TFontDlg::SetFontNames(const QStringList &families)
{
    sFontListBox1->clear();
    sFontListBox1->addItems(families);
}

void TFontDlg::showSample()
{
    Label1->setFont(m_sample.font);
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, toQColor(m_sample.color));
    Label1->setPalette(p);
}

void TFontDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs at each showing, so a dialog reused for another selection starts from the ResultFont
    // given for it.
    FormActivate();
}

void TFontDlg::FormActivate()
{
    // With no starting font the controls keep what the last showing left.
    if (!ResultFont)
        return;
    m_sample = *ResultFont;
    showSample();
    fColor->putValue(m_sample.color);
    // The size box keeps to its range; the sample takes what it shows.
    Edit2->setValue(fontSize(m_sample.font));
    // Called directly because setValue emits valueChanged only when the value changes. Example: a
    // 16-pixel font gives -16, the box clamps it to 0, and Edit2Change keeps the font's own size.
    Edit2Change();
    const QString name = m_sample.font.family();
    Edit1->setText(name);
    // The list is matched by hand because setText does not fire textEdited. The exact, case-blind
    // match below then replaces that substring match, or clears the row when no family has this
    // name.
    Edit1Change();
    int match = -1;
    for (int i = 0; i < sFontListBox1->count() && match < 0; ++i)
        if (sameText(sFontListBox1->item(i)->text(), name))
            match = i;
    sFontListBox1->setCurrentRow(match);
    // setChecked does not emit clicked, so setting the buttons does not toggle the font a second
    // time.
    SpeedButton1->setChecked(m_sample.font.italic());
    SpeedButton2->setChecked(m_sample.font.bold());
    SpeedButton3->setChecked(m_sample.font.underline());
    SpeedButton4->setChecked(m_sample.font.strikeOut());
}

void TFontDlg::Edit1Change()
{
    // Matching ignores case and takes the first family that contains the typed text: typing "dan"
    // selects the first family whose upper-case name holds "DAN". An empty text or no match clears
    // the row. Only the row moves; the sample's family changes when a row is clicked.
    const QString wanted = upperCase(Edit1->text());
    int match = -1;
    for (int i = 0; !wanted.isEmpty() && i < sFontListBox1->count() && match < 0; ++i)
        if (upperCase(sFontListBox1->item(i)->text()).contains(wanted))
            match = i;
    sFontListBox1->setCurrentRow(match);
}

void TFontDlg::sFontListBox1Click()
{
    // The current item is read rather than the clicked one, so a click that leaves no current item
    // does nothing.
    QListWidgetItem *item = sFontListBox1->currentItem();
    if (!item)
        return;
    Edit1->setText(item->text());
    m_sample.font.setFamily(item->text());
    showSample();
}

void TFontDlg::Edit2Change()
{
    // Size 0 stands for the default size, which the font keeps.
    if (Edit2->value() > 0)
        m_sample.font.setPointSize(Edit2->value());
    showSample();
}

void TFontDlg::StyleClick(QToolButton *button)
{
    // The flag is flipped in the working copy, and the button's checked state is not read; the two
    // stay in step because FormActivate sets the buttons from the same font.
    if (button == SpeedButton1)
        m_sample.font.setItalic(!m_sample.font.italic());
    else if (button == SpeedButton2)
        m_sample.font.setBold(!m_sample.font.bold());
    else if (button == SpeedButton3)
        m_sample.font.setUnderline(!m_sample.font.underline());
    else if (button == SpeedButton4)
        m_sample.font.setStrikeOut(!m_sample.font.strikeOut());
    showSample();
}

void TFontDlg::fColorSelect(TColor color)
{
    m_sample.color = color;
    showSample();
}

void TFontDlg::OkClick()
{
    // Set before accept so that done sees Accepted and keeps it.
    ResultFont = m_sample;
    accept();
}

void TFontDlg::CancelClick()
{
    reject();
}

void TFontDlg::done(int result)
{
    // Esc and the window's button cancel as "Отмена" does.
    if (result != QDialog::Accepted)
        ResultFont.reset();
    QDialog::done(result);
}

void FontDialogForSelection(TForm2 *surface)
{
    if (!FontDlg || !surface)
        return;
    // On first use there is no font yet, so a default one is made for the current object's font to
    // be written into.
    if (!FontDlg->ResultFont)
        FontDlg->ResultFont = FontWithColor();
    // With no current object, or one without a published Font, the dialog opens on whatever
    // ResultFont already holds.
    if (QWidget *current = surface->CurrentObject(); current && hasPublishedProperty(current, "Font")) {
        FontDlg->ResultFont->font = current->property("Font").value<QFont>();
        if (DesignObject *d = asDesignObject(current))
            FontDlg->ResultFont->color = d->fontColor();
    }
    execModal(*FontDlg);
    // Empty after a cancel, since done reset it; nothing is changed.
    if (!FontDlg->ResultFont)
        return;
    const FontWithColor chosen = *FontDlg->ResultFont;
    // Every target of the selection handle is changed, not only the current object. Null targets
    // and targets without a published Font are skipped, and only design objects also take the
    // colour.
    for (int i = 0; i < surface->SizeCtrl1->TargetCount(); ++i) {
        QWidget *target = surface->SizeCtrl1->Targets(i);
        if (!target || !hasPublishedProperty(target, "Font"))
            continue;
        setPublishedProperty(target, QStringLiteral("Font"), chosen.font);
        if (DesignObject *d = asDesignObject(target))
            d->setFontColor(chosen.color);
    }
    surface->update();
}

} // namespace vrl

/*
 * Builds the window-settings dialog for the form on the design surface and moves those settings
 * between its controls and a form file's FormSettings. SettingsToControls fills the controls from
 * a FormSettings, and SettingsFromControls writes them back. The window type is different: it is
 * read from the main window each time the dialog is shown and goes back to it in done. Every
 * close, by OK, Esc or the window's button, passes through done, which also saves the form.
 */
#include "designer/dialogs/formprop.h"

#include "common/anyform.h"
#include "designer/guarded.h"
#include "designer/named.h"
#include "designer/designerservices.h"
#include "designer/formio/formbridge.h"
#include "text/numbers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <climits>

namespace vrl {

TFORM_PROP::TFORM_PROP(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FORM_PROP"));
    setWindowTitle(QStringLiteral("Настройки окна..."));
    PageControl1 = named<QTabWidget>("PageControl1", this);

    auto *main = named<QWidget>("TabSheet1");
    auto *buttons = named<QGroupBox>("GroupBox1", QStringLiteral(" Системные кнопки "), main);
    i_sys = named<QCheckBox>("i_sys", QStringLiteral("Системные"), buttons);
    i_sys->setChecked(true);
    i_hide = named<QCheckBox>("i_hide", QStringLiteral("Скрыть"), buttons);
    i_max = named<QCheckBox>("i_max", QStringLiteral("Развернуть"), buttons);
    auto *buttonsColumn = new QVBoxLayout(buttons);
    buttonsColumn->addWidget(i_sys);
    buttonsColumn->addWidget(i_hide);
    buttonsColumn->addWidget(i_max);

    auto *types = named<QGroupBox>("GroupBox2", QStringLiteral("Тип окна"), main);
    w_type = named<QListWidget>("w_type", types);
    w_type->addItems({QStringLiteral("Без ободков"), QStringLiteral("Стандарт"), QStringLiteral("Размерный"),
                      QStringLiteral("Диалоговый"), QStringLiteral("Мини-Окно")});
    // All five types in view.
    w_type->setFixedHeight(w_type->sizeHintForRow(0) * w_type->count() + 2 * w_type->frameWidth());
    auto *typesColumn = new QVBoxLayout(types);
    typesColumn->addWidget(w_type);
    typesColumn->addStretch(1);

    auto *snap = named<QGroupBox>("GroupBox3", main);
    s_buff = named<QCheckBox>("s_buff", QStringLiteral("Прилипание"), snap);
    // The distance keeps whatever number the form file holds.
    s_val = named<QSpinBox>("s_val", snap);
    // The full int range, so the box never clamps a value read from the form file.
    s_val->setRange(INT_MIN, INT_MAX);
    // The starting distance, kept until SettingsToControls reads a numeric one.
    s_val->setValue(10);
    auto *snapRow = new QHBoxLayout;
    snapRow->addWidget(named<QLabel>("Label1", QStringLiteral("Растояние:"), snap));
    snapRow->addWidget(s_val, 1);
    auto *snapColumn = new QVBoxLayout(snap);
    snapColumn->addWidget(s_buff);
    snapColumn->addLayout(snapRow);

    w_scroll = named<QCheckBox>("w_scroll", QStringLiteral("Авто прокрутка"), main);
    w_autosize = named<QCheckBox>("w_autosize", QStringLiteral("Авто размер"), main);
    w_nomove = named<QCheckBox>("w_nomove", QStringLiteral("Запретить перемещение"), main);
    auto *grid = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(buttons);
    left->addWidget(snap);
    grid->addLayout(left);
    grid->addWidget(types, 1);
    auto *mainColumn = new QVBoxLayout(main);
    mainColumn->addLayout(grid);
    mainColumn->addWidget(w_scroll);
    mainColumn->addWidget(w_autosize);
    mainColumn->addWidget(w_nomove);
    mainColumn->addStretch(1);
    PageControl1->addTab(main, QStringLiteral("Главное"));

    auto *skin = named<QWidget>("TabSheet2");
    CheckBox1 = named<QCheckBox>("CheckBox1", QStringLiteral("Абсолютное скинизирование окна"), skin);
    CheckBox1->setChecked(true);
    CheckBox4 = named<QCheckBox>("CheckBox4", QStringLiteral("Скинизированный шрифт"), skin);
    CheckBox5 = named<QCheckBox>("CheckBox5", QStringLiteral("Скинизированный цвет"), skin);
    CheckBox5->setChecked(true);
    CheckBox3 = named<QCheckBox>("CheckBox3", QStringLiteral("Двойная перерисовка визуальных объектов"), skin);
    CheckBox3->setChecked(true);
    auto *skinColumn = new QVBoxLayout(skin);
    for (QCheckBox *box : {CheckBox1, CheckBox4, CheckBox5, CheckBox3})
        skinColumn->addWidget(box);
    skinColumn->addStretch(1);
    PageControl1->addTab(skin, QStringLiteral("Скин"));

    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("ОК"), this);
    // The default button, so Enter closes with OK.
    BitBtn1->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(BitBtn1);
    auto *column = new QVBoxLayout(this);
    column->addWidget(PageControl1);
    column->addLayout(row);
    connect(BitBtn1, &QPushButton::clicked, this, &TFORM_PROP::BitBtn1Click);
    m_anyForm = std::make_unique<TAnyForm>(this);
}

TFORM_PROP::~TFORM_PROP() = default;

void TFORM_PROP::SettingsFromControls(formfile::FormSettings &s) const
{
    // w_nomove goes to move and i_hide to i_min, the same pairs SettingsToControls reads back. The
    // window type is not written here.
    s.auto_size = w_autosize->isChecked();
    s.auto_scroll = w_scroll->isChecked();
    s.move = w_nomove->isChecked();
    s.i_sys = i_sys->isChecked();
    s.i_min = i_hide->isChecked();
    s.i_max = i_max->isChecked();
    s.Snap = s_buff->isChecked();
    // The distance goes out as the box's text; SettingsToControls reads it back with tryStrToInt.
    s.SnapValue = s_val->text();
    s.SkinFull = CheckBox1->isChecked();
    s.SkinFont = CheckBox4->isChecked();
    s.SkinColor = CheckBox5->isChecked();
    s.DoubleBuffer = CheckBox3->isChecked();
}

void TFORM_PROP::SettingsToControls(const formfile::FormSettings &s)
{
    i_sys->setChecked(s.i_sys);
    i_hide->setChecked(s.i_min);
    i_max->setChecked(s.i_max);
    // A stored index outside the list's rows clears the selection instead of picking a row.
    // FormActivate replaces the row with the main window's type when the dialog is shown.
    w_type->setCurrentRow(s.window >= 0 && s.window < w_type->count() ? s.window : -1);
    w_autosize->setChecked(s.auto_size);
    w_scroll->setChecked(s.auto_scroll);
    w_nomove->setChecked(s.move);
    s_buff->setChecked(s.Snap);
    // A distance that is no number keeps the box's last one.
    if (const std::optional<int32_t> distance = tryStrToInt(s.SnapValue))
        s_val->setValue(*distance);
    CheckBox1->setChecked(s.SkinFull);
    CheckBox4->setChecked(s.SkinFont);
    CheckBox5->setChecked(s.SkinColor);
    CheckBox3->setChecked(s.DoubleBuffer);
}

// Shown modally, the dialog is activated only as it is shown: the main window's type cannot
// change while it is open.
void TFORM_PROP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFORM_PROP::FormActivate()
{
    // Without designer services the list keeps its current row.
    if (!designerServices)
        return;
    const int type = designerServices->WindowTypeIndex();
    // The same bounds rule as in SettingsToControls: an index outside the list clears the row.
    w_type->setCurrentRow(type >= 0 && type < w_type->count() ? type : -1);
}

void TFORM_PROP::BitBtn1Click()
{
    // accept ends in done, where the type is handed on and the form saved.
    accept();
}

void TFORM_PROP::done(int result)
{
    // Runs for every result, so a cancelled or closed dialog still sends the type and saves the
    // form.
    if (DesignerServices *designer = designerServices) {
        runGuarded([this, designer] {
            // The selected row, or -1 when none is selected, goes to the main window before the
            // form is saved.
            designer->SetWindowTypeIndex(w_type->currentRow());
            designer->forms().SaveINI(designer->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
        });
    }
    QDialog::done(result);
}

} // namespace vrl

/*
 * Builds and drives the inspector's form-settings panel: caption, colour, a transparent-colour
 * switch and value, an opacity level and three choice lists. Edits to the caption, colour,
 * transparency and opacity go straight to the current surface as its window title, through
 * setSurfaceColor or as dynamic properties, and showSurfaceValues reads them back. The three lists
 * are not held by the surface: SettingsToControls and SettingsFromControls move them to and from a
 * FormSettings record. build must run before the connections are made, since they use the widgets
 * it creates.
 */
#include "designer/inspector/formsettingspanel.h"

#include "common/klvcolordialogbtn.h"
#include "common/klvcombocolor.h"
#include "common/klvedittext.h"
#include "common/updown.h"
#include "common/wholenumbervalidator.h"
#include "designer/designerservices.h"
#include "designer/formio/formio.h"
#include "designer/guarded.h"
#include "designer/inspector/inspectortables.h"
#include "designer/surface/designsurface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <span>

namespace vrl {

namespace {

// The surface's values that live beside its own properties (see formio.h).
constexpr char kTransparent[] = "TransparentColor";
constexpr char kTransparentValue[] = "TransparentColorValue";
// Opacity level from 0 to 255, pushed by up-down clicks and by key releases in the text box.
constexpr char kAlphaBlend[] = "AlphaBlendValue";

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Entries become items in span order, so an index in the list is the entry's position in the
// table.
QComboBox *choiceList(QWidget *parent, const char *name, std::span<const char *const> entries)
{
    auto *box = named(new QComboBox(parent), name);
    for (const char *entry : entries)
        box->addItem(QString::fromUtf8(entry));
    return box;
}

QLabel *caption(QWidget *parent, const char *name, const char *text)
{
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

} // namespace

// m_main supplies the current surface; every handler checks it for null, so edits made while no
// surface is open are dropped.
FormSettingsPanel::FormSettingsPanel(DesignerServices &main, QWidget *panel) : QObject(panel), p_Form(panel), m_main(main)
{
    build();
    connect(frm_cap, &TKLVEditText::textSelected, this, [this](const QString &text) {
        if (TForm2 *surface = m_main.surface())
            surface->setWindowTitle(text);
    });
    connect(frm_Col, &TKLVComboColor::colorSelected, this, [this](TColor color) {
        if (TForm2 *surface = m_main.surface())
            setSurfaceColor(*surface, color);
    });
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool checked) {
        if (TForm2 *surface = m_main.surface())
            surface->setProperty(kTransparent, checked);
    });
    connect(KLVColorDialogBtn1, &TKLVColorDialogBtn::colorSelected, this, [this](TColor color) {
        if (TForm2 *surface = m_main.surface())
            surface->setProperty(kTransparentValue, color);
    });
    // Up-down clicks push the level; typing in the box is caught by the event filter installed
    // next.
    connect(UpDown2, &TUpDown::clicked, this, &FormSettingsPanel::pushBlendLevel);
    frm_BlendLevel->installEventFilter(this);
    // activated is emitted only for a user's choice, not for setCurrentIndex, so filling the
    // controls from settings never calls windowTypeChosen.
    connect(ComboBox1, &QComboBox::activated, this, &FormSettingsPanel::windowTypeChosen);
}

void FormSettingsPanel::build()
{
    auto *column = new QVBoxLayout(p_Form);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(caption(p_Form, "Label1", "Свойства формы"));
    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addLayout(form);

    frm_cap = named(new TKLVEditText(p_Form), "frm_cap");
    frm_cap->putCaption(QStringLiteral("..."));
    form->addRow(caption(p_Form, "Label2", "Заголовок"), frm_cap);

    frm_Col = named(new TKLVComboColor(p_Form), "frm_Col");
    form->addRow(caption(p_Form, "Label3", "Цвет формы"), frm_Col);

    auto *transparentRow = new QHBoxLayout;
    CheckBox2 = named(new QCheckBox(QStringLiteral("Прозрачный цвет"), p_Form), "CheckBox2");
    KLVColorDialogBtn1 = named(new TKLVColorDialogBtn(p_Form), "KLVColorDialogBtn1");
    // Start values come from a default-constructed FormSettings, so a fresh panel shows the same
    // defaults that record holds.
    KLVColorDialogBtn1->putValue(formfile::FormSettings().transparent_color);
    KLVColorDialogBtn1->setMinimumWidth(40);
    transparentRow->addWidget(CheckBox2, 1);
    transparentRow->addWidget(KLVColorDialogBtn1);
    form->addRow(transparentRow);

    auto *blendRow = new QHBoxLayout;
    blendRow->setSpacing(0);
    frm_BlendLevel = named(new QLineEdit(p_Form), "frm_BlendLevel");
    // The validator keeps typed text within the up-down's 0 to 255 range.
    frm_BlendLevel->setValidator(new WholeNumberValidator(frm_BlendLevel, 0, 255));
    UpDown2 = named(new TUpDown(p_Form), "UpDown2");
    UpDown2->putMin(0);
    UpDown2->putMax(255);
    UpDown2->putAssociate(frm_BlendLevel);
    UpDown2->putPosition(formfile::FormSettings().alpha_blend);
    blendRow->addWidget(frm_BlendLevel, 1);
    blendRow->addWidget(UpDown2);
    form->addRow(caption(p_Form, "Label4", "Непрозрачность"), blendRow);

    ComboBox1 = choiceList(p_Form, "ComboBox1", inspector::windowTypes());
    ComboBox1->setCurrentIndex(formfile::FormSettings().window);
    form->addRow(caption(p_Form, "Label5", "Тип окна"), ComboBox1);
    ComboBox2 = choiceList(p_Form, "ComboBox2", inspector::startPositions());
    form->addRow(caption(p_Form, "Label6", "Позиция"), ComboBox2);
    ComboBox3 = choiceList(p_Form, "ComboBox3", inspector::openingAnimations());
    form->addRow(caption(p_Form, "Label7", "Анимация"), ComboBox3);
    column->addStretch(1);
}

void FormSettingsPanel::showSurfaceValues()
{
    TForm2 *surface = m_main.surface();
    if (!surface)
        return;
    // A value the surface has never been given reads as an invalid QVariant and is shown as the
    // record default instead.
    const formfile::FormSettings defaults;
    SetEditTextEscaped(frm_cap, surface->windowTitle());
    CheckBox2->setChecked(surface->property(kTransparent).toBool());
    frm_Col->putValue(surfaceColor(*surface));
    const QVariant alpha = surface->property(kAlphaBlend);
    // For example, a surface without AlphaBlendValue shows defaults.alpha_blend, while one set to
    // 128 shows 128.
    frm_BlendLevel->setText(QString::number(alpha.isValid() ? alpha.toInt() : defaults.alpha_blend));
    const QVariant transparent = surface->property(kTransparentValue);
    KLVColorDialogBtn1->putValue(transparent.isValid() ? transparent.toInt() : defaults.transparent_color);
}

void FormSettingsPanel::Frm_Panel_Show()
{
    showSurfaceValues();
    // Values are refreshed before the panel appears, so it does not keep showing an earlier
    // surface's values.
    m_main.ShowRightPanel(RightPanel::FormSettings);
}

// Fills every control, the three lists included; because setCurrentIndex does not emit activated,
// no window-type handler runs here.
void FormSettingsPanel::SettingsToControls(const formfile::FormSettings &settings)
{
    SetEditTextEscaped(frm_cap, settings.caption);
    frm_Col->putValue(settings.color);
    CheckBox2->setChecked(settings.transparent);
    KLVColorDialogBtn1->putValue(settings.transparent_color);
    frm_BlendLevel->setText(QString::number(settings.alpha_blend));
    ComboBox2->setCurrentIndex(settings.ws);
    ComboBox3->setCurrentIndex(settings.animation);
    ComboBox1->setCurrentIndex(settings.window);
}

// Only the three lists are read back; caption, colours and opacity are left in settings as the
// caller had them, since the surface holds those.
void FormSettingsPanel::SettingsFromControls(formfile::FormSettings &settings)
{
    // A position list without a choice gets its first entry.
    if (ComboBox2->currentIndex() < 0)
        ComboBox2->setCurrentIndex(0);
    // For example, a selection of -1 has just become 0, so ws is negative only when the position
    // list has no entries.
    settings.ws = ComboBox2->currentIndex();
    settings.animation = ComboBox3->currentIndex();
    settings.window = ComboBox1->currentIndex();
}

// The level pushed is the up-down's position, not the text in the box.
void FormSettingsPanel::pushBlendLevel()
{
    if (TForm2 *surface = m_main.surface())
        surface->setProperty(kAlphaBlend, UpDown2->getPosition());
}

bool FormSettingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Auto-repeated releases are skipped, so holding a key down pushes only on the real release;
    // the push runs guarded because an exception must not leave an event filter.
    if (watched == frm_BlendLevel && event->type() == QEvent::KeyRelease
        && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        runGuarded([this] { pushBlendLevel(); });
    // The event is never consumed because the base filter returns false, so the box still receives
    // every key.
    return QObject::eventFilter(watched, event);
}

} // namespace vrl

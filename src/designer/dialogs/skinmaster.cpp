/*
 * Edits whether the built program is skinned, which skin file it uses, the skin's hue offset and
 * whether dialogs are skinned too, and tints the dialog's sample panel as a preview.
 * SettingsToControls loads ProjectSkinName and the controls. On every show, FormActivate lists the
 * Skins folder's .asz files and selects the project's skin. The handlers update m_preview, and
 * each update calls applyPreview to recolour sPanel1. The accepting buttons set ProjectSkinName
 * before closing, SettingsFromControls writes everything back, and done turns the preview off and
 * hides the loading panel on every close.
 */
#include "designer/dialogs/skinmaster.h"

#include "common/anyform.h"
#include "common/runstate.h"
#include "designer/named.h"
#include "designer/productinfo.h"
#include "designer/designerservices.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "text/casefold.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vrl {

namespace {

// Upper end of the slider's range; hueOffsetFromTrackBar turns a slider step into the stored
// offset.
constexpr int kHueSteps = 36;

// Every skin has a colour of its own in the preview; the hue offset turns it.
int baseHueOfSkin(const QString &skinName)
{
    // An empty name gives hue 210; any other name gives hashText modulo 360, so the hue depends
    // only on the name.
    return skinName.isEmpty() ? 210 : int(hashText(skinName) % 360);
}

} // namespace

QString SkinNameOfFile(const QString &fileName)
{
    // Cut at the last dot: "Blue.Dark.asz" gives "Blue.Dark", while "README" and ".asz" both give
    // "".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.left(dot);
}

TSkinMaster::TSkinMaster(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkinMaster"));
    setWindowTitle(QStringLiteral("Мастер скинов"));
    CheckBox1 = named<QCheckBox>("CheckBox1", QStringLiteral("Использовать скины"), this);
    sGroupBox1 = named<QGroupBox>("sGroupBox1", QStringLiteral("Скины"), this);
    GroupBox1 = named<QGroupBox>("GroupBox1", QStringLiteral("Список скинов:"), sGroupBox1);
    ComboBox1 = named<QComboBox>("ComboBox1", GroupBox1);
    ComboBox1->setMaxVisibleItems(16);
    ComboBox1->setMinimumWidth(200);
    sTrackBar1 = named<QSlider>("sTrackBar1", Qt::Horizontal, sGroupBox1);
    sTrackBar1->setRange(0, kHueSteps);
    sTrackBar1->setTickPosition(QSlider::TicksBelow);
    c_SkinDialogs = named<QCheckBox>("c_SkinDialogs", QStringLiteral("Скинировать диалоги"), sGroupBox1);
    c_SkinDialogs->setChecked(true);
    BitBtn4 = named<QPushButton>("BitBtn4", QStringLiteral("Принять"), sGroupBox1);
    sPanel1 = named<QGroupBox>("sPanel1", QStringLiteral("Внешний вид:"), sGroupBox1);
    BitBtn3 = named<QPushButton>("BitBtn3", QStringLiteral("ОК"), this);
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("Отмена"), this);
    BitBtn3->setDefault(true);
    sWebLabel1 = named<QLabel>("sWebLabel1", QStringLiteral("<a href=\"skins\">Сайт пакета скинов</a>"), this);
    sWebLabel1->setTextFormat(Qt::RichText);

    auto *list = new QVBoxLayout(GroupBox1);
    list->addWidget(ComboBox1);
    auto *hue = new QHBoxLayout;
    hue->addWidget(named<QLabel>("Label1", QStringLiteral("HUE Level:"), sGroupBox1));
    hue->addWidget(sTrackBar1, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addLayout(hue);
    left->addWidget(c_SkinDialogs);
    left->addStretch(1);
    left->addWidget(BitBtn4, 0, Qt::AlignLeft);
    // Fills sPanel1 before the layout below places it; the returned pointer is not used here.
    buildSamples();
    auto *group = new QHBoxLayout(sGroupBox1);
    group->addLayout(left);
    group->addWidget(sPanel1, 1);
    // Stays hidden until CheckBox1Click finds the box checked.
    sGroupBox1->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sWebLabel1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn1);
    auto *column = new QVBoxLayout(this);
    column->addWidget(CheckBox1);
    column->addWidget(sGroupBox1, 1);
    column->addLayout(buttons);

    connect(CheckBox1, &QCheckBox::clicked, this, &TSkinMaster::CheckBox1Click);
    // activated fires only on a user's choice, not on the setCurrentIndex in FormActivate, so
    // FormActivate sets the preview itself.
    connect(ComboBox1, &QComboBox::activated, this, &TSkinMaster::ComboBox1Change);
    // valueChanged also fires on setValue, so SettingsToControls updates m_preview.hueOffset
    // through this connection.
    connect(sTrackBar1, &QSlider::valueChanged, this, &TSkinMaster::sTrackBar1Change);
    connect(BitBtn4, &QPushButton::clicked, this, &TSkinMaster::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TSkinMaster::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TSkinMaster::BitBtn1Click);
    connect(sWebLabel1, &QLabel::linkActivated, this, &TSkinMaster::sWebLabel1Click);
    m_anyForm = std::make_unique<TAnyForm>(this);
}

TSkinMaster::~TSkinMaster() = default;

QWidget *TSkinMaster::buildSamples()
{
    sPanel1->setAutoFillBackground(true);
    auto *label = named<QLabel>("sLabel1", QStringLiteral("Надпись"), sPanel1);
    auto *shadowed = named<QLabel>("sLabelFX1", QStringLiteral("Надпись с тенью"), sPanel1);
    auto *shadow = new QGraphicsDropShadowEffect(shadowed);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(4);
    shadowed->setGraphicsEffect(shadow);
    auto *speed = named<QToolButton>("sSpeedButton1", sPanel1);
    speed->setText(QStringLiteral("Кнопка"));
    auto *check = named<QCheckBox>("sCheckBox1", QStringLiteral("Флажок"), sPanel1);
    check->setChecked(true);
    auto *combo = named<QComboBox>("sComboBox1", sPanel1);
    combo->addItems({QStringLiteral("Список"), QStringLiteral("Пункт")});
    auto *edit = named<QLineEdit>("sEdit1", QStringLiteral("Поле ввода"), sPanel1);
    auto *button = named<QPushButton>("sButton1", QStringLiteral("Кнопка"), sPanel1);
    auto *listBox = named<QListWidget>("sListBox1", sPanel1);
    listBox->addItems({QStringLiteral("Первый"), QStringLiteral("Второй"), QStringLiteral("Третий")});
    listBox->setMaximumHeight(64);
    auto *rich = named<QTextEdit>("sRichEdit1", sPanel1);
    rich->setHtml(QStringLiteral("<b>Мемо</b> с <i>текстом</i>"));
    rich->setMaximumHeight(56);
    auto *samples = new QVBoxLayout(sPanel1);
    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(shadowed);
    top->addWidget(speed);
    samples->addLayout(top);
    samples->addWidget(check);
    samples->addWidget(combo);
    samples->addWidget(edit);
    samples->addWidget(button);
    samples->addWidget(listBox);
    samples->addWidget(rich);
    return sPanel1;
}

void TSkinMaster::applyPreview()
{
    // Off: the panel takes the dialog's own palette again.
    if (!m_preview.active) {
        sPanel1->setPalette(palette());
        return;
    }
    // Example: a base hue of 350 with an offset of 20 gives 370 % 360 = 10. Each palette role
    // below uses that same hue with its own saturation and value.
    const int hue = (baseHueOfSkin(m_preview.skinName) + m_preview.hueOffset) % 360;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromHsv(hue, 60, 235));
    p.setColor(QPalette::Button, QColor::fromHsv(hue, 80, 215));
    p.setColor(QPalette::Base, QColor::fromHsv(hue, 25, 250));
    p.setColor(QPalette::Highlight, QColor::fromHsv(hue, 200, 170));
    p.setColor(QPalette::WindowText, QColor::fromHsv(hue, 160, 60));
    p.setColor(QPalette::ButtonText, QColor::fromHsv(hue, 160, 50));
    sPanel1->setPalette(p);
}

// --- the settings ------------------------------------------------------------------------------

void TSkinMaster::SettingsFromControls(ProjectSettings &s) const
{
    s.InfoFile.UseSkin = CheckBox1->isChecked();
    // Taken from ProjectSkinName, not from the combo, so a skin chosen in the combo counts only
    // once "Принять" or OK has stored it.
    s.InfoFile.SkinName = ProjectSkinName;
    s.InfoFile.HueOffset = hueOffsetFromTrackBar(sTrackBar1->value());
    s.InfoFile.SkinDialogs = c_SkinDialogs->isChecked();
}

void TSkinMaster::SettingsToControls(const ProjectSettings &s)
{
    // Set before the check box and before FormActivate reads it. setChecked does not emit clicked,
    // so CheckBox1Click is called by hand to show the group and switch the preview.
    ProjectSkinName = s.InfoFile.SkinName;
    CheckBox1->setChecked(s.InfoFile.UseSkin);
    CheckBox1Click();
    // When the value changes, sTrackBar1Change runs and updates m_preview; when it is equal, no
    // signal fires and m_preview keeps its old offset.
    sTrackBar1->setValue(hueTrackBarFromOffset(s.InfoFile.HueOffset));
    c_SkinDialogs->setChecked(s.InfoFile.SkinDialogs);
}

// --- activation and close ----------------------------------------------------------------------

void TSkinMaster::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TSkinMaster::FormActivate()
{
    // Shown here and hidden in done.
    if (designerServices)
        designerServices->ShowLoadingPanel();
    // OK is disabled while the list is filled. With no .asz file, the early return leaves it
    // disabled, and only "Отмена" or the window's close button can close the dialog.
    BitBtn3->setEnabled(false);
    // Kept when the project has no skin name, so the choice from an earlier opening is selected
    // again.
    QString remembered = ComboBox1->currentText();
    const QString folder = resolveCaseInsensitive(ProgramDir, QStringLiteral("Skins"));
    m_preview.skinsDirectory = folder;
    ComboBox1->clear();
    ComboBox1->addItems(sortedEntries(folder, QDir::Files | QDir::Hidden | QDir::System, {QStringLiteral("*.asz")}));
    if (ComboBox1->count() == 0)
        return;
    // The project's skin is matched with sameText; with no match, remembered is empty and nothing
    // is selected.
    if (!ProjectSkinName.isEmpty()) {
        remembered.clear();
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (sameText(ComboBox1->itemText(i), ProjectSkinName)) {
                remembered = ComboBox1->itemText(i);
                break;
            }
    }
    ComboBox1->setCurrentIndex(remembered.isEmpty() ? -1 : ComboBox1->findText(remembered));
    QApplication::processEvents();
    if (CheckBox1->isChecked()) {
        // When nothing is selected, currentText is "" and the preview falls back to the base hue
        // 210.
        m_preview.skinName = SkinNameOfFile(ComboBox1->currentText());
        m_preview.active = true;
        applyPreview();
    }
    BitBtn3->setEnabled(true);
}

void TSkinMaster::done(int result)
{
    try {
        // Every error in these steps is swallowed, so QDialog::done always runs and the dialog
        // closes.
        hide();
        m_preview.active = false;
        applyPreview();
        // The main window's menu styling is switched off and on again here; menus have no
        // skin of their own on this system.
        if (designerServices)
            designerServices->HideLoadingPanel();
    } catch (...) {
    }
    QDialog::done(result);
}

// --- handlers ----------------------------------------------------------------------------------

void TSkinMaster::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    // The group and the preview both follow the check box.
    sGroupBox1->setVisible(on);
    m_preview.active = on;
    applyPreview();
}

void TSkinMaster::ComboBox1Change()
{
    m_preview.skinName = SkinNameOfFile(ComboBox1->currentText());
    m_preview.active = true;
    applyPreview();
}

void TSkinMaster::sTrackBar1Change()
{
    m_preview.hueOffset = hueOffsetFromTrackBar(sTrackBar1->value());
    applyPreview();
}

void TSkinMaster::BitBtn4Click()
{
    // "Принять" keeps the selected file name, with its .asz, whatever CheckBox1 says.
    ProjectSkinName = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    accept();
}

void TSkinMaster::BitBtn3Click()
{
    // Example: with the box unchecked and a skin selected, OK stores "", while "Принять" would
    // store the file name.
    ProjectSkinName = CheckBox1->isChecked() && ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    accept();
}

void TSkinMaster::BitBtn1Click()
{
    // Leaves ProjectSkinName unchanged; done still resets the preview.
    reject();
}

void TSkinMaster::sWebLabel1Click()
{
    // Opens SkinPackWebSite; the link's own href is not used.
    openWithDesktop(QLatin1String(SkinPackWebSite));
}

} // namespace vrl

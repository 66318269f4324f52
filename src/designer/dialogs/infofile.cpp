/*
 * Builds the project-settings dialog (icon, password lock, charset, tray, loading screen, cursors)
 * and moves these settings between a ProjectSettings and the dialog. Several settings live in
 * plain fields rather than in controls. SettingsToControls fills those fields, and FormActivate
 * copies them into the controls each time the dialog is shown. BitBtn4Click and the cursor and
 * file handlers copy edits back, and SettingsFromControls then reads them. Picture paths are
 * stored relative to the resource folder, and ProjectResourcePath turns them into full paths
 * again.
 */
#include "designer/dialogs/infofile.h"

#include "common/boundedspinbox.h"
#include "common/klvcolordialogbtn.h"
#include "common/klveditfiles.h"
#include "common/runstate.h"
#include "common/sytax.h"
#include "designer/dialogs/translation.h"
#include "designer/guarded.h"
#include "designer/named.h"
#include "designer/designerservices.h"
#include "designer/surface/designsurface.h"
#include "platform/colors.h"
#include "platform/paths.h"
#include "text/casefold.h"
#include "text/exceptions.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vrl {

namespace {

// Tags group the cursor rows: each row's field, picture and button carry one tag, so a single call
// enables or disables all three together.
constexpr int kMainCursorTag = 1;
constexpr int kHandCursorTag = 2;
// Shown in the read-only colour field until a colour is picked or settings are loaded.
const QString kInitialColorText = QStringLiteral("$00E2D0BC");

QLabel *picture(const char *name, QWidget *parent, int size)
{
    auto *label = named<QLabel>(name, parent);
    label->setFixedSize(size, size);
    label->setFrameShape(QFrame::StyledPanel);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QString bareFileName(const QString &storedPath)
{
    return QFileInfo(fromStoredPath(storedPath)).fileName();
}

// "$" and at least six upper-case hexadecimal digits of the colour's 32 bits.
QString loadingColorText(TColor color)
{
    // Example: a colour of 0x1234 gives "$001234", while a longer value such as 0x1ABCDEF keeps
    // all its digits as "$1ABCDEF".
    return u'$' + QStringLiteral("%1").arg(uint32_t(color), 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString ResourceFieldRelativePath(const QString &fullPath)
{
    // The Res folder without its closing separator, so the stored text keeps the one after it.
    const QString res = withoutTrailingSlash(TAnyForm::ResourceFolder());
    QString path = QDir::fromNativeSeparators(fullPath);
    // A path outside the resource folder is kept whole. Example: with the folder at "C:/p/Res",
    // "C:/p/Res/Cursor/a.ico" becomes "/Cursor/a.ico" before toStoredPath.
    if (startsWithText(path, res))
        path = path.mid(res.size());
    return toStoredPath(path);
}

QString LoadingImageRelativePath(const QString &fullPath)
{
    QString path = ResourceFieldRelativePath(fullPath);
    // Repeated because one pass halves each run: four backslashes become two, then one. A single
    // leading backslash is then dropped, so the path starts inside the resource folder.
    while (path.contains(QLatin1String("\\\\")))
        path.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    if (path.startsWith(u'\\'))
        path.remove(0, 1);
    return path;
}

QString ProjectResourcePath(const QString &storedPath)
{
    // The reverse of the two functions above: a stored path joined onto the resource folder.
    return joinPath(TAnyForm::ResourceFolder(), fromStoredPath(storedPath));
}

TInfoFile::TInfoFile(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InfoFile"));
    setWindowTitle(QStringLiteral("Настройки проекта"));
    PageControl1 = named<QTabWidget>("PageControl1", this);
    // The tabs are built before the connections below, which need their widgets.
    PageControl1->addTab(buildMainTab(), QStringLiteral("Главное"));
    PageControl1->addTab(buildLoadingTab(), QStringLiteral("Загрузка"));
    PageControl1->addTab(buildCursorsTab(), QStringLiteral("Курсоры"));
    BitBtn4 = named<QPushButton>("BitBtn4", QStringLiteral("ОК"), this);
    BitBtn4->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn4);
    auto *column = new QVBoxLayout(this);
    column->addWidget(PageControl1);
    column->addLayout(buttons);

    // Handlers that load pictures or open other windows may fail; the error is shown.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn1Click(); }); });
    connect(CheckBox1, &QCheckBox::clicked, this, &TInfoFile::CheckBox1Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &TInfoFile::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TInfoFile::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TInfoFile::RadioButton3Click);
    connect(b_SelColor, &TKLVColorDialogBtn::colorSelected, this, &TInfoFile::b_SelColorSelect);
    connect(Edit5, &TKLVEditFiles::fileSelected, this, &TInfoFile::Edit5Select);
    connect(CheckBox8, &QCheckBox::clicked, this, &TInfoFile::CheckBox8Click);
    connect(CheckBox9, &QCheckBox::clicked, this, &TInfoFile::CheckBox9Click);
    connect(KLVEditFiles1, &TKLVEditFiles::fileSelected, this,
            [this](const QString &path) { runUserInput(this, [&] { KLVEditFiles1Select(path); }); });
    connect(KLVEditFiles2, &TKLVEditFiles::fileSelected, this,
            [this](const QString &path) { runUserInput(this, [&] { KLVEditFiles2Select(path); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { runUserInput(this, [this] { BitBtn2Click(); }); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { runUserInput(this, [this] { BitBtn6Click(); }); });
    // OK is connected without a wrapper; only this path commits the typed login, password, charset
    // and tray state.
    connect(BitBtn4, &QPushButton::clicked, this, &TInfoFile::BitBtn4Click);

    // The loading screen starts as "Отсутствует...", the cursors switched off.
    enableLoadingGroups(false, false);
    CheckBox8Click();
    CheckBox9Click();
    CheckBox1Click();
    m_anyForm = std::make_unique<TAnyForm>(this);
}

TInfoFile::~TInfoFile() = default;

QWidget *TInfoFile::buildMainTab()
{
    auto *page = named<QWidget>("TabSheet1");
    Image1 = picture("Image1", page, 40);
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("..."), page);
    BitBtn1->setFixedWidth(32);
    CheckBox1 = named<QCheckBox>("CheckBox1", QStringLiteral("Заблокировать паролем..."), page);
    Label1 = named<QLabel>("Label1", QStringLiteral("Логин:"), page);
    Label2 = named<QLabel>("Label2", QStringLiteral("Пароль:"), page);
    Edit1 = named<QLineEdit>("Edit1", page);
    Edit2 = named<QLineEdit>("Edit2", page);
    Edit2->setEchoMode(QLineEdit::Password);
    ComboBox2 = named<QComboBox>("ComboBox2", page);
    ComboBox2->setProperty("Tag", kNotTranslatedTag);
    ComboBox2->setMaxVisibleItems(15);
    // The box's index is what is stored as CharSetIndex, so the order of kCharSetNames fixes the
    // meaning of stored values.
    for (const char *name : kCharSetNames)
        ComboBox2->addItem(QLatin1String(name));
    c_Tray = named<QCheckBox>("c_Tray", QStringLiteral("Скрывать в Tray"), page);
    CheckBox7 = named<QCheckBox>("CheckBox7", QStringLiteral("Всегда на переднем плане"), page);

    auto *iconRow = new QHBoxLayout;
    iconRow->addWidget(named<QLabel>("Label3", QStringLiteral("Значок:"), page));
    iconRow->addWidget(Image1);
    iconRow->addWidget(BitBtn1);
    iconRow->addStretch(1);
    auto *lock = new QGridLayout;
    lock->addWidget(CheckBox1, 0, 0, 1, 2);
    lock->addWidget(Label1, 1, 0);
    lock->addWidget(Edit1, 1, 1);
    lock->addWidget(Label2, 2, 0);
    lock->addWidget(Edit2, 2, 1);
    auto *charset = new QFormLayout;
    charset->addRow(named<QLabel>("Label6", QStringLiteral("Кодировка:"), page), ComboBox2);
    auto *column = new QVBoxLayout(page);
    column->addLayout(iconRow);
    column->addLayout(lock);
    column->addLayout(charset);
    column->addWidget(c_Tray);
    column->addWidget(CheckBox7);
    column->addStretch(1);
    return page;
}

QWidget *TInfoFile::buildLoadingTab()
{
    auto *page = named<QWidget>("TabSheet2");
    RadioButton1 = named<QRadioButton>("RadioButton1", QStringLiteral("Полоса загрузки"), page);
    RadioButton2 = named<QRadioButton>("RadioButton2", QStringLiteral("Изображение"), page);
    RadioButton3 = named<QRadioButton>("RadioButton3", QStringLiteral("Отсутствует..."), page);
    RadioButton3->setChecked(true);
    Label4 = named<QLabel>("Label4", QStringLiteral("Цвет:"), page);
    Edit4 = named<QLineEdit>("Edit4", kInitialColorText, page);
    Edit4->setReadOnly(true);
    b_SelColor = named<TKLVColorDialogBtn>("b_SelColor", page);
    b_SelColor->putSquare(true);
    b_SelColor->putValue(14864572);
    CheckBox2 = named<QCheckBox>("CheckBox2", QStringLiteral("Не показывать прогресс"), page);
    Label5 = named<QLabel>("Label5", QStringLiteral("Изображение:"), page);
    Edit5 = named<TKLVEditFiles>("Edit5", page);
    Edit5->putCaption(QStringLiteral("..."));
    CheckBox3 = named<QCheckBox>("CheckBox3", QStringLiteral("Прозрачность"), page);
    Edit6 = named<BoundedSpinBox>("Edit6", page);
    // The loading delay in seconds, 0 to 32000.
    Edit6->setRange(0, 32000);
    Edit6->setValue(0);

    auto *radios = new QHBoxLayout;
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);
    radios->addWidget(RadioButton3);
    auto *progress = new QGridLayout;
    progress->addWidget(Label4, 0, 0);
    progress->addWidget(Edit4, 0, 1);
    progress->addWidget(b_SelColor, 0, 2);
    progress->addWidget(CheckBox2, 1, 0, 1, 3);
    progress->addWidget(Label5, 2, 0);
    progress->addWidget(Edit5, 2, 1, 1, 2);
    progress->addWidget(CheckBox3, 3, 0, 1, 3);
    auto *delay = new QFormLayout;
    delay->addRow(named<QLabel>("Label7", QStringLiteral("Задержка (сек):"), page), Edit6);
    auto *column = new QVBoxLayout(page);
    column->addLayout(radios);
    column->addLayout(progress);
    column->addLayout(delay);
    column->addStretch(1);
    return page;
}

QWidget *TInfoFile::buildCursorsTab()
{
    auto *page = named<QWidget>("TabSheet3");
    auto *grid = new QGridLayout;
    const auto row = [&](int r, const char *box, const char *caption, const char *field, const char *image,
                         const char *button, int tag, QCheckBox *&boxOut, TKLVEditFiles *&fieldOut,
                         QLabel *&imageOut, QPushButton *&buttonOut) {
        boxOut = named<QCheckBox>(box, QString::fromUtf8(caption), page);
        fieldOut = named<TKLVEditFiles>(field, page);
        fieldOut->putCaption(QStringLiteral("..."));
        imageOut = picture(image, page, 36);
        buttonOut = named<QPushButton>(button, QStringLiteral("Доб."), page);
        // The checkbox itself carries no tag, so switching a row off leaves its box enabled to
        // switch the row back on.
        for (QWidget *w : {static_cast<QWidget *>(fieldOut), static_cast<QWidget *>(imageOut),
                           static_cast<QWidget *>(buttonOut)})
            w->setProperty("Tag", tag);
        grid->addWidget(boxOut, r, 0);
        grid->addWidget(fieldOut, r, 1);
        grid->addWidget(imageOut, r, 2);
        grid->addWidget(buttonOut, r, 3);
    };
    row(0, "CheckBox8", "Главный:", "KLVEditFiles1", "Image2", "BitBtn2", kMainCursorTag, CheckBox8, KLVEditFiles1,
        Image2, BitBtn2);
    row(1, "CheckBox9", "Наведение:", "KLVEditFiles2", "Image3", "BitBtn6", kHandCursorTag, CheckBox9, KLVEditFiles2,
        Image3, BitBtn6);
    grid->setColumnStretch(1, 1);
    auto *column = new QVBoxLayout(page);
    column->addLayout(grid);
    column->addStretch(1);
    return page;
}

// --- the settings ------------------------------------------------------------------------------

void TInfoFile::SettingsFromControls(ProjectSettings &s) const
{
    // Settings kept in fields are read from the fields, not from the controls, so they hold the
    // last committed values.
    s.InfoFile.Write = CheckBox1->isChecked();
    s.InfoFile.StayOnTop = CheckBox7->isChecked();
    s.Security.Use = SecurityUse;
    s.Security.L = SecurityLogin;
    s.Security.P = SecurityPassword;
    // The colour is parsed back from the field's text, whichever of the two text forms set it.
    s.Loading.Color = loadingColorFromText(Edit4->text());
    // The picture option also counts as showing a loading screen; only "Отсутствует..." gives Show
    // false.
    s.Loading.Show = RadioButton1->isChecked() || RadioButton2->isChecked();
    s.Loading.ShowImage = RadioButton2->isChecked();
    s.Loading.ImageTransparent = CheckBox3->isChecked();
    s.Loading.Image = LoadingImage;
    s.Loading.NoProgress = CheckBox2->isChecked();
    s.Loading.Sleep = Edit6->value();
    s.Loading.ToTray = ToTray;
    s.CharSet.CharSet = CharSetIndex;
    s.Cursors.UserCursor = UserCursor;
    s.Cursors.CursorName = CursorName;
    s.Cursors.HandCursor = HandCursor;
    s.Cursors.HandName = HandName;
}

void TInfoFile::SettingsToControls(const ProjectSettings &s)
{
    CheckBox1->setChecked(s.InfoFile.Write);
    // setChecked does not emit clicked, so the handler is called to enable or disable the login
    // fields.
    CheckBox1Click();
    SecurityUse = s.Security.Use;
    SecurityLogin = s.Security.L;
    SecurityPassword = s.Security.P;
    CheckBox7->setChecked(s.InfoFile.StayOnTop);
    CheckBox3->setChecked(s.Loading.ImageTransparent);
    CheckBox2->setChecked(s.Loading.NoProgress);
    Edit4->setText(loadingColorText(s.Loading.Color));
    // The radio buttons are set without their click handlers, which would empty the loading
    // picture read with them; neither shown means "Отсутствует...".
    if (s.Loading.ShowImage)
        RadioButton2->setChecked(true);
    else if (s.Loading.Show)
        RadioButton1->setChecked(true);
    else
        RadioButton3->setChecked(true);
    // Enables the colour group or the picture group to match the checked radio button, as the
    // click handlers would.
    enableLoadingGroups(RadioButton1->isChecked(), RadioButton2->isChecked());
    LoadingImage = s.Loading.Image;
    Edit6->setValue(s.Loading.Sleep);
    ToTray = s.Loading.ToTray;
    UserCursor = s.Cursors.UserCursor;
    CursorName = s.Cursors.CursorName;
    HandCursor = s.Cursors.HandCursor;
    HandName = s.Cursors.HandName;
    // Login, password, charset, tray and cursors reach their controls only in FormActivate.
    CharSetIndex = s.CharSet.CharSet;
}

// --- activation --------------------------------------------------------------------------------

void TInfoFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TInfoFile::showCursor(const QString &name, QLabel *image, TKLVEditFiles *field, QCheckBox *box, bool on)
{
    // Example: an empty name, or one whose file is missing under the resource folder, leaves the
    // picture and field as they were; only the checkbox is set.
    const QString path = ProjectResourcePath(name);
    if (!name.isEmpty() && QFileInfo(path).isFile()) {
        // A file that is no picture is passed over like a missing one.
        try {
            image->setPixmap(QPixmap::fromImage(LoadPictureAsBitmap(path)));
            field->putText(bareFileName(name));
        } catch (const Exception &) {
        }
    }
    // Set whether or not the picture loaded; the caller then runs the row's click handler to apply
    // it.
    box->setChecked(on);
}

void TInfoFile::FormActivate()
{
    // projectIconPicture and chooseProjectIcon are optional callbacks; while unset, the icon stays
    // as it is.
    if (projectIconPicture)
        Image1->setPixmap(projectIconPicture());
    showCursor(CursorName, Image2, KLVEditFiles1, CheckBox8, UserCursor);
    // Enables the row's field, picture and button to match the box, and keeps UserCursor in step
    // with it.
    CheckBox8Click();
    showCursor(HandName, Image3, KLVEditFiles2, CheckBox9, HandCursor);
    CheckBox9Click();
    CheckBox1->setChecked(SecurityUse);
    CheckBox1Click();
    Edit1->setText(SecurityLogin);
    Edit2->setText(SecurityPassword);
    Edit5->putText(bareFileName(LoadingImage));
    // An index outside the list leaves the combo box with no selection.
    ComboBox2->setCurrentIndex(CharSetIndex >= 0 && CharSetIndex < ComboBox2->count() ? CharSetIndex : -1);
    c_Tray->setChecked(ToTray);
}

// --- handlers ----------------------------------------------------------------------------------

void TInfoFile::BitBtn1Click()
{
    if (chooseProjectIcon)
        chooseProjectIcon();
    if (projectIconPicture)
        Image1->setPixmap(projectIconPicture());
}

void TInfoFile::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    // The login fields and their labels are enabled only while the lock box is checked.
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Label1),
                       static_cast<QWidget *>(Label2)})
        w->setEnabled(on);
}

void TInfoFile::enableLoadingGroups(bool progress, bool picture)
{
    for (QWidget *w : {static_cast<QWidget *>(Label4), static_cast<QWidget *>(Edit4),
                       static_cast<QWidget *>(b_SelColor), static_cast<QWidget *>(CheckBox2)})
        w->setEnabled(progress);
    Label5->setEnabled(picture);
    Edit5->putEnabled(picture);
    CheckBox3->setEnabled(picture);
}

void TInfoFile::clearLoadingImage()
{
    LoadingImage.clear();
    Edit5->putText(QString());
}

void TInfoFile::RadioButton1Click()
{
    enableLoadingGroups(true, false);
    // Switching to the progress bar drops a chosen loading picture; RadioButton2Click switches to
    // the picture and keeps it.
    clearLoadingImage();
}

void TInfoFile::RadioButton2Click()
{
    enableLoadingGroups(false, true);
}

void TInfoFile::RadioButton3Click()
{
    enableLoadingGroups(false, false);
    clearLoadingImage();
}

void TInfoFile::b_SelColorSelect(TColor color)
{
    // This text is what SettingsFromControls later parses with loadingColorFromText.
    Edit4->setText(colorToString(color));
}

void TInfoFile::Edit5Select(const QString &path)
{
    // Only the stored relative path changes here: doubled backslashes are collapsed and a leading
    // one is removed.
    LoadingImage = LoadingImageRelativePath(path);
}

void TInfoFile::CheckBox8Click()
{
    SetPropOnTaggedComponents(this, kMainCursorTag, QStringLiteral("Enabled"), CheckBox8->isChecked());
    // Stored at once rather than at OK, so a switched cursor row stays switched even after a
    // cancel.
    UserCursor = CheckBox8->isChecked();
}

void TInfoFile::CheckBox9Click()
{
    SetPropOnTaggedComponents(this, kHandCursorTag, QStringLiteral("Enabled"), CheckBox9->isChecked());
    HandCursor = CheckBox9->isChecked();
}

void TInfoFile::pickCursor(const QString &path, QLabel *image, QString &name)
{
    // A double click in the field takes the choice back.
    if (path.isEmpty()) {
        image->clear();
        name.clear();
        return;
    }
    // If loading throws, the line below is not reached and the name keeps its previous value.
    image->setPixmap(QPixmap::fromImage(LoadPictureAsBitmap(path)));
    // Stored relative to the resource folder, keeping the separator that follows the folder.
    name = ResourceFieldRelativePath(path);
}

void TInfoFile::KLVEditFiles1Select(const QString &path)
{
    pickCursor(path, Image2, CursorName);
}

void TInfoFile::KLVEditFiles2Select(const QString &path)
{
    pickCursor(path, Image3, HandName);
}

void TInfoFile::addCursorFile(QLabel *image, TKLVEditFiles *field, QString &name)
{
    // With no addCursor callback, or an empty choice, nothing changes.
    const QString chosen = addCursor ? addCursor() : QString();
    if (chosen.isEmpty())
        return;
    // Whatever file was chosen, the cursor is taken as an .ico of the same base name in the
    // resource folder's Cursor subfolder. Example: "Cursor\hand.cur" gives "hand.ico", which is
    // loaded from there and stored as "Cursor\hand.ico".
    const QString file = QFileInfo(fromStoredPath(chosen)).completeBaseName() + QStringLiteral(".ico");
    image->setPixmap(QPixmap::fromImage(LoadPictureAsBitmap(
        joinPath(TAnyForm::ResourceFolder(), QStringLiteral("Cursor"), file))));
    field->putText(file);
    name = QStringLiteral("Cursor\\") + file;
}

void TInfoFile::BitBtn2Click()
{
    addCursorFile(Image2, KLVEditFiles1, CursorName);
}

void TInfoFile::BitBtn6Click()
{
    addCursorFile(Image3, KLVEditFiles2, HandName);
}

void TInfoFile::BitBtn4Click()
{
    // Commits the typed values to the fields that SettingsFromControls reads; Esc or the close
    // button leaves those fields unchanged.
    SecurityLogin = Edit1->text();
    SecurityPassword = Edit2->text();
    SecurityUse = CheckBox1->isChecked();
    CharSetIndex = ComboBox2->currentIndex();
    if (TForm2 *surface = designerServices ? designerServices->surface() : nullptr)
        surface->FontCharset = CharSetIndexToCode(CharSetIndex);
    ToTray = c_Tray->isChecked();
    accept();
}

} // namespace vrl

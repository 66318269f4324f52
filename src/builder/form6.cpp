/*
 * Builds the compile settings dialog in code, with check boxes and a level list that map onto
 * CompileSettings, and the small window the build shows while records are attached. Compil hands
 * copies of the context, settings and project icon to an ExeBuilder, with callbacks into ResPack.
 * Whether the build succeeds or raises, it copies back the runtime module path and the
 * always-to-add list. Showing the dialog reloads its state through FormActivate; every close
 * writes the menu-style flag back, and OK also stores the magic-quotes and packages flags.
 */
#include "builder/form6.h"

#include "common/messages.h"
#include "platform/files.h"
#include "builder/vartemp.h"
#include "common/modalhook.h"
#include "platform/paths.h"
#include "platform/pe/icons.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vrl {

namespace {

// Bytes Qt cannot read as an icon, empty ones included, leave the pixmap null and so give a null
// icon.
QIcon iconFromIco(const QByteArray &bytes)
{
    QPixmap pixmap;
    pixmap.loadFromData(bytes, "ICO");
    return QIcon(pixmap);
}

} // namespace

TResPack::TResPack(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("ResPack"));
    setWindowTitle(QStringLiteral("Работа с ресурсами..."));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Упаковка ресурсов..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // adjustSize runs before the first record name is set, so this floor keeps the window from
    // shrinking to an empty label.
    Label2->setMinimumWidth(320);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
}

void TResPack::ShowRecord(const QString &recordName)
{
    // Sizing and centring happen only on the first call; later calls change only the text, so a
    // moved window stays where it was.
    if (!isVisible()) {
        adjustSize();
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        show();
    }
    Label2->setText(recordName);
    // repaint draws the label at once rather than when the event loop next runs, so each record
    // name shows as it is attached.
    Label2->repaint();
}

TForm6::TForm6(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Настройки компиляции..."));
    auto *layout = new QVBoxLayout(this);
    // Each box is added to the vertical layout in call order, which is its order on screen.
    auto box = [this, layout](const char *name, const QString &caption, bool checked) {
        auto *check = new QCheckBox(caption, this);
        check->setObjectName(QString::fromLatin1(name));
        check->setChecked(checked);
        layout->addWidget(check);
        return check;
    };
    CheckBox1 = box("CheckBox1", QStringLiteral("Создавать AutoRun.INF"), false);
    CheckBox3 = box("CheckBox3", QStringLiteral("Сообщения об ошибках"), false);
    CheckBox4 = box("CheckBox4", QStringLiteral("Не добавлять неиспользованные ресурсы"), true);
    CheckBox5 = box("CheckBox5", QStringLiteral("Стиль разработки меню"), false);
    c_MagicQuites = box("c_MagicQuites", QStringLiteral("Использовать волшебные кавычки (рекомендуется)"), true);
    CheckBox6 = box("CheckBox6", QStringLiteral("Добавлять пакеты расширения как ресурсы программы"), true);
    CheckBox2 = box("CheckBox2", QStringLiteral("Сжатие UPX-ом"), false);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("Быстрое"), QStringLiteral("Среднее"), QStringLiteral("Максимальное"),
                         QStringLiteral("Супер сжатие")});
    // The level list starts at its first item and disabled; CheckBox2MouseUp enables it only while
    // the UPX box is checked.
    ComboBox2->setCurrentIndex(0);
    ComboBox2->setEnabled(false);
    layout->addWidget(ComboBox2);
    // toggled also fires on setChecked, so loading settings in code updates the level list as
    // well.
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2MouseUp(); });

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    // Image2 and SpeedButton9 are never added to the layout and start hidden.
    Image2->hide();
    SpeedButton9 = new QPushButton(QStringLiteral("..."), this);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->hide();
    connect(SpeedButton9, &QPushButton::clicked, this, [this] { SpeedButton9Click(); });

    auto *buttons = new QHBoxLayout;
    BitBtn3 = new QPushButton(QStringLiteral("Перенос проекта"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    // The project's %Name% folders go into every build.
    BitBtn4 = new QPushButton(QStringLiteral("Переменные среды"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn1 = new QPushButton(QStringLiteral("ОК"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // With no callback set, the button does nothing.
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        if (showProjectTransfer)
            showProjectTransfer();
    });
    connect(BitBtn4, &QPushButton::clicked, this, &TForm6::BitBtn4Click);

    ResPack = new TResPack(this);
}

CompileSettings TForm6::compileSettings() const
{
    CompileSettings s;
    s.autorunInf = CheckBox1->isChecked();
    s.showError = CheckBox3->isChecked();
    s.notAddNoFixResource = CheckBox4->isChecked();
    s.menuStyle = CheckBox5->isChecked();
    s.upx = CheckBox2->isChecked();
    // With no current item, currentIndex gives -1, which becomes item 0.
    s.upxLevel = qMax(0, ComboBox2->currentIndex());
    return s;
}

void TForm6::setCompileSettings(const CompileSettings &s)
{
    CheckBox1->setChecked(s.autorunInf);
    CheckBox3->setChecked(s.showError);
    CheckBox4->setChecked(s.notAddNoFixResource);
    CheckBox5->setChecked(s.menuStyle);
    CheckBox2->setChecked(s.upx);
    // Stored levels are clamped to the list's items: 7 becomes 3 and -2 becomes 0.
    ComboBox2->setCurrentIndex(qBound(0, s.upxLevel, 3));
    // Called explicitly so that the level list's enabled state follows the loaded UPX flag even
    // when the box's state did not change.
    CheckBox2MouseUp();
}

void TForm6::Compil(const QString &name)
{
    ExeBuilder builder;
    // The builder works on copies; only the two fields below are taken back from its context.
    builder.context = context;
    builder.settings = compileSettings();
    builder.projectIcon = m_projectIcon;
    builder.showResourceProgress = [this](const QString &record) { ResPack->ShowRecord(record); };
    builder.closeResourceProgress = [this] { ResPack->close(); };
    try {
        builder.Compil(name);
    } catch (...) {
        // Copied back before rethrowing, so a failed build keeps whatever the builder changed in
        // these two fields.
        context.runtimeModulePath = builder.context.runtimeModulePath;
        context.alwaysToAddList = builder.context.alwaysToAddList;
        throw;
    }
    context.runtimeModulePath = builder.context.runtimeModulePath;
    context.alwaysToAddList = builder.context.alwaysToAddList;
}

void TForm6::setProjectIcon(const QByteArray &icoBytes)
{
    m_projectIcon = icoBytes;
    const QIcon icon = iconFromIco(icoBytes);
    // A null icon clears the label; any other is shown at 32 by 32.
    Image2->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
    if (projectIconChanged)
        projectIconChanged(icon);
}

bool TForm6::chooseProjectIcon(const QString &file, QString *errorText)
{
    try {
        // The icon is set only after both calls succeed, so a file whose icon does not parse
        // leaves the current icon as it was.
        const QByteArray ico = pe::firstIconOfFile(file);
        pe::parseIco(ico);
        setProjectIcon(ico);
        return true;
    } catch (const Exception &e) {
        if (errorText)
            *errorText = e.message();
        return false;
    }
}

void TForm6::SaveProjectIcon(const QString &projectDir) const
{
    // Without an icon nothing is written, and any Project.ico already there stays.
    if (m_projectIcon.isEmpty())
        return;
    // Temp is matched in any case and made when missing; the icon file is replaced whole.
    const QString temp = resolveCaseInsensitive(projectDir, QStringLiteral("Temp"));
    QDir().mkpath(temp);
    writeFileAtomically(resolveCaseInsensitive(temp, QStringLiteral("Project.ico")), m_projectIcon);
}

void TForm6::FormActivate()
{
    // When the stored runtime module path does not exist, it falls back to Run.dll in the program
    // folder, which is not checked here.
    if (!QFileInfo::exists(context.runtimeModulePath))
        context.runtimeModulePath = resolveCaseInsensitive(context.programDir, QStringLiteral("Run.dll"));
    // With no callback set, the menu-style box keeps its state.
    if (surfaceMenuStyle)
        CheckBox5->setChecked(surfaceMenuStyle());
    c_MagicQuites->setChecked(MagicQuotes);
    CheckBox6->setChecked(PackagesAsResources);
}

void TForm6::BitBtn4Click()
{
    if (Var_Temp)
        execModal(*Var_Temp);
}

void TForm6::BitBtn1Click()
{
    // Only OK stores these two flags; FormActivate resets both boxes from the stored flags on the
    // next show, so other closes discard changes to them.
    MagicQuotes = c_MagicQuites->isChecked();
    PackagesAsResources = CheckBox6->isChecked();
    close();
}

void TForm6::CheckBox2MouseUp()
{
    ComboBox2->setEnabled(CheckBox2->isChecked());
}

void TForm6::SpeedButton9Click()
{
    // The file dialog opens in Resource/icon under the program folder.
    const QString start = joinPath(context.programDir, QStringLiteral("Resource/icon/"));
    const QString file = fileDialog(this, FileDialogKind::Open, QStringLiteral("open"), QString(), start,
                                    QStringLiteral("Icons (*.ico *.exe)"));
    // A cancelled dialog gives an empty name and leaves the icon as it is.
    if (file.isEmpty())
        return;
    QString error;
    if (!chooseProjectIcon(file, &error))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("В файле нет значка; значок проекта не изменён.\n") + error);
}

void TForm6::showEvent(QShowEvent *event)
{
    // State is refreshed before the base handler runs, so the boxes already hold current values
    // when shown.
    FormActivate();
    QDialog::showEvent(event);
}

void TForm6::done(int result)
{
    // Runs on every close, OK, Cancel or Esc, so the surface always gets the box's current
    // menu-style state.
    if (setSurfaceMenuStyle)
        setSurfaceMenuStyle(CheckBox5->isChecked());
    QDialog::done(result);
}

} // namespace vrl

#pragma once
// The compile settings window (Form6) with the project icon, and the resource progress window
// (ResPack) shown while records are attached.
#include "builder/exebuilder.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vrl {

class TResPack : public QDialog {
    Q_OBJECT
public:
    explicit TResPack(QWidget *parent = nullptr);
    // Shows the window (when hidden) with the record being attached, painted at once.
    void ShowRecord(const QString &recordName);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
};

class TForm6 : public QDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);

    // The designer's state the build reads; the main window keeps it current.
    BuildContext context;
    // The design surface's menu-style flag, read on activation and set on every close.
    std::function<bool()> surfaceMenuStyle;
    std::function<void(bool)> setSurfaceMenuStyle;
    // The project transfer dialog.
    std::function<void()> showProjectTransfer;
    // Told when the project icon changes (the surface takes it as its window icon).
    std::function<void(const QIcon &)> projectIconChanged;

    CompileSettings compileSettings() const;
    void setCompileSettings(const CompileSettings &settings);

    // The whole build (see ExeBuilder::Compil) with the progress window.
    void Compil(const QString &name);

    // Image2: the project icon as an .ico file (empty for none).
    QByteArray projectIcon() const { return m_projectIcon; }
    void setProjectIcon(const QByteArray &icoBytes);
    // The project icon from an .ico file or the first icon of another program; false (and the
    // icon unchanged) when the file gives none, with the reason in errorText.
    bool chooseProjectIcon(const QString &file, QString *errorText = nullptr);
    // Writes the project icon as Temp/Project.ico of the project folder, where the project keeps
    // it between runs; nothing without an icon. Raises when the file cannot be written.
    void SaveProjectIcon(const QString &projectDir) const;

    // Handlers.
    void FormActivate();
    void BitBtn1Click();
    // The environment-folders dialog.
    void BitBtn4Click();
    void CheckBox2MouseUp();
    void SpeedButton9Click();

    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr,
              *CheckBox5 = nullptr, *CheckBox6 = nullptr, *c_MagicQuites = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLabel *Image2 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *SpeedButton9 = nullptr;
    TResPack *ResPack = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    // Every close, OK or not, passes here.
    void done(int result) override;

private:
    QByteArray m_projectIcon;
};

// The compile settings window of this run (lives as long as the designer's main window).
inline QPointer<TForm6> Form6;

} // namespace vrl

#pragma once
// TInfoFile ("Настройки проекта"): the settings of the built program that Temp/Project.cfg
// carries besides the build's own: the icon preview, the password lock, the character set,
// tray and stay-on-top, the loading screen and the user cursors. The dialog reads and writes
// no file. Its controls and the ten fields below hold the values; the project-file writer and
// the loader reach them through SettingsFromControls and SettingsToControls.
//
// The login and password are copied into their fields only by OK (there is no cancel: any
// other close keeps the fields as they were). The password is shown as bullets and written
// nowhere but Project.cfg, where the runtime module reads it.
#include "common/anyform.h"
#include "projectfiles/projectconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace vrl {

class TKLVColorDialogBtn;
class TKLVEditFiles;

class TInfoFile : public QDialog {
    Q_OBJECT
public:
    explicit TInfoFile(QWidget *parent = nullptr);
    ~TInfoFile() override;

    // The settings without a control of their own, or whose control is copied only on
    // activation and OK. Paths are stored texts relative to the project's Res folder.
    bool UserCursor = false;
    QString CursorName;
    QString LoadingImage;
    bool HandCursor = false;
    QString HandName;
    bool SecurityUse = false;
    QString SecurityLogin;
    QString SecurityPassword;
    int CharSetIndex = 4;
    bool ToTray = false;

    // What the dialog asks of the build settings and the resource dialogs (unset: nothing).
    // The build settings' icon preview, and its icon button (which picks and stores the icon).
    std::function<QPixmap()> projectIconPicture;
    std::function<void()> chooseProjectIcon;
    // The cursor dialog Td_AddCur, modal: on OK the file name that the main window's picture
    // dialog holds, "" when it was not OK.
    std::function<QString()> addCursor;

    // Project.cfg's values held here (InfoFile Write and StayOnTop, Security, Loading,
    // CharSet, Cursors). EConvertError when the colour text is no colour.
    void SettingsFromControls(ProjectSettings &settings) const;
    // The loader's part: the same values into the controls and fields.
    void SettingsToControls(const ProjectSettings &settings);

    // Handlers.
    void FormActivate();
    void BitBtn1Click();
    void CheckBox1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void b_SelColorSelect(TColor color);
    void Edit5Select(const QString &path);
    void CheckBox8Click();
    void CheckBox9Click();
    void KLVEditFiles1Select(const QString &path);
    void KLVEditFiles2Select(const QString &path);
    void BitBtn2Click();
    void BitBtn6Click();
    void BitBtn4Click(); // OK

    QTabWidget *PageControl1;
    // "Главное"
    QLabel *Image1;
    QPushButton *BitBtn1;
    QCheckBox *CheckBox1;
    QLabel *Label1, *Label2;
    QLineEdit *Edit1, *Edit2;
    QComboBox *ComboBox2;
    QCheckBox *c_Tray, *CheckBox7;
    // "Загрузка"
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QLabel *Label4;
    QLineEdit *Edit4;
    TKLVColorDialogBtn *b_SelColor;
    QCheckBox *CheckBox2;
    QLabel *Label5;
    TKLVEditFiles *Edit5;
    QCheckBox *CheckBox3;
    QSpinBox *Edit6;
    // "Курсоры"
    QCheckBox *CheckBox8, *CheckBox9;
    TKLVEditFiles *KLVEditFiles1, *KLVEditFiles2;
    QLabel *Image2, *Image3;
    QPushButton *BitBtn2, *BitBtn6;
    QPushButton *BitBtn4;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildMainTab();
    QWidget *buildLoadingTab();
    QWidget *buildCursorsTab();
    void enableLoadingGroups(bool progress, bool picture);
    void clearLoadingImage();
    // Steps 2 and 3 of the activation for one cursor.
    void showCursor(const QString &name, QLabel *image, TKLVEditFiles *field, QCheckBox *box, bool on);
    // A cursor file picked in its field: the picture first, so a file that is no picture
    // changes nothing (EInvalidGraphic reaches the caller). An empty path clears both.
    void pickCursor(const QString &path, QLabel *image, QString &name);
    void addCursorFile(QLabel *image, TKLVEditFiles *field, QString &name);

    std::unique_ptr<TAnyForm> m_anyForm;
};

// The stored text of a path picked in a resource field: the part after the project's Res
// folder, with its leading separator ("\Cursor\a.ico"). A path outside it stays whole.
QString ResourceFieldRelativePath(const QString &fullPath);
// The loading picture's stored text: the same without a leading separator ("Pics\a.bmp").
QString LoadingImageRelativePath(const QString &fullPath);
// A stored path relative to the project's Res folder as a path of this system (a leading
// separator never makes it absolute).
QString ProjectResourcePath(const QString &storedPath);

inline QPointer<TInfoFile> InfoFile;

} // namespace vrl

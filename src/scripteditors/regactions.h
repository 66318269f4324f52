#pragma once
// Td_RegActions ("Установка дополнительных действий"): the installer window of action
// packages. The path field takes a package folder (its button picks one), "..." a ZIP archive;
// "Установить" installs it (actionpackage.h) and closes, "&Конструктор" opens the builder.
#include "scripteditors/actionpackage.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vrl {

class TKLVEditBtn;

class Td_RegActions : public QDialog, private PackageInstallUi {
    Q_OBJECT
public:
    explicit Td_RegActions(QWidget *parent = nullptr);

    // Windows of other parts; nothing happens while they are empty.
    std::function<void()> showActionBuilder;                          // Td_ActionBuilder, modally
    std::function<void(const QString &formName)> releaseActionDialogHook;   // a definition's dialog freed
    std::function<void()> actionsChangedHook;                         // dialogs, categories, icons rebuilt

    // The last installation's result (outcome NoPackage before the first).
    const PackageInstallResult &lastResult() const { return m_result; }

    // --- handlers ----------------------------------------------------------------------------
    void KLVEditBtn1ButtonClick();   // a package folder
    void Button1Click();             // a ZIP archive
    void BitBtn1Click();             // "Установить"
    void BitBtn3Click();             // "&Конструктор"

    // --- components --------------------------------------------------------------------------
    QGroupBox *GroupBox1;     // "Установка"
    QLabel *Label1;           // "Укажите путь к папке с действиями:"
    TKLVEditBtn *KLVEditBtn1;
    QPushButton *Button1;     // "..."
    QLabel *Label2;           // "ZIP Support"
    QPushButton *BitBtn1;     // "Установить"
    QPushButton *BitBtn2;     // "&Отмена"
    QPushButton *BitBtn3;     // "&Конструктор"
    QProgressBar *QProg;
    TZip *Zip;

private:
    // PackageInstallUi: message boxes, QProg and the hooks above.
    QString askPassword(const QString &prompt) override;
    QMessageBox::StandardButton ask(const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    void showMessage(const QString &text) override;
    void showReadme(const QString &text) override;
    bool acceptLicence(const QString &text) override;
    void showProgress(int maximum) override;
    void setProgress(int position) override;
    void hideProgress() override;
    void showReport(const QString &text) override;
    void releaseActionDialog(const QString &formName) override;
    void actionsChanged() override;

    PackageInstallResult m_result;
};

// The installer window of this run (made at start-up).
inline QPointer<Td_RegActions> d_RegActions;

} // namespace vrl

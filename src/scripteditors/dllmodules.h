#pragma once
// Te_DllModuls (instance e_DllModuls, "Навигатор Dll - модулей"): lists the script extension
// modules of the project's Package folder, shows the commands and functions the one clicked
// offers, and gives the name the user picks.
//
// Caller: execModal(*e_DllModuls), then a non-empty ModuleItemName is the choice. Modules are
// loaded only when the user clicks one, from the folder's own listing.
#include <QDialog>
#include <QPointer>

class QGroupBox;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace vrl {

class Te_DllModuls : public QDialog {
    Q_OBJECT
public:
    explicit Te_DllModuls(QWidget *parent = nullptr);

    // The picked command or function; empty when cancelled.
    QString ModuleItemName;

    // --- handlers ----------------------------------------------------------------------------
    void FormActivate();
    void ListBox1Click();
    void AcceptClick();
    void CancelClick();
    // Closing the window any other way than "Принять" cancels.
    void reject() override;

    // --- components --------------------------------------------------------------------------
    QGroupBox *GroupBox1;        // "DLL Модули"
    QListWidget *ListBox1;       // the modules
    QTabWidget *PageControl1;
    QWidget *TabSheet1;          // "Команды"
    QWidget *TabSheet2;          // "Функции"
    QListWidget *ListBox2;       // commands
    QListWidget *ListBox3;       // functions
    QPushButton *Button1;        // "Принять"
    QPushButton *Button2;        // "Отмена"
    QStatusBar *StatusBar1;

protected:
    void showEvent(QShowEvent *event) override;
};

// The module navigator of this run (made at start-up).
inline QPointer<Te_DllModuls> e_DllModuls;

} // namespace vrl

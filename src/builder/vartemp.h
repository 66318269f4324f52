#pragma once
// The environment-folders dialog (Var_Temp): the list of %Word% folders of the open project,
// their copies under the data folder and the project's Temp/VarPath.ini.
#include "builder/envfolders.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vrl {

class TVar_Temp : public QDialog {
    Q_OBJECT
public:
    explicit TVar_Temp(QWidget *parent = nullptr);

    // ProjectDir (ends with "/"); the main window keeps it current.
    std::function<QString()> projectDir;
    // The lists the build pre-pass reads (ProjectEnvironmentFolders by default).
    EnvironmentFolders *folders = nullptr;

    void FormCreate();
    void FormActivate();
    void ListBox1Click();
    void Button3Click();
    void BitBtn1Click();
    void BitBtn5Click();
    void BitBtn2Click();
    void BitBtn6Click();
    void BitBtn4Click();
    void BitBtn3Click();
    void Button1Click();

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *sDirectoryEdit1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *Button3 = nullptr, *BitBtn1 = nullptr, *BitBtn5 = nullptr, *BitBtn2 = nullptr,
                *BitBtn6 = nullptr, *BitBtn4 = nullptr, *BitBtn3 = nullptr, *Button1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString dir() const;
    void refreshList();
    void reload();
    void report(EnvEditResult result, const QStringList &messages);
    void tell(const QStringList &messages);
    // A question asked after what `messages` holds so far has been told (default "Нет").
    EnvQuestion askFirst(QStringList &messages);
    // A data folder name that is refused (dataFolderRefusal) becomes "Data", with a message.
    void checkDataFolderName();
};

// The environment-folders dialog of this run.
inline QPointer<TVar_Temp> Var_Temp;

} // namespace vrl

#pragma once
// TscriptPak, the script packages of the project: the add-on packages under plugins/ on the
// left, the project's own (ProjectPlugins, which the build compiles and attaches) on the right.
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace vrl {

class TscriptPak : public QDialog {
    Q_OBJECT
public:
    explicit TscriptPak(QWidget *parent = nullptr);

    // Handlers.
    void FormCreate();     // AvailablePackages from the plugins folder (again at every opening)
    void FormActivate();   // both lists filled
    void BitBtn1Click();   // "->": the selected package joins the project
    void BitBtn2Click();   // "<-": the selected package leaves it
    void BitBtn4Click();   // "Инфо": the selected packages' info.txt

    // Every entry of plugins/ (folders, and plain files as the folder search gives them too),
    // in listing order, as read when the dialog last opened.
    QStringList AvailablePackages;

    QLabel *Label1, *Label2;
    QListWidget *l_allPlugins, *l_yourPlugins;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn4, *b_Ok, *BitBtn3, *b_Cancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showInfo(const QListWidget *list);
};

inline QPointer<TscriptPak> scriptPak;

} // namespace vrl

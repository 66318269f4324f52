#pragma once
// TSelFiles (instance SelFiles, "Выбор..."): the path and value picker behind the "..." of the
// action dialogs' "_DLG" fields. Its pages put into the result field Label2 a path from the
// file system ("Браузер"), a path inside the project ("Мои файлы"), a project resource with
// the resource-folder constant ("Ресурсы"), a key word, a colour, a folder constant or a
// screen or dialog variable ("Константы"), or a function template ("Функции"); Label2 can be
// edited and its button adds a property path. OK returns the field's text.
//
// Caller: execModal(*SelFiles), then a non-empty SelectedValue is the choice.
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QTabWidget;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrl {

class EditorServices;
class TKLVEditBtn;
class TKLVEditColor;

class TSelFiles : public QDialog {
    Q_OBJECT
public:
    explicit TSelFiles(EditorServices *services, QWidget *parent = nullptr);

    // The result after OK; empty after "Отмена".
    QString SelectedValue;
    // The resource editor, modally; nothing happens while it is empty.
    std::function<void()> showResourceEditor;

    // --- handlers ----------------------------------------------------------------------------
    void FormActivate();
    void OkClick();
    void CancelClick();
    void Label2ButtonClick();           // the property picker
    // "Браузер"
    void BrowserTreeClick(const QModelIndex &index);
    void BrowserListSelect(const QModelIndex &index);
    void BrowserListOpen(const QModelIndex &index);
    void BrowserUpClick();
    void CopyToProjectClick();
    // "Мои файлы"
    void ShowMyFolder();                // Enter in Edit1 or its button
    void MyFilesSelect();
    void MyFilesOpen(const QModelIndex &index);
    void MyFilesUpClick();
    // "Ресурсы": the resource editor's tree, its paths in ResourcePaths (common/resourcetree.h).
    void RebuildResources();
    void ResourceClick(QTreeWidgetItem *node);
    void ResourceEditorClick();
    // "Константы" and "Функции"
    void ColourChosen();
    void FolderConstantChosen(const QString &hint);
    void OtherClick(QTreeWidgetItem *node);

    // The folder a shell list shows.
    QString BrowserFolder() const;
    QString MyFilesFolder() const;

    // --- components --------------------------------------------------------------------------
    QTabWidget *PageControl1;
    // "Браузер"
    QTreeView *ShellTreeView1;
    QTreeView *ShellListView1;
    QComboBox *ShellComboBox1;
    QPushButton *BitBtn1;      // "Вверх"
    QPushButton *BitBtn2;      // "Скопировать в папку проекта"
    // "Мои файлы"
    QLineEdit *Edit1;
    QPushButton *BitBtn3;      // shows the folder of Edit1
    QPushButton *BitBtn4;      // "Вверх"
    QTreeView *ShellListView2;
    // "Ресурсы"
    QTreeWidget *TreeView1;
    QPushButton *BitBtn5;      // "Редактор ресурсов"
    // "Константы"
    QList<QLineEdit *> KeyWords;        // "True", "False"
    TKLVEditColor *KLVEditColor1;
    QPushButton *BitBtn6;      // "Выбор ..."
    QMenu *PopupMenu1;         // the folder constants
    QTreeWidget *TreeView2;    // "Другое:"
    // "Функции"
    QList<QLineEdit *> Templates;
    // The result field and the buttons.
    TKLVEditBtn *Label2;
    QPushButton *Button1;      // "OK", Tag 1989
    QPushButton *Button2;      // "Отмена"

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBrowser();
    void buildMyFiles();
    void buildResources();
    void buildConstants();
    void buildFunctions();
    void browseTo(const QString &folder);
    void rootMyFiles(const QString &folder);
    void putResult(const QString &text);

    EditorServices *m_services;
    QFileSystemModel *m_browserFolders;
    QFileSystemModel *m_browserFiles;
    QFileSystemModel *m_myFiles;
    bool m_browserStarted = false;
};

// The path and value picker of this run (made at start-up).
inline QPointer<TSelFiles> SelFiles;

} // namespace vrl

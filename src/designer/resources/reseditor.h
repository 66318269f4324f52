#pragma once
// Tm_ResEdit ("Редактор ресурсов"), the resource editor: the project's Res folder as a tree in
// which the user adds, copies, duplicates, renames, deletes, opens and edits files and folders
// and flags files the build must always attach. Its menu resPopur is the menu of every
// resource field of the editor dialogs and acts on ActiveResourceField.
//
// Names the user types are plain names; a link in the folder is shown but never walked,
// followed or read; deleting it removes the link only.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

class QMenu;
class QMenuBar;

namespace vrl {

// The window's state and bounds at its last close during this run (-1: never closed).
inline int ResEditWindowState = -1, ResEditLeft = -1, ResEditTop = -1, ResEditWidth = -1, ResEditHeight = -1;

class Tm_ResEdit : public QDialog {
    Q_OBJECT
public:
    explicit Tm_ResEdit(QWidget *parent = nullptr);
    ~Tm_ResEdit() override;

    // The project's list of always-attached resources (ProjectSettings AlwaysToAdd); set by the
    // main window. Without one the check box changes nothing.
    QStringList *AlwaysToAddList = nullptr;

    // The full path of the selected entry (Edit1's hint); the Res folder when none is.
    QString CurrentPath;
    // The tree's nodes in the order of ResourcePaths.
    QList<QTreeWidgetItem *> ResourceNodes;

    // Rebuilds the tree and restores the window's remembered state and bounds.
    void FormActivate();
    // Rebuilds the tree, then selects the node of `path` (none when it is not listed) and
    // focuses the tree.
    void RebuildAndSelect(const QString &path);
    // The node of the path, nullptr when it has none.
    QTreeWidgetItem *NodeOfPath(const QString &path) const;

    // --- handlers ------------------------------------------------------------------------------
    void SelectNode(QTreeWidgetItem *node);
    void SelectNothing();
    void AddFolderClick();      // "Доб. папку", "Добавить папку"
    void AddFileClick();        // "Доб. файл", "Добавить файл"
    void CreateFolderClick();   // "Создать папку"
    void DuplicateClick();      // "Дублировать"
    void RenameClick();         // the button: Edit1's text
    void RenameMenuClick();     // the menu entries: asked first
    void DeleteClick();
    void OpenClick();
    void EditClick();
    void AddPictureClick();     // "Доб. изобр."
    void AddButtonClick();      // "Доб. кнопку"
    void AddTextClick();        // "Доб. текст"
    void ResourceFolderClick(); // "Папка ресурсов"
    void AlwaysToAddClick();
    // resPopur, on ActiveResourceField.
    void ResAddFileClick();
    void ResClearClick();
    void ResAddPictureClick();
    void ResAddSoundClick();
    void ResAddButtonClick();
    void ResAddTextClick();

    // --- components --------------------------------------------------------------------------
    QMenuBar *MainMenu1;
    QTreeWidget *TreeView1;
    QLineEdit *Edit1;
    QPushButton *b_Delete, *b_Rename, *b_Open, *b_Edit, *b_Ok;
    QCheckBox *c_AlwaysToAdd;
    QLabel *l_Name, *l_Created, *l_Modified, *l_Size;
    QMenu *Popur;
    QMenu *resPopur;
    // Titles and prompts of the input boxes (hidden, translated like every caption).
    QLabel *l_DupTitle, *l_DupPrompt, *l_RenTitle, *l_RenPrompt, *l_NewTitle, *l_NewPrompt;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildToolBar();
    void buildMenus();
    void buildPopups();
    void showFileInfo(const QString &path);
    void clearFileInfo();
    // The commands run here: any failure leaves the folder and tree as they were, silently;
    // a name that is not plain is told.
    void command(const std::function<void()> &work);
    bool askPlainName(QLabel *title, QLabel *prompt, QString &name);
    void renameTo(const QString &name);
    QString targetFolder() const;
    // The resource field the menu acts on gets the path (its handler runs).
    void selectInField(const QString &path);
    // Copies a file for one of the sound dialog's fields as that object's own sound; false when
    // the field is none of them.
    bool addOwnSound(const QString &file);

    QList<QIcon> m_icons;
};

inline QPointer<Tm_ResEdit> m_ResEdit;

} // namespace vrl

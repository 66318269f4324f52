#pragma once
// TEasyEditor (instance EasyEditor): the visual event editor. It shows one event's script as
// a list of command lines, each row captioned from the action catalogue, and adds commands
// from the buttons of six pages: a fixed line, a line naming an object chosen in the object
// picker, or the line an action dialog builds. Rows are deleted, copied, cut, pasted and
// moved through the system clipboard; with Ctrl they are moved by the mouse, and buttons are
// dragged into the list.
//
// Row i of the list `L` always shows line i of `EditorLines`. The caller reads `ResultLines`
// after the modal result OK.
#include "common/anyform.h"
#include "scripteditors/actioncatalogue.h"
#include "scripteditors/easyeditorcontrols.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrl {

class EditorServices;

// The editor's bounds and column widths as config.ini keeps them (ee_x .. ee_cw1); a value
// that is not given leaves the editor's own.
struct EasyEditorBounds {
    std::optional<int> x, y, w, h, cw0, cw1;
};

class TEasyEditor : public QDialog {
    Q_OBJECT
public:
    // The catalogue captions the rows and gives the icons; it outlives the editor.
    TEasyEditor(EditorServices *services, const ActionCatalogue &catalogue, QWidget *parent = nullptr);
    ~TEasyEditor() override;

    // The command lines being edited, and their copy made by OK.
    QStringList EditorLines;
    QStringList ResultLines;

    // Splits `lines` in place into commands (the caller's list changes, also when the editor
    // is then cancelled), copies them into EditorLines and shows one row per line; with `show`
    // runs the editor modally and returns its result (Rejected when not shown).
    int ShowEditor(QStringList &lines, bool show);
    // Adds a line (a trailing ";" removed; an empty line adds nothing) with its row: appended
    // at index -1, else replacing or inserted before row `index`. `updateLines` false changes
    // the rows only.
    void InsertCommand(const QString &line, bool replace, bool updateLines, int index);
    // Edits an existing line in the dialog the catalogue names for it (f_LineCode when none),
    // or re-targets it to another object for the form name "OBJ"; the result replaces the
    // selected row (row 0 when none).
    void ChangeScript(const QString &line);
    // The handler of every dialog button: the dialog of the button's name, shown modally; its
    // line on OK is appended. When no such dialog exists (a user-defined action not installed)
    // a warning says so and nothing is added.
    void b_CallDlg(QObject *sender);

    // The main window's part: the editor under `caption` on the event's own list; the edited
    // lines after OK, nothing after a cancel.
    std::optional<QStringList> EditEvent(const QString &caption, QStringList &lines);

    // --- editing the rows ----------------------------------------------------------------------
    // Every selected row and its line, from the last to the first; the item index is restored.
    void DeleteRows();
    // The lines of the selected rows, each followed by CR LF, onto the clipboard; false when
    // no row is selected or the clipboard refused ten attempts.
    bool CopyRows();
    void CutRows();
    // The clipboard's non-blank lines inserted before the item index (or appended), selected.
    void PasteRows();
    void MoveRowsUp();
    void MoveRowsDown();
    // The code editor on EditorLines, modally.
    void OpenCodeEditor();
    // The command of a table entry (buttons beside the list and the row menu).
    void RunCommand(EasyCommand command);
    // What a page button does, appending (index -1) or inserting before row `index`.
    void RunButton(const EasyControl &control, int index);

    // The item index: the first selected row, -1 when none. Setting it selects that row only;
    // a row that does not exist leaves nothing selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The selected rows, ascending.
    QList<int> SelectedRows() const;

    EasyEditorBounds Bounds() const;
    void SetBounds(const EasyEditorBounds &bounds);

    // The clipboard write of the row commands: true when the text is on the clipboard.
    // Tests replace it with one that fails.
    std::function<bool(const QString &text)> ClipboardWrite;

    // --- components ----------------------------------------------------------------------------
    QTabWidget *PageControl2 = nullptr;
    QTreeWidget *L = nullptr;
    QMenu *PopupMenu1 = nullptr;   // the rows' menu
    QMenu *PopupMenu2 = nullptr;   // the key menu of b_OnKeyUp
    QPushButton *Button3 = nullptr, *Button4 = nullptr;
    // One icon per catalogue section, in section order.
    QList<QIcon> PicList16, PicList32;
    // Both icon lists loaded again from the catalogue file as it is now (after a package
    // installation added sections and pictures). Rows keep their captions: the lines are
    // matched against the catalogue of this run.
    void ReloadIcons();
    // Disarms a dropped button 100 ms after its release.
    QTimer *DropTimer = nullptr;
    // A button of the table by its object name; nullptr when none.
    QToolButton *Button(const QString &name) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildList();
    void buildPages();
    void buildStrip();
    void buildMenus();
    void buildLayout();
    void loadIcons(const ActionCatalogue &catalogue);
    QIcon iconOfControl(const EasyControl &control) const;

    // The row a line shows; reports a broken catalogue once.
    CatalogueRow rowOf(const QString &line);
    QTreeWidgetItem *makeItem(const CatalogueRow &row) const;
    void setItem(QTreeWidgetItem *item, const CatalogueRow &row) const;
    // The line of a dialog on OK ("" otherwise); `start` is its CommandText.
    QString lineOfDialog(const QString &formName, const QString &start);
    // The dialog of a button (b_CallDlg's rule); its line appended at -1, else inserted.
    void callDialog(const QString &buttonName, int index);
    void keyChosen(const QString &hint);
    // The module navigator, modally: the command or function it gives ("" for none).
    QString moduleItemName();

    // Mouse moves with Ctrl and button drops.
    int rowAt(const QPoint &viewportPos) const;
    bool listMousePress(const QPoint &pos);
    bool listMouseRelease(const QPoint &pos);
    void moveRowsTo(int releaseRow);
    void buttonPressed(QToolButton *button);
    void buttonReleased();
    void disarmDrop();
    void dropAt(const QPoint &pos);

    EditorServices *m_services;
    const ActionCatalogue &m_catalogue;
    // The editor forms' common part: the creation log (the editor has no resource fields).
    std::unique_ptr<TAnyForm> m_anyForm;
    bool m_catalogueChecked = false;
    // Drag state.
    QPointer<QToolButton> m_pressedButton;
    bool m_dragCursor = false;
    bool m_dropArmed = false;
    int m_pressRow = -2;
    Qt::KeyboardModifiers m_keyShift;
    bool m_ctrlMoving = false;
    // Where a key of the key menu goes: -1 appended, else before that row.
    int m_keyTarget = -1;
};

// The event editor of this run (made at start-up).
inline TEasyEditor *EasyEditor = nullptr;

} // namespace vrl

#pragma once
// TCodEdit (instance CodEdit): the source editor of the script language. It edits the string
// list its caller points `Code` at: the event editor's own command lines (Apply then refills
// the event editor, split into commands) or the lines of a text file of the resource editor
// (copied back unchanged). Line numbers, highlighting and completion lists of the objects on
// the design surface and their properties.
//
// The text is loaded from `Code` once per showing, so coming back from a file dialog, the
// completion pop-up or another window never discards what was typed.
#include "scripteditors/completionlist.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QFileDialog;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace vrl {

class CompletionPopup;
class EditorServices;
class ScriptHighlighter;
class ScriptTextEdit;

class TCodEdit : public QDialog {
    Q_OBJECT
public:
    explicit TCodEdit(EditorServices *services, QWidget *parent = nullptr);
    ~TCodEdit() override;

    // TCodEdit.Code: the list being edited; callers point it at their own list before showing
    // (it starts on the editor's own list).
    QStringList *Code;

    // The event editor's part in Apply: when `Code` is `editorLines`, Apply hands the text to
    // `showEditor` (TEasyEditor.ShowEditor without showing), which splits it in place.
    void setEventEditor(QStringList *editorLines, std::function<void(QStringList &lines)> showEditor);

    // GenFastList: the completion entries of an object's published properties, or with no
    // object of the surface's user objects, followed by those of Temples/CompList.lst.
    void GenFastList(QObject *object);

    // --- handlers ----------------------------------------------------------------------------
    void FormActivate();
    void FormDeactivate();
    // CP's OnExecute: false cancels the pop-up for the word.
    bool CPExecute(const QString &word);
    // Apply: false when the user went back to the text at the warning of a quoted text that
    // runs on past its line.
    bool b_ApplyClick();
    void b_OkClick();
    void b_CancelClick();
    void SpeedButton6Click();   // clear
    void SpeedButton7Click();   // open
    void SpeedButton5Click();   // save

    // --- components --------------------------------------------------------------------------
    QToolButton *SpeedButton6, *SpeedButton7, *SpeedButton5;
    QLabel *Label1;
    ScriptTextEdit *SynEdit1;
    ScriptHighlighter *SynGeneralSyn1;
    CompletionPopup *CP;
    QPushButton *b_Cancel, *b_Ok, *b_Apply;
    // Made at their first use: a file dialog takes milliseconds to build, and start-up makes
    // this window.
    QFileDialog *ShowOpen = nullptr, *ShowSave = nullptr;
    QMenu *PopupMenu1;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The warning of the script's quoted texts that run on past their line (the lines after
    // them would become part of the text): true when there is none or the user applies anyway;
    // otherwise the cursor goes to the first such line. Every text it edits is a script (an
    // event's commands, a .vlnsc file of the resource editor).
    bool QuotedTextsEndOnTheirLines();
    void buildLayout();
    void buildMenu();
    void setCompletion(const QList<PublishedProperty> *properties);
    QString compListPath() const;

    EditorServices *m_services;
    QStringList m_ownCode;
    QStringList *m_eventEditorLines = nullptr;
    std::function<void(QStringList &lines)> m_showEditor;
    bool m_shortcutsOff = false;
};

// The code editor of this run (made at start-up).
inline TCodEdit *CodEdit = nullptr;

} // namespace vrl

#pragma once
// TAnyForm: what the main window, the action dialogs and the settings and resource dialogs
// share. Attached to its window it logs the window's creation and destruction and binds every
// resource field (TKLVEditFiles) on it to the project's Res folder: the fields follow the
// project folder within one BindTimer tick (400 ms); read-only fields pick pictures through
// the picture viewer and show, every CaptionTimer tick (100 ms), what the selected design
// object uses; pressing a field's edit only marks the field for the resource menu.
//
// The window keeps its TAnyForm as a member made after the window's object name is set, so
// that "Destroy Form" is logged while the window is still whole. The ticks are public so that
// tests run them without waiting.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "common/klveditfiles.h"

class QTimer;

namespace vrl {

class TAnyForm : public QObject {
    Q_OBJECT
public:
    explicit TAnyForm(QWidget *form);
    ~TAnyForm() override;

    QWidget *form() const { return m_form; }

    // The project folder the fields were last bound for; "" at first.
    QString BoundProjectDir;
    // Both run from creation on, also while the window is hidden.
    QTimer *BindTimer = nullptr;
    QTimer *CaptionTimer = nullptr;
    // The window's resource fields, collected at the first binding (later ones never join).
    QList<QPointer<TKLVEditFiles>> ResourceFields;
    bool FieldsCollected = false;

    // 400 ms tick: when ProjectDir changed, every resource field of the window gets the
    // project's Res folder, the resource icons, the resource menu and the press rule.
    void BindResourceFields();
    // 100 ms tick: read-only fields named after ResFile, GlyphOfMove or GlyphOfDown show what
    // the selected design object holds there.
    void RefreshResourceCaptions();
    // The button of a read-only field: the picture viewer; its choice is selected in the
    // field. The field's own menu never opens.
    void PickPictureResource(TKLVEditFiles *field);
    // A press in a field's edit marks the field for the resource menu and goes no further.
    void ResourceFieldMouseDown(TKLVEditFiles *field);

    // The resource folder of the project folder: ProjectDir + "Res/".
    static QString ResourceFolder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readOnlyButtonClicked();

    QWidget *m_form;
};

// "(" + the upper-cased extension + " Image)" when the file exists, else "(None)".
void ShowResourceCaption(TKLVEditFiles *field, const QString &fileName);

// The icon index of each kind of file in the main window's resource icons.
int ResourceIconIndex(FileIcon kind);

// The resource field whose edit was pressed last; the resource menu acts on it. A field that
// is gone reads as nullptr.
inline QPointer<TKLVEditFiles> ActiveResourceField;

} // namespace vrl

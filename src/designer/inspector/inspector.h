#pragma once
// The property inspector of the main window: the properties page with one panel per design
// object class and the font and sound buttons, the events page, and the form settings panel.
// A control's name says which published property it serves (the part after its first "_");
// its kind says how it takes its value. Every handler ends in ApplyInspectorValue, which sets
// that property on every selected object (SetProperty); a refresh (SetProp) fills the
// controls from the current object and never pushes anything back.
#include "designer/inspector/inspectortables.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QWidget;

namespace vrl {

class FormSettingsPanel;
class DesignerServices;
class TKLVColorDialogBtn;
class TKLVEditColor;
class TKLVEditFiles;
class TKLVEditText;
class TKLVTextDialog;
class TUpDown;

// SetObjectPropertyLogged: the log line "Set property - P=V of N is C", then the property of
// that exact name set from the value (nothing when the object does not publish it). A value
// the property cannot take raises the conversion's error.
void SetObjectPropertyLogged(QObject *object, const QString &property, const QVariant &value);

class Inspector : public QObject {
    Q_OBJECT
public:
    // Fills the main window's page control `pages` (properties page sTabSheet1 with the tool
    // bar and the class panels, events page sTabSheet2) and its form settings panel.
    Inspector(DesignerServices &main, QTabWidget *pages, QWidget *formPanel);
    ~Inspector() override;

    // TForm1.SetProp: the panel of the current object's class in front, the event panels
    // enabled by what the object has, every control of the class's refreshed properties
    // filled; with no current object the form settings panel comes to the front.
    void SetProp();
    // TForm1.SetProperty: the property set on every selected object (one log line each); a
    // list box repaints after Color; the surface repaints once.
    void SetProperty(const QString &name, const QVariant &value);
    // The common path of all handlers: the property named by the control, on the selection.
    void ApplyInspectorValue(QWidget *control, const QVariant &value);
    // Refills every inspector control that serves the property (names compared without regard
    // to case) from the object. Up-downs are not refilled: they read their number edits.
    void FillInspectorControls(QObject *object, const QString &property);
    // An event button or a double click on an event edit: the event editor on the current
    // object's list; after OK the lines go to every selected object and the form is saved.
    void EventClick(QWidget *control);
    // The shape panel's lists get every shape kind and fill direction (start-up).
    void FillShapeLists();

    // The inspector control of that exact name, nullptr when there is none.
    QWidget *control(const QString &name) const;
    // The table row of an inspector control (all_HandCursor included), nullptr for others.
    const inspector::Control *controlRow(const QWidget *widget) const;
    QStackedWidget *classPanels() const { return m_classPanels; }
    QWidget *eventsPage() const { return m_eventsPage; }
    FormSettingsPanel &formPanel() { return *m_formPanel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Bound {
        QWidget *widget;
        const inspector::Control *row;
    };

    void buildPropertiesPage(QTabWidget *pages);
    void buildEventsPage(QTabWidget *pages);
    QWidget *buildClassPanel(const inspector::Panel &panel, QWidget *parent);
    QWidget *makeControl(const inspector::Control &row, QWidget *parent);
    void wire(const Bound &bound);
    void addVideoButtons(QWidget *panel);
    void fill(const Bound &bound, const QVariant &value);
    void refreshEventPanels(QObject *current);

    // The handlers, one per kind of control.
    void SetCheckProp(QCheckBox *box);
    void SetEditProp(QLineEdit *edit);  // key up
    void SetEditPropK(QLineEdit *edit); // key press
    void SetEditPropP(QLineEdit *edit); // mouse up (shadow edits)
    void SetUpDownProp(TUpDown *upDown); // click (shadow pair)
    void SetUpDwProp(TUpDown *upDown);   // mouse up
    void SetUserProp(QComboBox *choice);
    void edt_FilterChange(QComboBox *choice);
    void SetEditBtnProp(TKLVEditText *field, const QString &text);
    void img_ResFileSelect(TKLVEditFiles *field, const QString &path);
    void web_UrlKeyUp(TKLVEditFiles *field);
    void SetEditColorProp(TKLVEditColor *field, int color);
    void SetColorProp(TKLVColorDialogBtn *button, int color);
    void pushNumberText(QLineEdit *edit);

    // Runs a handler unless a refresh is filling the controls; errors go to the error dialog.
    void handle(const std::function<void()> &work);
    std::optional<QStringList> runEventEditor(const QString &caption, QStringList &lines);
    void videoCommand(const char *method);

    DesignerServices &m_main;
    QStackedWidget *m_classPanels = nullptr;
    QWidget *m_eventsPage = nullptr;
    QList<QWidget *> m_panels;
    QList<Bound> m_controls;
    QHash<QString, QList<Bound>> m_byProperty; // upper-cased property name
    QHash<QString, QWidget *> m_byName;
    QList<QWidget *> m_eventPanels;
    std::unique_ptr<FormSettingsPanel> m_formPanel;
    TKLVTextDialog *m_scriptDialog = nullptr;
    bool m_refreshing = false;
};

} // namespace vrl

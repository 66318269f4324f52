#pragma once
// The form settings panel p_Form of the main window. Caption, colour, transparent colour and
// opacity belong to the form on the design surface: the panel shows them when it opens and a
// change goes straight to the surface. The window type, start position and opening animation
// lists are the storage of those form-file keys, read by the writer and set by the reader.
#include "projectfiles/formfile.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace vrl {

class DesignerServices;
class TKLVColorDialogBtn;
class TKLVComboColor;
class TKLVEditText;
class TUpDown;

class FormSettingsPanel : public QObject {
    Q_OBJECT
public:
    // Fills `panel` (the main window's p_Form) with its controls.
    FormSettingsPanel(DesignerServices &main, QWidget *panel);

    // TForm1.Frm_Panel_Show: the controls take the surface's values; the panel comes to the front.
    void Frm_Panel_Show();

    // The form-file reader's values into the controls, and the writer's values from them (the
    // keys of the window settings dialog pass through unchanged).
    void SettingsToControls(const formfile::FormSettings &settings);
    void SettingsFromControls(formfile::FormSettings &settings);

    QWidget *p_Form;
    TKLVEditText *frm_cap;
    TKLVComboColor *frm_Col;
    QCheckBox *CheckBox2;                   // transparent-colour switch
    TKLVColorDialogBtn *KLVColorDialogBtn1; // transparent colour
    QLineEdit *frm_BlendLevel;
    TUpDown *UpDown2;                       // opacity 0..255
    QComboBox *ComboBox1;                   // window type
    QComboBox *ComboBox2;                   // start position
    QComboBox *ComboBox3;                   // opening animation

signals:
    // The user chose a window type (the window settings dialog mirrors it).
    void windowTypeChosen(int index);

private:
    void build();
    void showSurfaceValues();
    void pushBlendLevel();
    bool eventFilter(QObject *watched, QEvent *event) override;

    DesignerServices &m_main;
};

} // namespace vrl

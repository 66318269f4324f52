#pragma once
// TFORM_PROP ("Настройки окна..."): the window settings of the form on the design surface that
// are no inspector fields: system buttons, window type, snapping, moving, auto size and
// scroll, skin options, double buffering. Its controls hold these keys of the form's section
// main; the form-file writer and reader reach them through SettingsFromControls and
// SettingsToControls. However it closes, the window type goes back to the main window and the
// form is saved into both form-file stores.
#include "projectfiles/formfile.h"

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

namespace vrl {

class TAnyForm;

class TFORM_PROP : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_PROP(QWidget *parent = nullptr);
    ~TFORM_PROP() override;

    // The keys auto_size to DoubleBuffer (err excepted: the build settings hold it).
    void SettingsFromControls(formfile::FormSettings &settings) const;
    // The same keys into the controls; window into the window-type list.
    void SettingsToControls(const formfile::FormSettings &settings);

    // Handlers.
    void FormActivate();
    void BitBtn1Click();

    QTabWidget *PageControl1;
    QCheckBox *i_sys, *i_hide, *i_max;
    QListWidget *w_type;
    QCheckBox *s_buff;
    QSpinBox *s_val;
    QCheckBox *w_scroll, *w_autosize, *w_nomove;
    QCheckBox *CheckBox1, *CheckBox4, *CheckBox5, *CheckBox3;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;
    // OK, Esc and the window's close button all pass here.
    void done(int result) override;

private:
    std::unique_ptr<TAnyForm> m_anyForm;
};

inline QPointer<TFORM_PROP> FORM_PROP;

} // namespace vrl

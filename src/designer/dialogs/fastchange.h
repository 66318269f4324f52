#pragma once
// TFastChange ("Быстрая замена"): replaces a text by another in the captions and texts of the
// objects of the current form, or of every form of the project. It stays open after a
// replace; "Отмена" closes it.
#include "designer/project/quickreplace.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

namespace vrl {

class DesignerServices;
class TQProgressBar;

// The project's forms as the main window shows them: its form list, its design surface and
// its form bridge. The entries are selected without the list's own switching, which would
// save the form on the surface under the name the list then shows.
class MainFormCycle : public FormCycle {
public:
    MainFormCycle(DesignerServices &main, TQProgressBar *progress) : m_main(main), m_progress(progress) {}
    int FormCount() override;
    int SelectedForm() override;
    void SelectForm(int index) override;
    QString CurrentFormName() override;
    TForm2 &Surface() override;
    void LoadForm(bool withMain) override;
    void SaveObjects() override;
    void WriteFormFiles() override;
    void Progress(int position, int maximum) override;

private:
    DesignerServices &m_main;
    TQProgressBar *m_progress;
};

class TFastChange : public QDialog {
    Q_OBJECT
public:
    explicit TFastChange(QWidget *parent = nullptr);

    // Handlers.
    void Button1Click(); // "Заменить"
    void Button2Click(); // "Отмена"

    QLineEdit *Edit1, *Edit2;
    QCheckBox *CheckBox1, *CheckBox2;
    QPushButton *Button1, *Button2;
    QStatusBar *StatusBar1;
    TQProgressBar *PROG;
};

inline QPointer<TFastChange> FastChange;

} // namespace vrl

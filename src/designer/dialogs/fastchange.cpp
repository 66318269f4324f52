/*
 * Replaces text in object texts, either on the shown form or on every form of the project.
 * TFastChange saves the current form first. It then calls ReplaceInObjects on the design surface,
 * or hands ReplaceInAllForms a MainFormCycle. MainFormCycle maps counting, selecting, loading and
 * saving of forms, plus progress, onto the main window's form list and surface. The progress bar
 * shows only during an all-forms run, and a scope guard restores the dialog and the loading panel
 * on every exit from the run.
 */
#include "designer/dialogs/fastchange.h"

#include "designer/formio/formbridge.h"
#include "designer/designerservices.h"
#include "designer/guarded.h"
#include "designer/named.h"
#include "designer/surface/designglobals.h"
#include "designer/project/formlist.h"
#include "designer/surface/designsurface.h"
#include "objects/qprogressbar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vrl {

// --- the main window's forms -------------------------------------------------------------------

int MainFormCycle::FormCount()
{
    return m_main.formList().TabCount();
}

int MainFormCycle::SelectedForm()
{
    return m_main.formList().CurrentIndex();
}

void MainFormCycle::SelectForm(int index)
{
    m_main.formList().Select(index);
}

QString MainFormCycle::CurrentFormName()
{
    return m_main.CurrentFormName();
}

TForm2 &MainFormCycle::Surface()
{
    // Dereferenced without a check; Button1Click returns early when surface() is null, before any
    // MainFormCycle exists.
    return *m_main.surface();
}

void MainFormCycle::LoadForm(bool withMain)
{
    // With withMain the main window's list click does the load. Otherwise the surface's controls
    // are cleared, SelectedObjectIndex is reset to 0 and the "DEF" form data is loaded directly.
    if (withMain) {
        // The list's own load: the surface, the shown form and the object lists agree again.
        m_main.ListBox1Click();
        return;
    }
    m_main.surface()->ClearCTRL();
    SelectedObjectIndex = 0;
    vrl::LoadForm(*m_main.surface(), m_main.forms().io(), QStringLiteral("DEF"), true, false, false);
}

void MainFormCycle::SaveObjects()
{
    m_main.forms().SaveINI(m_main.surface(), QStringLiteral("DEF"), false, true, QStringLiteral("null"));
}

void MainFormCycle::WriteFormFiles()
{
    m_main.forms().WriteFormFiles(m_main.surface(), m_main.CurrentFormName());
}

void MainFormCycle::Progress(int position, int maximum)
{
    // A cycle built without a progress bar reports nothing.
    if (!m_progress)
        return;
    m_progress->setMaximum(maximum);
    m_progress->setPosition(position);
    // repaint paints at once: the replacement runs inside the click handler, with no return to the
    // event loop in between.
    m_progress->repaint();
}

// --- the dialog --------------------------------------------------------------------------------

TFastChange::TFastChange(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FastChange"));
    setWindowTitle(QStringLiteral("Быстрая замена"));
    Edit1 = named<QLineEdit>("Edit1", this);
    Edit2 = named<QLineEdit>("Edit2", this);
    CheckBox1 = named<QCheckBox>("CheckBox1", QStringLiteral("Учитывать регистр"), this);
    CheckBox2 = named<QCheckBox>("CheckBox2", QStringLiteral("Применить ко всем формам"), this);
    Button1 = named<QPushButton>("Button1", QStringLiteral("Заменить"), this);
    Button2 = named<QPushButton>("Button2", QStringLiteral("Отмена"), this);
    // Enter in either field starts the replacement.
    Button1->setDefault(true);
    StatusBar1 = named<QStatusBar>("StatusBar1", this);
    StatusBar1->setSizeGripEnabled(false);

    PROG = named<TQProgressBar>("PROG", this);
    // The look is set while the bar is small: every setting rebuilds its colour tables.
    PROG->setOrientation(vcl::boHorizontal);
    PROG->setBarKind(vcl::bkCylinder);
    PROG->setBarLook(vcl::blGlass);
    PROG->setRoundCorner(true);
    PROG->setShaped(true);
    PROG->setBackgroundColor(clWhite);
    PROG->setBarColor(848808);
    PROG->setBlockSize(13);
    PROG->setSpaceSize(0);
    PROG->setMaximum(100);
    PROG->setAutoCaption(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(13);
    PROG->setFont(verdana);
    PROG->setFixedHeight(20);
    // Hidden until an all-forms run shows it.
    PROG->hide();

    auto *fields = new QFormLayout;
    fields->addRow(named<QLabel>("Label1", QStringLiteral("Что заменяем:"), this), Edit1);
    fields->addRow(named<QLabel>("Label2", QStringLiteral("На что:"), this), Edit2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(CheckBox1);
    column->addWidget(CheckBox2);
    column->addWidget(PROG);
    column->addLayout(buttons);
    column->addWidget(StatusBar1);
    setMinimumWidth(380);

    // Replace runs inside runGuarded; Cancel only rejects.
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &TFastChange::Button2Click);
}

void TFastChange::Button1Click()
{
    if (!designerServices || !designerServices->surface())
        return;
    DesignerServices &main = *designerServices;
    main.ShowLoadingPanel();
    Button1->setEnabled(false);
    // The progress bar takes room only while it runs: the dialog gets its size back after.
    const QSize size = this->size();
    // Runs on every exit from Button1Click, an exception included. It hides the bar, lets the
    // layout give back the bar's room, restores the saved size, then re-enables the button and
    // hides the loading panel.
    const auto restore = qScopeGuard([this, &main, size] {
        PROG->hide();
        layout()->activate();
        resize(size);
        Button1->setEnabled(true);
        main.HideLoadingPanel();
    });
    // The shown form is written out before replacing, so the form files hold its current state
    // when forms are cycled and loaded.
    main.forms().SaveINI(main.surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    main.forms().WriteFormFiles(main.surface(), main.CurrentFormName());
    const bool matchCase = CheckBox1->isChecked();
    if (CheckBox2->isChecked()) {
        PROG->show();
        PROG->repaint();
        // The adapter lives only for this one run, bound to the main window and the progress bar.
        MainFormCycle forms(main, PROG);
        ReplaceInAllForms(Edit1->text(), Edit2->text(), forms, matchCase);
    } else {
        // Saved with the form's next save; the inspector shows the new texts.
        ReplaceInObjects(Edit1->text(), Edit2->text(), *main.surface(), matchCase);
        main.SetProp();
    }
}

void TFastChange::Button2Click()
{
    reject();
}

} // namespace vrl

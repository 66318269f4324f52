#include "designer/project/formlist.h"

#include "designer/designerservices.h"
#include "designer/designerstate.h"
#include "designer/formio/formbridge.h"
#include "designer/guarded.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "text/casefold.h"
#include "text/exceptions.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>

#include <exception>

namespace vrl {

namespace {

const QString kDefaultFormName = QStringLiteral("MainForm");

} // namespace

FormList::FormList(DesignerServices &designer, QListWidget *list, QTabBar *tabs, QLineEdit *nameField)
    : QObject(list)
    , m_designer(designer)
    , m_list(list)
    , m_tabs(tabs)
    , m_nameField(nameField)
    , m_viewport(list->viewport())
{
    setObjectName(QStringLiteral("FormList"));
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_designer.ShowRightPanel(RightPanel::Forms);
        if (!m_switching && index >= 0)
            runGuarded([&] { SwitchToForm(index); });
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_switching && row >= 0)
            runGuarded([&] { SwitchToForm(row); });
    });
    m_viewport->installEventFilter(this);
}

QString FormList::CurrentFormName()
{
    if (m_list->currentRow() < 0) {
        const QScopedValueRollback switching(m_switching, true);
        if (m_list->count() == 0) {
            m_list->addItem(kDefaultFormName);
            if (m_tabs->count() == 0)
                m_tabs->addTab(kDefaultFormName);
        }
        m_list->setCurrentRow(0);
        m_tabs->setCurrentIndex(0);
    }
    return m_list->currentItem()->text();
}

QStringList FormList::FormNames() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        names << m_list->item(i)->text();
    return names;
}

void FormList::SetFormNames(const QStringList &names)
{
    const QScopedValueRollback switching(m_switching, true);
    m_list->clear();
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const QString &name : names) {
        m_list->addItem(name);
        m_tabs->addTab(name);
    }
}

int FormList::Count() const
{
    return m_list->count();
}

int FormList::TabCount() const
{
    return m_tabs->count();
}

int FormList::CurrentIndex() const
{
    return m_list->currentRow();
}

void FormList::ShowCurrentName()
{
    m_nameField->setText(CurrentFormName());
}

// --- entries without a switch -------------------------------------------------------------------

void FormList::Append(const QString &name)
{
    const QSignalBlocker list(m_list), tabs(m_tabs);
    m_list->addItem(name);
    m_tabs->addTab(name);
}

void FormList::Select(int index)
{
    const QSignalBlocker list(m_list), tabs(m_tabs);
    m_list->setCurrentRow(index);
    m_tabs->setCurrentIndex(index);
}

void FormList::Rename(int index, const QString &name)
{
    const QSignalBlocker list(m_list), tabs(m_tabs);
    m_list->item(index)->setText(name);
    m_tabs->setTabText(index, name);
}

void FormList::Move(int from, int to)
{
    const QSignalBlocker list(m_list), tabs(m_tabs);
    m_list->insertItem(to, m_list->takeItem(from));
    m_tabs->moveTab(from, to);
}

void FormList::Remove(int index)
{
    const QSignalBlocker list(m_list), tabs(m_tabs);
    m_tabs->removeTab(index);
    delete m_list->takeItem(index);
}

// --- switching ----------------------------------------------------------------------------------

void FormList::ChooseForm(int index)
{
    m_list->setCurrentRow(index);
}

QString FormList::saveShownForm()
{
    if (m_shownForm.isEmpty() || !FormNames().contains(m_shownForm, Qt::CaseInsensitive))
        return {};
    // The writer also rewrites Project.vlnpr (and Project.cfg once the settings exist); when
    // that fails the stores may not hold the form yet, and the error reaches the caller.
    m_designer.forms().SaveINI(m_designer.surface(), m_shownForm, true, true, QStringLiteral("null"));
    try {
        // Saved and left: what deleted objects left behind goes now.
        m_designer.forms().WriteFormFiles(m_designer.surface(), m_shownForm);
    } catch (const Exception &e) {
        // The stores hold the form: a switch may go on, the failure is shown after it.
        return e.message();
    }
    return {};
}

void FormList::SwitchToForm(int index)
{
    TForm2 *surface = m_designer.surface();
    if (!surface || index < 0 || index >= m_list->count())
        return;
    const QString target = m_list->item(index)->text();
    const bool change = !sameText(target, m_shownForm);
    QString failure;
    m_switching = true;
    if (change) {
        m_designer.ShowLoadingPanel();
        surface->ClearCTRL();
        SelectedObjectIndex = 0;
        try {
            // The shown form is saved under its own name before anything else changes.
            failure = saveShownForm();
        } catch (...) {
            // Loading the next form would free objects the stores do not hold: the shown
            // form stays, and its entry is selected again.
            const int shown = FormNames().indexOf(m_shownForm, 0);
            if (shown >= 0) {
                m_list->setCurrentRow(shown);
                m_tabs->setCurrentIndex(shown);
            }
            m_switching = false;
            m_designer.HideLoadingPanel();
            throw;
        }
    }
    m_list->setCurrentRow(index);
    m_tabs->setCurrentIndex(index);
    m_switching = false;
    std::exception_ptr loadFailure;
    if (change) {
        try {
            ListBox1Click();
        } catch (...) {
            loadFailure = std::current_exception();
        }
    }
    m_designer.HideLoadingPanel();
    ShowCurrentName();
    if (loadFailure) {
        if (!failure.isEmpty())
            LogLine(failure);
        std::rethrow_exception(loadFailure);
    }
    if (!failure.isEmpty())
        throw EFCreateError(failure);
}

void FormList::ListBox1Click()
{
    TForm2 *surface = m_designer.surface();
    if (!surface)
        return;
    surface->setEnabled(false);
    surface->ClearCTRL();
    SelectedObjectIndex = 0;
    const QString name = CurrentFormName();
    // A load that breaks off still leaves this form on the surface, usable; the error is
    // reported once everything around the surface is in order.
    std::exception_ptr failure;
    try {
        m_designer.forms().LoadForm(surface, name);
    } catch (...) {
        failure = std::current_exception();
    }
    m_shownForm = name;
    m_designer.ShowRightPanel(RightPanel::Forms);
    {
        const QScopedValueRollback switching(m_switching, true);
        m_tabs->setCurrentIndex(m_list->currentRow());
    }
    surface->setEnabled(true);
    // A status bar that told the size of the form shown before tells this one's now.
    m_designer.RefreshFormSize();
    m_designer.HideLoadingPanel();
    surface->SizeCtrl1->DropRegistrations();
    surface->RegisterDesignObjects(surface, surface->SizeCtrl1);
    surface->ObjectList();
    if (failure)
        std::rethrow_exception(failure);
}

bool FormList::eventFilter(QObject *watched, QEvent *event)
{
    // A press in the list covers the surface until the release has switched the form. The
    // viewport is compared by address: its last events come while the list is being destroyed.
    if (watched == m_viewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_designer.ShowLoadingPanel();
            if (TForm2 *surface = m_designer.surface())
                surface->ClearCTRL();
            SelectedObjectIndex = 0;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            ShowCurrentName();
            m_designer.HideLoadingPanel();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vrl

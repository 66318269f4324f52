// The services the main window offers the other rooms: the surface's (SurfaceServices), the
// editors' (EditorServices) and the designer rooms' (DesignerServices). Most hand the call on
// to the surface, the inspector, the form list or the window that answers it.
#include "designer/shell/mainwindow.h"

#include "common/klvtextdialog.h"
#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/dialogs/anchors.h"
#include "designer/dialogs/fontdlg.h"
#include "designer/dialogs/objecttree.h"
#include "designer/inspector/formsettingspanel.h"
#include "designer/inspector/inspector.h"
#include "designer/project/formlist.h"
#include "designer/project/loadproject.h"
#include "designer/published.h"
#include "designer/resourceplaces.h"
#include "designer/resources/picview.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/resourceicons.h"
#include "designer/resources/sounddialog.h"
#include "designer/shell/logo.h"
#include "designer/shell/mainformio.h"
#include "designer/surface/objclipboard.h"
#include "designer/surface/objectnames.h"
#include "platform/paths.h"
#include "projectfiles/formfile.h"
#include "projectfiles/inibox.h"
#include "projectfiles/projectconfig.h"
#include "projectfiles/virtualinifile.h"
#include "scripteditors/advactions.h"
#include "scripteditors/minihelp.h"
#include "scripteditors/objselect.h"
#include "scripteditors/propobj.h"
#include "scripteditors/selfiles.h"
#include "text/casefold.h"
#include "text/exceptions.h"

#include <QDir>
#include <QStatusBar>

namespace vrl {

// --- SurfaceServices and the services other windows call ---------------------------------------

void TForm1::LogLine(const QString &message)
{
    vrl::LogLine(message);
}

void TForm1::SplashStatus(const QString &text)
{
    if (Logo)
        Logo->setStatus(text);
}

QObject *TForm1::SelectedSurfaceObject()
{
    return Form2 ? Form2->CurrentObject() : nullptr;
}

QString TForm1::CurrentFormName()
{
    return m_formList->CurrentFormName();
}

QStringList TForm1::FormNames() const
{
    return m_formList->FormNames();
}

void TForm1::SetFormNames(const QStringList &names)
{
    m_formList->SetFormNames(names);
}

QString TForm1::ShownFormName() const
{
    return m_formList->ShownFormName();
}

void TForm1::SetProp()
{
    showCurrentObjectName();
    m_inspector->SetProp();
    // The status bar names the object the inspector shows, not the one a drag left there.
    if (Form2)
        Form2->ShowObjectStatus();
}

void TForm1::SetProperty(const QString &name, const QVariant &value)
{
    m_inspector->SetProperty(name, value);
}

QStringList TForm1::SelectedObjectNames()
{
    return Form2 ? Form2->SelectedObjectNames() : QStringList();
}

bool TForm1::PointerButtonDown()
{
    return c_Cursor->isChecked();
}

void TForm1::ShowStatus(int panel, const QString &text)
{
    // A message of the surface takes the place of the build's status text.
    if (panel == 0) {
        statusBar()->clearMessage();
        m_statusLine = StatusLine::Message;
    }
    (panel == 0 ? StatusPanel0 : StatusPanel1)->setText(text);
}

void TForm1::ShowObjectLine(const QString &text)
{
    ShowStatus(0, text);
    m_statusLine = StatusLine::Object;
}

void TForm1::FillObjectList(const QStringList &names)
{
    box->clear();
    box->addItems(names);
    // A filled combo shows its first entry; it names the current object, or none.
    showCurrentObjectName();
    if (ObjectInspector)
        ObjectInspector->RefreshTree();
}

void TForm1::FocusInspector()
{
    sPageControl1->setFocus();
}

void TForm1::SaveObjectsToStores(const QString &filter)
{
    m_forms->SaveINI(Form2, CurrentFormName(), false, true, filter);
}

void TForm1::CopyObjects()
{
    ClipboardCopy(SelectedObjectNames());
}

void TForm1::FontDialog()
{
    FontDialogForSelection(Form2);
}

bool TForm1::EditAnchors(QWidget *object, QString &anchorsText)
{
    if (!d_Anchors || !d_Anchors->Execute(object))
        return false;
    anchorsText = d_Anchors->AnchorsText;
    return true;
}

bool TForm1::EditText(QString &text)
{
    TextD->putTextNormal(text);
    if (!TextD->Execute())
        return false;
    text = TextD->getTextNormal();
    return true;
}

QList<ObjectShortcut> TForm1::ObjectShortcuts()
{
    return {{DelObj, HotKey1}, {SelAll, HotKey2}, {CopObj, HotKey3},
            {SetCaption, HotKey4}, {PasteObj, HotKey5}, {CutObj, HotKey6}};
}

QString TForm1::ProjectDir()
{
    return vrl::ProjectDir;
}

void TForm1::ClipboardCopy(const QStringList &names)
{
    ObjectClipboard().Copy(Form2, names);
}

void TForm1::ClipboardPaste(TForm2 *surface, int offset, QList<QPointer<QWidget>> &pasted)
{
    ObjectClipboard().Paste(surface, offset, &pasted);
}

void TForm1::ClipboardSetPasteCounter(int value)
{
    ObjectClipboard().PasteCount = value;
}

std::vector<QList<ResourcePlace>> TForm1::ResourcePlaces(const QStringList &relativePaths)
{
    const QStringList forms = FormNames();
    ResourceUse use(vrl::ProjectDir, forms);
    // The forms as the designer holds them, not as their files were last written.
    use.setFormStores(&DesignFormStore());
    // The form shown counts as the surface holds it; one that was not loaded whole keeps what
    // its file holds too.
    const QString shown = ShownFormName();
    if (Form2 && !shown.isEmpty() && forms.contains(shown, Qt::CaseInsensitive)) {
        if (sameText(m_forms->BrokenForm(), shown))
            use.addValues({ResourcePlace::Kind::Form, shown}, Form2->ObjectValues());
        else
            use.setFormValues(shown, Form2->ObjectValues());
    }
    // The settings as the windows hold them, and as Temp/Project.cfg holds them.
    if (m_forms->io().BuildSettingsExist()) {
        try {
            TVirtualIniFile settings;
            fillProjectConfig(settings, CurrentProjectSettings());
            use.addValues({ResourcePlace::Kind::Settings, {}}, ResourceUse::valuesOf(settings));
        } catch (const Exception &) {
            // A field that does not convert: the file still tells.
        }
    }
    use.setAlwaysToAdd(m_forms->io().project.AlwaysToAdd);
    use.addValues({ResourcePlace::Kind::Other, QString::fromUtf8(kClipboardPlace)}, ObjectClipboard().Values());
    try {
        return use.places(relativePaths);
    } catch (const Exception &e) {
        // What cannot be read may use any file: every one stays, and the question says why.
        return std::vector<QList<ResourcePlace>>(
            size_t(relativePaths.size()),
            {ResourcePlace{ResourcePlace::Kind::Other, QStringLiteral("не удалось проверить: ") + e.message()}});
    }
}

// --- EditorServices -----------------------------------------------------------------------------

void TForm1::SetActionNull()
{
    if (Form2)
        Form2->SetActionNull();
}

void TForm1::SetAction()
{
    if (Form2)
        Form2->SetAction();
}

void TForm1::BringSurfaceToFront()
{
    raise();
    activateWindow();
    if (Form2)
        Form2->setFocus();
}

QList<QObject *> TForm1::SurfaceUserObjects()
{
    QList<QObject *> objects;
    for (int i = 0; Form2 && i < Form2->ComponentCount(); ++i)
        if (QObject *c = Form2->Components(i); c && componentTag(c) != kOwnComponentTag)
            objects << c;
    return objects;
}

QObject *TForm1::FindSurfaceComponent(const QString &name)
{
    return Form2 ? Form2->FindComponent(name) : nullptr;
}

QString TForm1::PickObject()
{
    if (!obj_select)
        return {};
    execModal(*obj_select);
    return ObjectPickResult;
}

QString TForm1::PickProperty()
{
    if (!PropObj)
        return {};
    execModal(*PropObj);
    return PropObj->PropertyPath;
}

void TForm1::SaveSurfaceObjects()
{
    if (!Form2)
        return;
    try {
        m_forms->SaveINI(Form2, QStringLiteral("DEF"), false, true, QStringLiteral("null"));
    } catch (const Exception &e) {
        // The pickers then show the stores as they were.
        LogLine(e.message());
    }
}

void TForm1::ShowUserActions()
{
    if (d_AdvActions)
        execModal(*d_AdvActions);
}

QString TForm1::PickValue()
{
    if (!SelFiles)
        return {};
    execModal(*SelFiles);
    return SelFiles->SelectedValue;
}

void TForm1::ShowHelp(const QString &pageFile)
{
    if (!d_MiniHelp)
        return;
    d_MiniHelp->Navigate(pageFile);
    execModal(*d_MiniHelp);
}

QList<QIcon> TForm1::ResourceIcons()
{
    return ResourceIconList();
}

QMenu *TForm1::ResourcePopup()
{
    return m_ResEdit ? m_ResEdit->resPopur : nullptr;
}

std::optional<QString> TForm1::PickPicture()
{
    if (!fmPicView)
        return std::nullopt;
    return fmPicView->Pick();
}

void TForm1::SoundDialog()
{
    if (Sound && Form2 && Form2->CurrentObject())
        Sound->ShowForObject();
}

void TForm1::Frm_Panel_Show()
{
    m_inspector->formPanel().Frm_Panel_Show();
}

// --- DesignerServices ----------------------------------------------------------------------------

void TForm1::ShowRightPanel(RightPanel panel)
{
    Panel3Stack->setCurrentWidget(panel == RightPanel::Inspector      ? static_cast<QWidget *>(sPageControl1)
                                  : panel == RightPanel::FormSettings ? p_Form
                                                                      : p_Forms);
}

void TForm1::PaintLoadingPanel()
{
    Panel5->repaint();
}

void TForm1::ShowBuildStatus(const QString &text)
{
    // The build's text stands alone: an older message must not come back after it.
    StatusPanel0->clear();
    statusBar()->showMessage(text);
    statusBar()->repaint();
}

void TForm1::ClearBuildStatus()
{
    statusBar()->clearMessage();
}

QRect TForm1::WorkspaceInView()
{
    const QWidget *view = WorkspaceScroll->viewport();
    return QRect(Workspace->mapFrom(view, QPoint(0, 0)), view->size()) & Workspace->rect();
}

QRect TForm1::ObjectTreeArea()
{
    const int toolBars = Panel2->height() + Panel6->height() + Panel4->height();
    return QRect(mapToGlobal(QPoint(0, toolBars)),
                 QSize(width() - Panel3->width(), height() - toolBars - statusBar()->height()));
}

int TForm1::WindowTypeIndex()
{
    return m_formIo->WindowTypeIndex();
}

void TForm1::SetWindowTypeIndex(int index)
{
    m_formIo->SetWindowTypeIndex(index);
}

void TForm1::RunSaveAs()
{
    if (saveAsCommand)
        saveAsCommand();
}

// --- the form list ------------------------------------------------------------------------------

void TForm1::SwitchToForm(int index)
{
    m_formList->SwitchToForm(index);
}

void TForm1::ListBox1Click()
{
    m_formList->ListBox1Click();
}

} // namespace vrl

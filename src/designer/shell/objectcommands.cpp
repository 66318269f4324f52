// The main window's commands on the objects of the surface (make, name, rename, delete, select
// all, edit the items), and the object combo with the name field that show the current object.
#include "designer/shell/mainwindow.h"

#include "common/klveditfiles.h"
#include "designer/designerstate.h"
#include "designer/dialogs/itemseditor.h"
#include "designer/dialogs/objecttree.h"
#include "designer/inspector/inspector.h"
#include "designer/messages.h"
#include "designer/published.h"
#include "designer/resources/resourcefiles.h"
#include "designer/shell/objectpalette.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/objectnames.h"
#include "objects/objectregistry.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "text/casefold.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFileInfo>

namespace vrl {

// --- the object combo and the name field ------------------------------------------------------

void TForm1::showCurrentObjectName()
{
    QWidget *current = Form2 ? Form2->CurrentObject() : nullptr;
    const QString name = current ? current->objectName() : QString();
    o_name->setText(name);
    box->setCurrentIndex(current ? box->findText(name) : -1);
}

void TForm1::boxChange(int index)
{
    if (!Form2)
        return;
    Form2->SetEditTXT();
    const QString name = box->itemText(index);
    o_name->setText(name);
    QObject *c = Form2->FindComponent(name);
    if (c && c->isWidgetType() && componentTag(c) != kOwnComponentTag) {
        Form2->ClearCTRL();
        Form2->AddControl(static_cast<QWidget *>(c));
        SetProp();
    }
}

// --- the objects on the surface -----------------------------------------------------------------

QString TForm1::NextFreeObjectName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        bool taken = false;
        for (int i = 0; i < box->count() && !taken; ++i)
            taken = sameText(box->itemText(i), name);
        if (!taken)
            return name;
    }
}

QWidget *TForm1::CreateDesignObject(const QString &className, const QString &objectName)
{
    LogLine(QStringLiteral("Create new Object ") + objectName + QStringLiteral(" is ") + className);
    Form2->SetEditTXT();
    const QString error = objectNameError(Form2, nullptr, objectName);
    if (!error.isEmpty())
        throw EComponentError(error);
    QWidget *object = createDesignObject(className, Form2);
    if (!object)
        throw Exception(QStringLiteral("Class %1 not found").arg(className));
    object->setProperty("Name", objectName);
    object->setObjectName(objectName);
    object->show();
    Form2->ObjectList();
    Form2->ClearCTRL();
    Form2->AddControl(object);
    SelectedObjectIndex = Form2->ComponentIndex(object);
    m_forms->SaveINI(Form2, CurrentFormName(), false, true, objectName);
    box->setCurrentIndex(box->count() - 1);
    o_name->setText(objectName);
    LogLine(QStringLiteral("Created ") + objectName + QStringLiteral(" is ") + className);
    SetProp();
    Form2->ObjectList();
    box->setCurrentIndex(box->findText(objectName));
    return object;
}

void TForm1::CreateAsObject(int x, int y)
{
    if (!Form2)
        return;
    QWidget *made = nullptr;
    if (const QString className = m_palette->CheckedClass(); !className.isEmpty()) {
        const QString name = NextFreeObjectName(paletteNamePrefix(className));
        made = CreateDesignObject(className, name);
        if (className == QLatin1String("TVLNButton") || className == QLatin1String("TVLNBtn")
            || className == QLatin1String("TVLNSkinBtn"))
            setPublishedProperty(made, QStringLiteral("Caption"), name);
        if (className == QLatin1String("TVLNSkinBtn")) {
            const QString source = resolveCaseInsensitive(joinPath(ProgramDir, QStringLiteral("Temples")),
                                                          QStringLiteral("Default.pcx"));
            // A Default.pcx of the project that the user changed is theirs: the default picture
            // then takes a free name beside it.
            QString target = joinPath(vrl::ProjectDir, QStringLiteral("Res/Buttons/Default.pcx"));
            try {
                target = AddResource(source, QStringLiteral("Buttons"));
            } catch (const Exception &e) {
                LogLine(e.message());   // the button stays without its picture
            }
            // Chosen in the panel's picture field, whose handler sets ResFile.
            if (auto *field = qobject_cast<TKLVEditFiles *>(m_inspector->control(QStringLiteral("sbtn_ResFile"))))
                field->SelectFile(target);
            SetProp();
        }
    }
    // The band dragged up or left counts from its other corner.
    const BandRect drag = Form2->SelBand();
    const BandRect band{std::min(drag.left, drag.left + drag.width), std::min(drag.top, drag.top + drag.height),
                        std::abs(drag.width), std::abs(drag.height)};
    const int g = std::max(1, Form2->SizeCtrl1->GridSize());
    x -= x % g;
    y -= y % g;
    if (!c_Cursor->isChecked() && made) {
        const bool wide = band.width >= g, high = band.height >= g;
        made->move(wide ? band.left : x, high ? band.top : y);
        made->resize(wide ? band.width : made->width(), high ? band.height : made->height());
        Form2->ClearCTRL();
        Form2->AddControl(made);
        Form2->ShowObjectStatus();
    }
    m_palette->ResetToPointer();
}

void TForm1::SetObjName(const QList<QPointer<QWidget>> &objects)
{
    LogLine(QStringLiteral("Set objects names..."));
    Form2->ClearCTRL();
    for (const QPointer<QWidget> &o : objects) {
        if (!o)
            continue;
        // A pasted object keeps its name only when the form has no other object of that name.
        if (!objectNameError(Form2, o, o->objectName()).isEmpty()) {
            const auto taken = [this](const QString &n) { return Form2->FindComponent(n) != nullptr; };
            renameObject(Form2, o, firstFreeName(pasteNamePrefix(designObjectClassName(o)), taken));
        }
        Form2->AddControl(o);
    }
}

void TForm1::a_DelObjClick()
{
    if (!Form2)
        return;
    SelectedObjectIndex = 0;
    const QStringList names = Form2->SelectedObjectNames();
    const QString res = joinPath(vrl::ProjectDir, QStringLiteral("Res"));
    QList<QWidget *> going;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        QObject *c = Form2->FindComponent(names[i]);
        if (c && c->isWidgetType() && componentTag(c) != kOwnComponentTag)
            going << static_cast<QWidget *>(c);
    }
    // Nothing is lost until the form is saved or left: "Вернуть" brings the objects back with
    // their scripts, and their files stay in Res until then.
    m_forms->KeepDeleted(Form2, going);
    QStringList resFiles;
    for (QWidget *w : std::as_const(going)) {
        const QString name = w->objectName();
        const int entry = box->findText(name);
        if (entry >= 0)
            box->removeItem(entry);
        Form2->DelControl(w);
        resFiles << objectResFiles(res, name);
        delete w;
    }
    // A form that was not loaded whole is never saved: its file keeps the objects, and their
    // files stay with them. Otherwise the files go at the save, unless the project uses them
    // then.
    if (Form2->Deleted.Whole())
        for (const QString &file : askToDeleteResFiles(this, resFiles, ResourcePlaces(resFiles)))
            Form2->Deleted.DeleteLater(res, file);
    if (box->count() == 0) {
        Panel3Stack->setCurrentWidget(p_Forms);
    } else if (QObject *last = Form2->FindComponent(box->itemText(box->count() - 1)); last && last->isWidgetType()) {
        // The last object becomes current; the grips show it, so that the selection, the
        // combo and the name field name the same object.
        Form2->AddControl(static_cast<QWidget *>(last));
    }
    Form2->ObjectList();
    // The name field follows either way; only a current object brings the inspector forward.
    if (Form2->CurrentObject())
        SetProp();
    else
        showCurrentObjectName();
    m_forms->SaveINI(Form2, CurrentFormName(), false, true, QStringLiteral("null"));
}

void TForm1::SelAllExecute()
{
    Form2->ClearCTRL();
    QList<QWidget *> all;
    for (int i = 0; i < Form2->ComponentCount(); ++i) {
        QObject *c = Form2->Components(i);
        if (c && c->isWidgetType() && componentTag(c) == 0)
            all << static_cast<QWidget *>(c);
    }
    Form2->AddControls(all);
}

void TForm1::Action1Execute()
{
    if (Form2)
        Form2->ClearCTRL();
}

void TForm1::RenameCurrentObject(const QString &name)
{
    QWidget *current = Form2 ? Form2->CurrentObject() : nullptr;
    if (!current)
        return;
    RenameObject(current, name);
    // The object tree names the object too (a rename in the tree itself refreshes it there).
    if (ObjectInspector)
        ObjectInspector->RefreshTree();
}

bool TForm1::RenameObject(QWidget *object, const QString &name)
{
    if (!Form2 || !object)
        return false;
    const QString old = object->objectName();
    if (const QString refused = objectNameError(Form2, object, name); !refused.isEmpty()) {
        messageBox(this, QString::fromUtf8(kObjectNameCaption), refused, QMessageBox::Ok, QMessageBox::Warning);
        if (object == Form2->CurrentObject())
            o_name->setText(old);
        return false;
    }
    renameObject(Form2, object, name);
    const int entry = box->findText(old);
    if (entry >= 0)
        box->setItemText(entry, name);
    // A caption that followed the name changed with it: the inspector and the status bar
    // show the object as it is now.
    if (object == Form2->CurrentObject())
        SetProp();
    return true;
}

void TForm1::ItemsDialog()
{
    QWidget *current = Form2 ? Form2->CurrentObject() : nullptr;
    if (!ItemsEditor || !current || !hasPublishedProperty(current, "Items"))
        return;
    QStringList items = current->property("Items").toStringList();
    if (ItemsEditor->ShowEdit(items) == QDialog::Accepted) {
        setPublishedProperty(current, QStringLiteral("Items"), items);
        SetProp();
    }
}

} // namespace vrl

/*
 * Moves forms between the design surface and the design and build stores. It keeps in m_loaded a
 * copy of what the last load would write: the store's sections at that time, the written copy and
 * the form's name. While the live store's sections still equal that snapshot, the copy is kept in
 * step on each save and used to decide whether reverting would change anything. A failed load
 * records m_brokenForm, which blocks saving that form until the next load. Deleted objects are
 * kept on the surface per form and committed when the form's files are written.
 */
#include "designer/formio/formbridge.h"

#include "designer/designerstate.h"
#include "designer/surface/designsurface.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/formfile.h"
#include "projectfiles/inibox.h"
#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"
#include "text/exceptions.h"

#include <QFileInfo>

namespace vrl {

QString FormBridge::resolve(const QString &formName)
{
    return formName == QLatin1String("DEF") ? m_io.CurrentFormName() : formName;
}

void FormBridge::SaveINI(TForm2 *surface, const QString &formName, bool writeMain, bool writeObjects,
                         const QString &filter)
{
    if (!surface)
        return;
    const QString name = resolve(formName);
    if (!m_brokenForm.isEmpty() && sameText(name, m_brokenForm)) {
        vrl::LogLine(QStringLiteral("Form ") + m_brokenForm + QStringLiteral(" was not loaded whole; it is not saved"));
        return;
    }
    // The copy counts only for the form being saved; it is dropped before vrl::SaveINI, so an
    // exception there leaves no stale copy behind.
    const bool kept = !m_loaded.form.isEmpty() && sameText(name, m_loaded.form);
    // A store changed by anyone else leaves the copy behind: it is given up.
    const bool inStep = kept && SectionsOf(DesignFormStore().ini(name)) == m_loaded.store;
    if (kept)
        m_loaded.form.clear();
    vrl::SaveINI(*surface, m_io, formName, writeMain, false, writeObjects, filter);
    if (inStep) {
        // The same save is applied to the copy, and a fresh snapshot of the store is then taken so
        // that the two match again.
        WriteDesignCopy(m_loaded.written, *surface, m_io, writeMain, filter, writeObjects);
        m_loaded.store = SectionsOf(DesignFormStore().ini(name));
        m_loaded.form = name;
    }
}

namespace {

// The adapter with the form settings as the last load left them in its record, not as the
// controls show them: the copy of a load is taken without touching a control.
class LoadedSettingsIo : public FormIoAdapter {
public:
    // Both ...ToControls calls do nothing, so writing the copy never changes a control.
    explicit LoadedSettingsIo(RecordFormIoAdapter &io) : m_io(io) {}

    QString CurrentFormName() override { return m_io.CurrentFormName(); }
    QStringList FormNames() override { return m_io.FormNames(); }
    QString ProjectDir() override { return m_io.ProjectDir(); }
    QString ProgramVersion() override { return m_io.ProgramVersion(); }
    QString MakerSite() override { return m_io.MakerSite(); }
    // Calls the RecordFormIoAdapter version explicitly, reading the record rather than any
    // overriding version that reads controls.
    formfile::FormSettings FormSettingsFromControls() override { return m_io.RecordFormIoAdapter::FormSettingsFromControls(); }
    void FormSettingsToControls(const formfile::FormSettings &) override {}
    bool WindowSettingsDialogExists() override { return m_io.WindowSettingsDialogExists(); }
    bool BuildSettingsExist() override { return m_io.BuildSettingsExist(); }
    ProjectSettings ProjectSettingsFromControls() override { return m_io.ProjectSettingsFromControls(); }
    void ProjectSettingsToControls(const ProjectSettings &) override {}

private:
    RecordFormIoAdapter &m_io;
};

} // namespace

void FormBridge::rememberLoaded(TForm2 *surface, const QString &name)
{
    // Snapshots the sections and copies the store, then writes the surface into the copy with
    // every object ("null") and the main section.
    const TVirtualIniFile &store = DesignFormStore().ini(name);
    m_loaded.store = SectionsOf(store);
    CopyStore(store, m_loaded.written);
    LoadedSettingsIo loaded(m_io);
    WriteDesignCopy(m_loaded.written, *surface, loaded, true, QStringLiteral("null"), true);
    m_loaded.form = name;
}

namespace {

// The error of a form's load again, its message naming the form's file: a malformed value
// alone does not tell the user where it is.
[[noreturn]] void rethrowNamingFile(const QString &file)
{
    // Must be called inside a catch block, since the bare throw rethrows the exception being
    // handled. EAbort passes unchanged, EConvertError keeps its type, any other Exception becomes
    // EReadError, and anything not derived from Exception leaves as it is.
    try {
        throw;
    } catch (const EAbort &) {
        throw;
    } catch (const EConvertError &e) {
        throw EConvertError(readErrorMessage(file, e.message()));
    } catch (const Exception &e) {
        throw EReadError(readErrorMessage(file, e.message()));
    }
}

} // namespace

void FormBridge::LoadForm(TForm2 *surface, const QString &formName)
{
    if (!surface)
        return;
    const QString name = resolve(formName);
    m_brokenForm.clear();
    // What was kept of deleted objects belongs to the form shown until now.
    surface->Deleted.ShowForm(name, true);
    // Cleared first, so a failing load leaves no copy of the previous form.
    m_loaded.form.clear();
    try {
        vrl::LoadForm(*surface, m_io, name, true, false, true);
    } catch (...) {
        m_brokenForm = name;
        surface->Deleted.ShowForm(name, false);
        rethrowNamingFile(resolveCaseInsensitive(m_io.ProjectDir(), name + formfile::kDesignExt));
    }
    // Reached only after a successful load.
    rememberLoaded(surface, name);
}

bool FormBridge::SaveCurrentForm(TForm2 *surface)
{
    const QString name = m_io.CurrentFormName();
    // Checked here so that a broken form gets no file write and the caller sees false.
    if (!m_brokenForm.isEmpty() && sameText(name, m_brokenForm)) {
        vrl::LogLine(QStringLiteral("Form ") + name + QStringLiteral(" was not loaded whole; it is not saved"));
        return false;
    }
    SaveINI(surface, name, true, true, QStringLiteral("null"));
    WriteFormFiles(surface, name);
    return true;
}

void FormBridge::KeepDeleted(TForm2 *surface, const QList<QWidget *> &objects)
{
    const QString name = m_io.CurrentFormName();
    // Empty input or a broken form keeps nothing.
    if (!surface || objects.isEmpty() || sameText(name, m_brokenForm))
        return;
    // Each object's sections stand at its number once every object is in the stores.
    SaveINI(surface, name, false, true, QStringLiteral("null"));
    const TVirtualIniFile &design = DesignFormStore().ini(name), &build = BuildFormStore().ini(name);
    std::vector<DeletedObjects::Object> kept;
    // Object numbers start at 1 and only numbered objects are kept: number 3 is stored at index 2
    // with the sections of objectSection(3).
    for (const QWidget *object : objects)
        if (const int number = surface->ObjectNumber(object); number > 0)
            kept.push_back({number - 1, design.readSectionValues(formfile::objectSection(number)),
                            build.readSectionValues(formfile::objectSection(number))});
    surface->Deleted.Keep(std::move(kept));
}

bool FormBridge::PutBackDeleted(TForm2 *surface)
{
    if (!surface)
        return false;
    const QString name = m_io.CurrentFormName();
    // True when PutBack returned any objects.
    return !surface->Deleted
                .PutBack(DesignFormStore().ini(name), BuildFormStore().ini(name), surface->ZOrderList)
                .isEmpty();
}

bool FormBridge::CanRevert(TForm2 *surface)
{
    if (!surface)
        return false;
    const QString name = m_io.CurrentFormName();
    // A broken form, or kept deletions of this form, always allow reverting.
    if (sameText(name, m_brokenForm))
        return true;
    if (!surface->Deleted.IsEmpty() && sameText(surface->Deleted.Form(), name))
        return true;
    const TVirtualIniFile &store = DesignFormStore().ini(name);
    // The copy is trusted only while the store is unchanged since the load; otherwise the live
    // store is compared.
    if (sameText(m_loaded.form, name) && SectionsOf(store) == m_loaded.store)
        return SavingWouldChange(m_loaded.written, *surface, m_io);
    return SavingWouldChange(store, *surface, m_io);
}

namespace {

void checkFormFileName(const QString &formName)
{
    if (!isPlainName(formName))
        throw EFCreateError(createErrorMessage(formName, QStringLiteral("Недопустимое имя формы.")));
}

} // namespace

void FormBridge::WriteFormFiles(TForm2 *surface, const QString &formName)
{
    checkFormFileName(formName);
    SaveFormFiles(formName, ProjectDir);
    // Deletions are committed only after SaveFormFiles returns, and only when they belong to this
    // form.
    if (surface && sameText(surface->Deleted.Form(), formName))
        surface->CommitDeleted();
}

QList<QPair<QString, QByteArray>> FormBridge::MovedFormFiles(const QString &oldDir, const QString &newDir)
{
    QList<QPair<QString, QByteArray>> files;
    // Works on copies of every found store and leaves the live stores untouched. It returns only
    // those whose paths changed, each as its file name in oldDir with the extension plus the new
    // bytes.
    for (const QString &name : m_io.FormNames()) {
        const std::pair<TIniBox *, QLatin1StringView> copies[] = {{&DesignFormStore(), formfile::kDesignExt},
                                                                  {&BuildFormStore(), formfile::kBuildExt}};
        for (const auto &[box, ext] : copies) {
            const TVirtualIniFile *store = box->find(name);
            if (!store)
                continue;
            TVirtualIniFile moved;
            CopyStore(*store, moved);
            if (MoveStorePaths(moved, oldDir, newDir))
                files.append({QFileInfo(resolveCaseInsensitive(oldDir, name + ext)).fileName(),
                              moved.saveToBytes()});
        }
    }
    return files;
}

void FormBridge::FollowProjectMove(TForm2 *surface, const QString &oldDir, const QString &newDir)
{
    if (surface)
        MoveSurfacePaths(*surface, oldDir, newDir);
    for (const QString &name : m_io.FormNames()) {
        for (TIniBox *box : {&DesignFormStore(), &BuildFormStore()}) {
            // The live stores are rewritten here, unlike in MovedFormFiles.
            TVirtualIniFile *store = box->find(name);
            // The copy of the shown form's load no longer says what its store holds.
            if (store && MoveStorePaths(*store, oldDir, newDir) && sameText(name, m_loaded.form))
                m_loaded.form.clear();
        }
    }
}

void FormBridge::ReadFormFiles(const QString &formName, const QString &folder)
{
    if (!isPlainName(formName))
        throw EFOpenError(openErrorMessage(formName, QStringLiteral("Недопустимое имя формы.")));
    // A file that is no form would open as an empty form, and its next save would replace it.
    const QString design = resolveCaseInsensitive(folder, formName + formfile::kDesignExt);
    // The design file's bytes are checked for a form-file fault before LoadFormFiles reads both
    // stores.
    const QString fault = formfile::formFileFault(readFileBytes(design));
    if (!fault.isEmpty())
        throw EReadError(formfile::notAFormMessage(design, fault));
    LoadFormFiles(formName, folder);
}

} // namespace vrl

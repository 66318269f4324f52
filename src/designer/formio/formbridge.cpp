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
    if (!m_brokenForm.isEmpty() && sameText(resolve(formName), m_brokenForm)) {
        vrl::LogLine(QStringLiteral("Form ") + m_brokenForm + QStringLiteral(" was not loaded whole; it is not saved"));
        return;
    }
    vrl::SaveINI(*surface, m_io, formName, writeMain, false, writeObjects, filter);
}

namespace {

// The error of a form's load again, its message naming the form's file: a malformed value
// alone does not tell the user where it is.
[[noreturn]] void rethrowNamingFile(const QString &file)
{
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
    try {
        vrl::LoadForm(*surface, m_io, name, true, false, true);
    } catch (...) {
        m_brokenForm = name;
        surface->Deleted.ShowForm(name, false);
        rethrowNamingFile(resolveCaseInsensitive(m_io.ProjectDir(), name + formfile::kDesignExt));
    }
}

bool FormBridge::SaveCurrentForm(TForm2 *surface)
{
    const QString name = m_io.CurrentFormName();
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
    if (!surface || objects.isEmpty() || sameText(name, m_brokenForm))
        return;
    // Each object's sections stand at its number once every object is in the stores.
    SaveINI(surface, name, false, true, QStringLiteral("null"));
    const TVirtualIniFile &design = DesignFormStore().ini(name), &build = BuildFormStore().ini(name);
    std::vector<DeletedObjects::Object> kept;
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
    return !surface->Deleted
                .PutBack(DesignFormStore().ini(name), BuildFormStore().ini(name), surface->ZOrderList)
                .isEmpty();
}

bool FormBridge::CanRevert(TForm2 *surface)
{
    if (!surface)
        return false;
    const QString name = m_io.CurrentFormName();
    if (sameText(name, m_brokenForm))
        return true;
    if (!surface->Deleted.IsEmpty() && sameText(surface->Deleted.Form(), name))
        return true;
    return SurfaceDiffersFromDesignCopy(*surface, m_io, name);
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
    if (surface && sameText(surface->Deleted.Form(), formName))
        surface->CommitDeleted();
}

void FormBridge::ReadFormFiles(const QString &formName, const QString &folder)
{
    if (!isPlainName(formName))
        throw EFOpenError(openErrorMessage(formName, QStringLiteral("Недопустимое имя формы.")));
    // A file that is no form would open as an empty form, and its next save would replace it.
    const QString design = resolveCaseInsensitive(folder, formName + formfile::kDesignExt);
    const QString fault = formfile::formFileFault(readFileBytes(design));
    if (!fault.isEmpty())
        throw EReadError(formfile::notAFormMessage(design, fault));
    LoadFormFiles(formName, folder);
}

} // namespace vrl

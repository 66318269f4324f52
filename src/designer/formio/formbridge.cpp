#include "designer/formio/formbridge.h"

#include "designer/designerstate.h"
#include "designer/surface/designsurface.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/formfile.h"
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
    try {
        vrl::LoadForm(*surface, m_io, name, true, false, true);
    } catch (...) {
        m_brokenForm = name;
        rethrowNamingFile(resolveCaseInsensitive(m_io.ProjectDir(), name + formfile::kDesignExt));
    }
}

void FormBridge::SaveCurrentForm(TForm2 *surface)
{
    SaveINI(surface, QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    WriteFormFiles(m_io.CurrentFormName());
}

namespace {

void checkFormFileName(const QString &formName)
{
    if (!isPlainName(formName))
        throw EFCreateError(createErrorMessage(formName, QStringLiteral("Недопустимое имя формы.")));
}

} // namespace

void FormBridge::WriteFormFiles(const QString &formName)
{
    checkFormFileName(formName);
    SaveFormFiles(formName, ProjectDir);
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

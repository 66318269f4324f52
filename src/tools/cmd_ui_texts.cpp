// vrltool ui-texts PROGRAMDIR WINDOW: the designer's windows made offscreen as start-up makes
// them, with the language of PROGRAMDIR's config.ini applied; prints the window's own line
// (name, TAB, "Caption", TAB, caption), then each component in component order: name, TAB,
// property (Caption, Hint, Text, Items[i] or Lines[i]), TAB, value, control characters as \xNN.
#include "designer/designerwindows.h"
#include "designer/dialogs/componenttexts.h"
#include "designer/dialogs/translation.h"
#include "designer/shell/startup.h"
#include "tools/command.h"
#include "tools/readingstartup.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace vrl::tool;

// Name and value pass through escapeControl, so a tab or newline inside them cannot break the
// three-column line; the property label is always a fixed ASCII name built here, so it is left as
// is.
void printLine(const QString &name, const QString &property, const QString &value)
{
    writeOut((escapeControl(name) + u'\t' + property + u'\t' + escapeControl(value) + u'\n').toUtf8());
}

// Prints only the texts ComponentTexts reports present, in a fixed order: Caption, Hint, Text,
// then the list entries numbered from 0, e.g. a three-entry list gives Items[0], Items[1],
// Items[2].
void printComponent(QObject *component)
{
    const QString name = component->objectName();
    vrl::ComponentTexts texts(component);
    if (texts.hasCaption())
        printLine(name, QStringLiteral("Caption"), texts.caption());
    if (texts.hasHint())
        printLine(name, QStringLiteral("Hint"), texts.hint());
    if (texts.hasText())
        printLine(name, QStringLiteral("Text"), texts.text());
    // Any list kind other than Items or Lines leaves this empty, so no entries are printed.
    const QString list = texts.listKind() == vrl::ComponentTexts::ListKind::Items   ? QStringLiteral("Items")
                         : texts.listKind() == vrl::ComponentTexts::ListKind::Lines ? QStringLiteral("Lines")
                                                                                   : QString();
    if (!list.isEmpty()) {
        const QStringList entries = texts.list();
        for (qsizetype i = 0; i < entries.size(); ++i)
            printLine(name, list + QStringLiteral("[%1]").arg(i), entries[i]);
    }
}

int uiTexts(const QStringList &args)
{
    if (args.size() != 2) {
        writeErr(QStringLiteral("usage: vrltool ui-texts PROGRAMDIR WINDOW\n"));
        return 2;
    }
    const QString programDir = QDir(args[0]).absolutePath();
    if (!QFileInfo(programDir).isDir()) {
        writeErr(QStringLiteral("vrltool ui-texts: no program folder %1\n").arg(args[0]));
        return 1;
    }
    // The scratch folder lives until the function returns, so it outlasts shutdownForms.
    QTemporaryDir scratch;
    const ReadingStart started =
        scratch.isValid() ? startReadingDesigner(programDir, scratch.path()) : ReadingStart::NoScratch;
    if (started == ReadingStart::NoScratch)
        writeErr(QStringLiteral("vrltool ui-texts: cannot prepare a scratch folder\n"));
    // Only NoScratch gets a message here; every result other than Running ends with exit code 1.
    if (started != ReadingStart::Running)
        return 1;
    int rc = 0;
    // The window's own line comes first, its caption taken from the window title.
    if (QWidget *window = vrl::FindDesignerWindow(args[1])) {
        printLine(window->objectName(), QStringLiteral("Caption"), window->windowTitle());
        for (QObject *component : vrl::WindowComponents(window))
            printComponent(component);
    } else {
        writeErr(QStringLiteral("vrltool ui-texts: no window named %1\n").arg(args[1]));
        rc = 1;
    }
    // Runs whether or not the window was found, so a missing window still shuts the forms down
    // before returning 1.
    vrl::shutdownForms();
    return rc;
}

} // namespace

VRL_TOOL_COMMAND("ui-texts", "PROGRAMDIR WINDOW  (a window's texts with the folder's language applied)",
                 vrl::tool::AppKind::Gui, uiTexts)

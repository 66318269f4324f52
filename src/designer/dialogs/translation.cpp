#include "designer/dialogs/translation.h"

#include "designer/designerstate.h"
#include "designer/designerwindows.h"
#include "designer/dialogs/componenttexts.h"
#include "designer/published.h"
#include "designer/designerservices.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"
#include "text/charsets.h"
#include "text/strings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QSet>

#include <functional>

namespace vrl {

namespace {

constexpr char kFontCharsetProperty[] = "FontCharset";
const QString kFormSection = QStringLiteral("form");

// Another window inside this one (a dialog parented to it, the design surface): its
// components are its own. Menus are components of the window that holds them.
bool isOtherWindow(const QObject *o)
{
    if (!o->isWidgetType())
        return false;
    if (IsDesignerWindow(o))
        return true;
    const auto *w = qobject_cast<const QWidget *>(o);
    return w && w->isWindow() && !qobject_cast<const QMenu *>(w);
}

bool isNamed(const QObject *o)
{
    return !o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"));
}

// A menu's own action and an editable combo box's line edit.
bool showsOwnersTexts(const QObject *o)
{
    const auto *menu = qobject_cast<const QMenu *>(o->parent());
    return (menu && menu->menuAction() == o) || qobject_cast<const QComboBox *>(o->parent());
}

void collectComponents(const QObject *parent, QList<QObject *> &out, bool unnamedToo)
{
    for (QObject *child : parent->children()) {
        if (isOtherWindow(child))
            continue;
        if (isNamed(child) || (unnamedToo && !showsOwnersTexts(child)))
            out << child;
        collectComponents(child, out, unnamedToo);
    }
}

void setIfChanged(const QString &value, const QString &current, const std::function<void(const QString &)> &set)
{
    if (value != current)
        set(value);
}

} // namespace

void SetFontCharset(QWidget *widget, int charSet)
{
    // A dynamic property set anew sends the widget an event: every widget of every window.
    if (FontCharset(widget) != charSet)
        widget->setProperty(kFontCharsetProperty, charSet);
}

int FontCharset(const QWidget *widget)
{
    const QVariant v = widget->property(kFontCharsetProperty);
    return v.isValid() ? v.toInt() : kDefaultCharSet;
}

QList<QObject *> WindowComponents(QWidget *window)
{
    QList<QObject *> out;
    collectComponents(window, out, false);
    return out;
}

QList<QObject *> WindowObjects(QWidget *window)
{
    QList<QObject *> out;
    collectComponents(window, out, true);
    return out;
}

QString LanguageFolder()
{
    return withTrailingSlash(resolveCaseInsensitive(ProgramDir, QStringLiteral("Language/") + LanguageName));
}

bool LoadLanguageFile(const QString &fileName, int defaultCharSet, TVirtualIniFile &store, int &charSet)
{
    QByteArray bytes;
    try {
        bytes = readFileBytes(fileName);
    } catch (const std::exception &) {
        return false;
    }
    // CHR_SET is plain digits in every code page; the texts are read again in its page.
    store.loadFromBytes(bytes);
    charSet = store.readInteger(kFormSection, QStringLiteral("CHR_SET"), defaultCharSet);
    if (codePageOfCharSet(charSet) != codePageOfCharSet(kDefaultCharSet))
        store.parseLines(splitLines(decodeCharSetText(bytes, charSet)));
    return true;
}

void TranslateWindow(QWidget *window, const TVirtualIniFile &store, int charSet)
{
    setIfChanged(store.readString(kFormSection, QStringLiteral("c"), window->windowTitle()), window->windowTitle(),
                 [window](const QString &v) { window->setWindowTitle(v); });
    setIfChanged(store.readString(kFormSection, QStringLiteral("h"), window->toolTip()), window->toolTip(),
                 [window](const QString &v) { window->setToolTip(v); });
    SetFontCharset(window, charSet);

    // A list is replaced only when its section is there (else fixed lists would be wiped).
    QSet<QString> sections;
    for (const QString &s : store.readSections())
        sections.insert(upperCase(s));

    for (QObject *component : WindowComponents(window)) {
        if (component->isWidgetType())
            SetFontCharset(static_cast<QWidget *>(component), charSet);
        const QString section = component->objectName();
        // Without its section a component keeps every text: nothing to read or compare.
        if (!sections.contains(upperCase(section)) || componentTag(component) == kNotTranslatedTag)
            continue;
        ComponentTexts texts(component);
        const int selected = texts.hasSelection() ? texts.selectedIndex() : -1;
        if (texts.hasHint())
            setIfChanged(store.readString(section, QStringLiteral("h"), texts.hint()), texts.hint(),
                         [&texts](const QString &v) { texts.setHint(v); });
        if (texts.hasCaption())
            setIfChanged(store.readString(section, QStringLiteral("c"), texts.caption()), texts.caption(),
                         [&texts](const QString &v) { texts.setCaption(v); });
        if (texts.hasText())
            setIfChanged(store.readString(section, QStringLiteral("t"), texts.text()), texts.text(),
                         [&texts](const QString &v) { texts.setText(v); });
        if (texts.listKind() != ComponentTexts::ListKind::None) {
            // Refilling a list that already holds these entries would only cost time.
            if (const QStringList entries = ReadIniList(store, section, QStringLiteral("i")); entries != texts.list())
                texts.setList(entries);
        }
        if (texts.hasSelection())
            texts.setSelectedIndex(selected);
    }
}

void TranslateAllForms(const QString &languageFolder)
{
    for (QWidget *window : DesignerWindows()) {
        const QString file = resolveCaseInsensitive(languageFolder, window->objectName() + QStringLiteral(".lng"));
        if (window->objectName().isEmpty() || !QFileInfo(file).isFile())
            continue;
        try {
            TVirtualIniFile store;
            int charSet = UICharSet;
            if (!LoadLanguageFile(file, UICharSet, store, charSet))
                continue;
            if (componentTag(window) == kNotTranslatedTag)
                continue;
            TranslateWindow(window, store, charSet);
        } catch (...) {
            // A window whose file is damaged keeps its texts; the others are still translated.
        }
    }
}

TForm20::TForm20(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form20"));
    setProperty("Tag", kNotTranslatedTag);
    setWindowTitle(QStringLiteral("Language"));
}

void TForm20::FormCreate()
{
    try {
        TranslateAllForms(LanguageFolder());
    } catch (...) {
    }
    if (designerServices)
        designerServices->MainWindow()->setWindowTitle(QStringLiteral("Vorlane VRL ") + ProgramVersion);
}

} // namespace vrl

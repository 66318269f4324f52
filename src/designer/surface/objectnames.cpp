/*
 * Checks and builds the names of objects on the design surface and of the Res files tied to them.
 * isValidIdent underlies objectNameError, which renameObject calls before it changes anything. The
 * prefix table and firstFreeName make new names. objectResFiles, soundCopyName and isSoundCopyOf
 * relate file names in the resource folder to an object's name, and askToDeleteResFiles turns such
 * a list into one question to the user. No function keeps state between calls.
 */
#include "designer/surface/objectnames.h"

#include "designer/messages.h"
#include "designer/resourceplaces.h"
#include "designer/surface/designsurface.h"
#include "platform/paths.h"
#include "text/casefold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vrl {

namespace {

// Plain ASCII ranges rather than QChar::isLetter, so letters outside A-Z and a-z are refused.
bool identStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

struct PrefixRow {
    const char *className;
    const char *palette;
    const char *paste;
};

// Palette and paste prefixes differ for the speed button and the memo.
constexpr PrefixRow kPrefixes[] = {
    {"TVLNButton", "Button_", "Button_"},       {"TVLNBtn", "SpButton_", "Button_"},
    {"TVLNSkinBtn", "SkinButton_", "SkinButton_"}, {"TVLNLabel", "Label_", "Label_"},
    {"TVLNImage", "Image_", "Image_"},          {"TVLNShape", "Shape_", "Shape_"},
    {"TVLNEdit", "Edit_", "Edit_"},             {"TVLNMemo", "Memo_", "Object_"},
    {"TVLNList", "List_", "List_"},             {"TVLNCombo", "Combo_", "Combo_"},
    {"TVLNProgress", "Progress_", "Progress_"}, {"TVLNBrowser", "Browser_", "Browser_"},
    {"TVLNVideo", "Video_", "Video_"},          {"TVLNTimer", "Timer_", "Timer_"},
};

// A linear scan of kPrefixes using sameText; null for a class not in the table, which both prefix
// functions turn into "Object_".
const PrefixRow *prefixRow(const QString &className)
{
    for (const PrefixRow &row : kPrefixes)
        if (sameText(className, QLatin1String(row.className)))
            return &row;
    return nullptr;
}

} // namespace

// The first character is tested alone because a digit may follow but may not lead: "_a1" passes,
// "1a" fails.
bool isValidIdent(const QString &name)
{
    if (name.isEmpty() || !identStart(name.front()))
        return false;
    for (QChar c : name)
        if (!identStart(c) && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

// The checks run in this order, so an empty name gets its own message before the identifier one.
// The clash test skips `object` itself, so keeping the present name gives "". Without a surface,
// no clash is looked for.
QString objectNameError(const TForm2 *surface, const QObject *object, const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Имя объекта не может быть пустым.");
    if (!isValidIdent(name))
        return QStringLiteral("\"%1\" не подходит для имени объекта: имя начинается с латинской буквы или \"_\" "
                              "и состоит из латинских букв, цифр и \"_\".")
            .arg(name);
    if (surface) {
        const QObject *other = surface->FindComponent(name);
        if (other && other != object)
            return QStringLiteral("На форме уже есть объект с именем \"%1\". Выберите другое имя.").arg(name);
    }
    return {};
}

void renameObject(const TForm2 *surface, QObject *object, const QString &name)
{
    if (!object)
        return;
    const QString error = objectNameError(surface, object, name);
    if (!error.isEmpty())
        throw EComponentError(error);
    // Design objects keep a caption that follows the name.
    if (!object->setProperty("Name", name) || object->objectName() != name)
        object->setObjectName(name);
}

QString paletteNamePrefix(const QString &className)
{
    const PrefixRow *row = prefixRow(className);
    return row ? QLatin1String(row->palette) : QStringLiteral("Object_");
}

QString pasteNamePrefix(const QString &className)
{
    const PrefixRow *row = prefixRow(className);
    return row ? QLatin1String(row->paste) : QStringLiteral("Object_");
}

// Counts up from 1 and stops at the first gap: with Label_1 and Label_2 taken it returns Label_3,
// even if Label_5 is taken too.
QString firstFreeName(const QString &prefix, const std::function<bool(const QString &name)> &taken)
{
    int n = 1;
    while (taken(prefix + QString::number(n)))
        ++n;
    return prefix + QString::number(n);
}

// Only names that begin with objectName plus the dot match, so for "Btn" the file "Btn.png" is
// listed but "Btn1.png" is not. An empty folder path gives an empty list.
QStringList objectResFiles(const QString &resFolder, const QString &objectName)
{
    QStringList files;
    if (!isValidIdent(objectName) || resFolder.isEmpty())
        return files;
    const QString start = objectName + u'.';
    for (const QString &entry : sortedEntries(resFolder, QDir::Files | QDir::Hidden | QDir::System))
        if (startsWithText(entry, start) && !QFileInfo(joinPath(resFolder, entry)).isSymLink())
            files << entry;
    return files;
}

namespace {

QString soundCopyStem(const QString &objectName, const QString &property)
{
    return objectName + u'_' + property;
}

} // namespace

// With object Button_1, property MusicDown and suffix ".wav", the names tried are
// Button_1_MusicDown.wav, then Button_1_MusicDown2.wav, 3 and so on. A null `taken` takes the
// first name.
QString soundCopyName(const QString &objectName, const QString &property, const QString &suffix,
                      const std::function<bool(const QString &name)> &taken)
{
    const QString stem = soundCopyStem(objectName, property);
    QString name = stem + suffix;
    for (int n = 2; taken && taken(name); ++n)
        name = stem + QString::number(n) + suffix;
    return name;
}

// The path is compared in its stored, backslash form, directly below kSoundCopyFolder.
// "Sounds\Button_1_MusicDown2.wav" matches for Button_1 and MusicDown. A name with no dot, a
// leading or final dot, a further folder, or anything but digits after the stem does not match.
bool isSoundCopyOf(const QString &relativePath, const QString &objectName, const QString &property)
{
    const QString path = toStoredPath(relativePath);
    const QString folder = QLatin1String(kSoundCopyFolder) + u'\\';
    if (!isValidIdent(objectName) || !startsWithText(path, folder))
        return false;
    const QString file = path.mid(folder.size());
    const QString stem = soundCopyStem(objectName, property);
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot <= 0 || dot + 1 == file.size() || file.contains(u'\\') || !startsWithText(file, stem))
        return false;
    // Nothing but the number of a later copy between the stem and the suffix.
    for (qsizetype i = stem.size(); i < dot; ++i)
        if (!file.at(i).isDigit())
            return false;
    return true;
}

// Files beyond the end of `places` get one default place, so they count as used and are kept.
// Every file goes into the listed lines, but only the unused ones are offered, and the question
// defaults to No.
QStringList askToDeleteResFiles(QWidget *parent, const QStringList &files, const std::vector<QList<ResourcePlace>> &places)
{
    QStringList lines, unused;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QList<ResourcePlace> used = size_t(i) < places.size() ? places[size_t(i)] : QList<ResourcePlace>{ResourcePlace{}};
        if (used.isEmpty()) {
            unused << files[i];
            lines << files[i];
        } else {
            lines << QStringLiteral("%1 (используется: %2)").arg(files[i], resourcePlacesText(used));
        }
    }
    if (unused.isEmpty())
        return {};
    QString text = QStringLiteral("В папке ресурсов есть файлы с тем же именем:\n%1\nУдалить их?").arg(lines.join(u'\n'));
    if (unused.size() < files.size())
        text += QStringLiteral("\nФайлы, которые используются в проекте, останутся.");
    if (messageBox(parent, QStringLiteral("Warning!"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                   QMessageBox::No)
        != QMessageBox::Yes)
        return {};
    return unused;
}

} // namespace vrl

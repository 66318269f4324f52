#include "designer/surface/objectnames.h"

#include "builder/exebuilder.h"
#include "designer/messages.h"
#include "designer/surface/designsurface.h"
#include "platform/paths.h"
#include "text/casefold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vrl {

namespace {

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

const PrefixRow *prefixRow(const QString &className)
{
    for (const PrefixRow &row : kPrefixes)
        if (sameText(className, QLatin1String(row.className)))
            return &row;
    return nullptr;
}

} // namespace

bool isValidIdent(const QString &name)
{
    if (name.isEmpty() || !identStart(name.front()))
        return false;
    for (QChar c : name)
        if (!identStart(c) && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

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

QString firstFreeName(const QString &prefix, const std::function<bool(const QString &name)> &taken)
{
    int n = 1;
    while (taken(prefix + QString::number(n)))
        ++n;
    return prefix + QString::number(n);
}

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

bool ObjectsNameResource(const QStringList &names, const QStringList &values, const QString &relativePath)
{
    const QString path = fromStoredPath(relativePath);
    // Res\<name>.* goes with the object of that name, on whichever form it is.
    if (!path.contains(u'/')) {
        const qsizetype dot = path.indexOf(u'.');
        if (dot > 0 && names.contains(path.left(dot), Qt::CaseInsensitive))
            return true;
    }
    return ValuesNameResource(values, path);
}

bool askToDeleteResFiles(QWidget *parent, const QStringList &files,
                         const std::function<QStringList(const QString &file)> &usedBy)
{
    if (files.isEmpty())
        return false;
    QStringList lines;
    bool used = false;
    for (const QString &file : files) {
        const QStringList forms = usedBy ? usedBy(file) : QStringList();
        used = used || !forms.isEmpty();
        lines << (forms.isEmpty() ? file : QStringLiteral("%1 (используется на формах: %2)").arg(file, forms.join(QStringLiteral(", "))));
    }
    QString text = QStringLiteral("В папке ресурсов есть файлы с тем же именем:\n%1\nУдалить их?").arg(lines.join(u'\n'));
    if (used)
        text += QStringLiteral("\nФайлы, которые используются на формах, останутся.");
    return messageBox(parent, QStringLiteral("Warning!"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        == QMessageBox::Yes;
}

void deleteObjectResFiles(QWidget *parent, const QString &resFolder, const QStringList &files)
{
    if (!askToDeleteResFiles(parent, files))
        return;
    for (const QString &file : files)
        QFile::remove(joinPath(resFolder, file));
}

} // namespace vrl

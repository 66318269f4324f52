#pragma once
// Names of the objects on the design surface: identifiers, unique on the form (without regard
// to case), whichever way a name is given.
#include "builder/resourceuse.h"
#include "text/exceptions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace vrl {

class TForm2;

// A letter or "_", then letters, digits and "_" (A-Z and a-z only).
bool isValidIdent(const QString &name);
// The caption of the message that refuses an object's name.
inline constexpr char kObjectNameCaption[] = "Имя объекта";

// Why `name` cannot name `object` on the surface, in words for the user; "" when it can.
QString objectNameError(const TForm2 *surface, const QObject *object, const QString &name);
// Renames the object, or throws EComponentError and changes nothing.
void renameObject(const TForm2 *surface, QObject *object, const QString &name);

// Prefix of an object made from the palette, and of one pasted without a name.
QString paletteNamePrefix(const QString &className);
QString pasteNamePrefix(const QString &className);
// The first of prefix + "1", "2", ... that `taken` does not hold.
QString firstFreeName(const QString &prefix, const std::function<bool(const QString &name)> &taken);

// The resource files of an object or form: the names of the files of `resFolder` named
// name + "." + anything (links left out). None for a name that is not an identifier.
QStringList objectResFiles(const QString &resFolder, const QString &objectName);

// The folder of Res where the sound dialog copies sounds, and the name it gives a sound it
// copies for an object's MusicDown or MusicMove: <object>_<property><n><suffix>, n empty or 2,
// 3, ..., the first that `taken` does not hold. Only that dialog writes such names.
inline constexpr char kSoundCopyFolder[] = "Sounds";
QString soundCopyName(const QString &objectName, const QString &property, const QString &suffix,
                      const std::function<bool(const QString &name)> &taken);
// Whether the file of Res (relative to Res) is a copy the sound dialog made for that property
// of the object of that name.
bool isSoundCopyOf(const QString &relativePath, const QString &objectName, const QString &property);

// One Yes/No question about files of Res named after an object or a form (relative to Res),
// each listed with where the project still uses it (`places`, one entry per file): those it
// uses stay whatever the answer. The files to remove: the unused ones after Yes, none after No
// (they are the user's; the designer makes no such files itself) and none without asking when
// every file is used or there are none.
QStringList askToDeleteResFiles(QWidget *parent, const QStringList &files,
                                const std::vector<QList<ResourcePlace>> &places);

} // namespace vrl

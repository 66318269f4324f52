#pragma once
// Names of the objects on the design surface: identifiers, unique on the form (without regard
// to case), whichever way a name is given.
#include "text/exceptions.h"

#include <QString>
#include <QStringList>

#include <functional>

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
// Whether objects name the Res file at `relativePath` (relative to Res): one of `names` is the
// name the file is named after (Res\<name>.*), or `values` name it by the rule the build keeps
// resources by.
bool ObjectsNameResource(const QStringList &names, const QStringList &values, const QString &relativePath);
// One Yes/No question that lists those files, each with the forms that still use it
// (`usedBy`, when given; such a file stays whatever the answer); false without asking when
// there are none. The designer makes no such files itself: they are the user's, so No keeps
// them.
bool askToDeleteResFiles(QWidget *parent, const QStringList &files,
                         const std::function<QStringList(const QString &file)> &usedBy = {});
// Deletes those files of `resFolder` when the question is answered Yes.
void deleteObjectResFiles(QWidget *parent, const QString &resFolder, const QStringList &files);

} // namespace vrl

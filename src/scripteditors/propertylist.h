#pragma once
// The property list files of a language: Language/<LanguageName>/Inspector/<file>.ini under
// the program folder, one per class of design object (TVLNButton.ini), Form.ini for a form and
// All.ini for the script's own object. Section main holds the property names under the keys
// "0", "1", ...; section about the description of each under the same key.
#include <QString>
#include <QStringList>

namespace vrl {

struct PropertyList {
    QStringList names;
    QStringList descriptions;   // entry i describes names[i]
};

// The list file `file` (a class name, "Form" or "All") of the language; names resolved
// without regard to case.
QString PropertyListFile(const QString &programDir, const QString &languageName, const QString &file);

// Reads the keys "0", "1", ... up to the first whose name in main is empty or missing. A
// missing file gives an empty list.
PropertyList ReadPropertyList(const QString &path);

} // namespace vrl

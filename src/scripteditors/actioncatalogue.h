#pragma once
// The action catalogue Actions.ini: one section per action, whose Mask recognises the action's
// command lines and whose keys give the caption, detail, icons and dialog of the row a line
// shows in the event editor. Also the split of a script into command lines.
//
// Sections keep their file order: section n owns icon n, and when several masks match a line
// the last matching section wins.
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace vrl {

// SplitScriptLines: the lines broken into commands at every ";" outside quotes (", ' and `, a
// quote open at the end of a line stays open on the next) and outside "//" comments, which
// run to the end of their line; every piece trimmed, empty ones dropped. In place.
void SplitScriptLines(QStringList &lines);

// The folders the placeholders of Pic16 and Pic32 stand for (each ending with "/").
struct CatalogueFolders {
    QString programDir;   // $prog_dir$; $res$, $res16$, $res32$ lie below it
    QString projectDir;   // $project$
    // ProgramDir and ProjectDir of this run.
    static CatalogueFolders current();
};

// One section of Actions.ini as read.
struct CatalogueSection {
    QString name;
    int position = 0;          // 0-based place in the file
    QString mask;              // as written
    QRegularExpression pattern;  // the mask upper-cased, compiled once
    bool usable = false;       // false: the mask is empty or invalid, the section never matches
    // Text that a matching line, upper-cased, must start or end with (read off the mask's
    // anchored literal ends, "" when none); lines without it are passed over unmatched.
    QString head, tail;
    int index = -1;            // Index; -1 stands for the position
    QString form, cap, sub, pic16, pic32;

    int iconIndex() const { return index == -1 ? position : index; }
};

// The row a command line shows: MatchCatalogueLine's outputs.
struct CatalogueRow {
    bool found = false;
    QString caption;   // "Command" column
    QString detail;    // "Params" column
    int icon = -1;     // index into the icon lists
    QString form;      // dialog that edits the line ("OBJ": the object picker)
    QString pic32, pic16;
};

class ActionCatalogue {
public:
    ActionCatalogue() = default;   // no sections: no line matches

    // Reads the file (a missing file gives no sections). A section whose Mask is empty or
    // invalid is kept for its icon but never matches; errors() names it.
    static ActionCatalogue load(const QString &path);

    const QList<CatalogueSection> &sections() const { return m_sections; }
    // One message per section whose Mask cannot be used, in file order.
    const QStringList &errors() const { return m_errors; }

    // MatchCatalogueLine: the last section whose mask matches the upper-cased line, with the
    // line's parameters put into the caption and detail. Not found: an empty row, icon -1.
    CatalogueRow match(const QString &line, const CatalogueFolders &folders) const;

    // The row InsertCommand shows for a line (a trailing ";" removed first): the match, or
    // caption "Line: " with the line as detail, dialog f_LineCode and no icon. An empty line
    // gives an empty row that is not found (nothing is inserted for it).
    CatalogueRow row(const QString &line, const CatalogueFolders &folders) const;

    // The line as row() and InsertCommand take it: without a trailing ";".
    static QString commandLine(const QString &line);

private:
    QList<CatalogueSection> m_sections;
    QStringList m_errors;
};

// <ProgramDir>Language/<LanguageName>/Actions.ini, the names resolved without regard to case.
QString catalogueFilePath(const QString &programDir, const QString &languageName);

// The catalogue of this run: read from the language folder when start-up makes the event editor
// and kept until the next start (later changes to the file are not seen).
const ActionCatalogue &LoadRunCatalogue();
const ActionCatalogue &RunCatalogue();

// --- icons -----------------------------------------------------------------------------------

// The file a section's icon of `size` (16 or 32) is loaded from: Pic16 or Pic32 with its
// folder placeholders (any case), by default Resource/<size>/<Form><size>.bmp; when that file
// is missing, the same path with its first "<size>.bmp" as ".bmp"; then Temples/Def<size>.bmp.
// Empty when none of them exists.
QString catalogueIconFile(const CatalogueSection &section, int size, const CatalogueFolders &folders);

// One icon of `size` x `size` per section, in section order (icon n belongs to section n):
// the picture of catalogueIconFile with the colour of its bottom-left pixel transparent. A
// picture that cannot be read gives the next fallback; with none, a transparent icon.
// The icon of one section (also of a dialog no section names: a section with only its Form).
QImage LoadCatalogueIcon(const CatalogueSection &section, int size, const CatalogueFolders &folders);
QList<QImage> LoadCatalogueIcons(const ActionCatalogue &catalogue, int size, const CatalogueFolders &folders);

} // namespace vrl

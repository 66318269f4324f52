/*
 * Replaces text in the objects of one form on the design surface, or in every form of a project.
 * matchPositions finds where a replace goes. ReplaceInText applies those positions to a plain
 * string, while replaceInDocument applies them to a memo's QTextDocument through a cursor, so the
 * formatting survives. ReplaceInObjects picks one text per component of the surface.
 * ReplaceInAllForms drives a FormCycle through select, load, replace, save and write for each
 * form, then puts the form selected at the start back on the surface. StoreFormCycle implements
 * that cycle over a surface and a record adapter that it only references.
 */
#include "designer/project/quickreplace.h"

#include "designer/formio/formio.h"
#include "designer/published.h"
#include "designer/surface/designsurface.h"
#include "text/casefold.h"
#include "text/strings.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <exception>

namespace vrl {

namespace {

// Where the replace of one text goes: every match with the case compared, else the first
// with the case folded.
QList<qsizetype> matchPositions(const QString &text, const QString &findText, bool matchCase)
{
    QList<qsizetype> positions;
    // Every caller changes nothing on an empty findText. The exact search below also relies on
    // this: with a zero-length needle, at + 0 would find the same place again forever.
    if (findText.isEmpty())
        return positions;
    if (!matchCase) {
        // indexOfText takes the needle first and the haystack second. Only its first hit is
        // recorded.
        const qsizetype at = indexOfText(findText, text);
        if (at >= 0)
            positions << at;
        return positions;
    }
    // The next search starts after the whole match, so matches never overlap: "aaaa" with "aa"
    // gives 0 and 2, not 0, 1 and 2.
    for (qsizetype at = text.indexOf(findText); at >= 0; at = text.indexOf(findText, at + findText.size()))
        positions << at;
    return positions;
}

// A memo's document: each match replaced where it is, taking the format of its first
// character. The plain text's positions are the document's (one separator per paragraph).
bool replaceInDocument(QTextDocument &document, const QString &findText, const QString &newText, bool matchCase)
{
    const QList<qsizetype> positions = matchPositions(document.toPlainText(), findText, matchCase);
    if (positions.isEmpty())
        return false;
    QTextCursor cursor(&document);
    // One edit block makes the whole replace a single undo step in the memo.
    cursor.beginEditBlock();
    // From the last match back, so the earlier positions stay where they were.
    for (qsizetype i = positions.size() - 1; i >= 0; --i) {
        const int at = int(positions[i]);
        // charFormat reports the format of the character before the cursor. Standing at at + 1
        // therefore reads the match's first character. For example, a match at 4 of length 3 reads
        // the format at 4, then selects 4 to 7 and replaces it.
        cursor.setPosition(at + 1);
        const QTextCharFormat format = cursor.charFormat();
        cursor.setPosition(at);
        cursor.setPosition(at + int(findText.size()), QTextCursor::KeepAnchor);
        cursor.insertText(newText, format);
    }
    cursor.endEditBlock();
    return true;
}

} // namespace

QString ReplaceInText(const QString &text, const QString &findText, const QString &newText, bool matchCase)
{
    QString result = text;
    const QList<qsizetype> positions = matchPositions(text, findText, matchCase);
    // Walking back keeps the earlier positions valid. "abab" with "ab" → "xyz" is replaced at 2
    // first ("abxyz"), then at 0 ("xyzxyz").
    for (qsizetype i = positions.size() - 1; i >= 0; --i)
        result.replace(positions[i], findText.size(), newText);
    return result;
}

QList<ReplacedObject> ReplaceInObjects(const QString &findText, const QString &newText, TForm2 &form,
                                       bool matchCase)
{
    QList<ReplacedObject> changed;
    // Writes the replaced text through the published-property setter. The property is then read
    // back, so the recorded text is what the component holds afterwards, not the computed string.
    const auto replaceProperty = [&](QObject *c, const char *property) {
        const QString text = c->property(property).toString();
        if (text.isEmpty())
            return;
        const QString replaced = ReplaceInText(text, findText, newText, matchCase);
        if (replaced == text)
            return;
        setPublishedProperty(c, QLatin1String(property), replaced);
        changed.append({QString(), c->objectName(), c->property(property).toString()});
    };
    for (int i = 0; i < form.ComponentCount(); ++i) {
        QObject *c = form.Components(i);
        // Null entries and components tagged kOwnComponentTag are skipped.
        if (!c || componentTag(c) == kOwnComponentTag)
            continue;
        auto *memo = qobject_cast<QTextEdit *>(c);
        // A published Caption takes precedence: such a component is replaced only there, even if
        // it is also a memo or has Text.
        if (hasPublishedProperty(c, "Caption")) {
            replaceProperty(c, "Caption");
        } else if (memo) {
            if (replaceInDocument(*memo->document(), findText, newText, matchCase))
                changed.append({QString(), c->objectName(), joinLines(splitLines(memo->toPlainText()))});
        } else if (hasPublishedProperty(c, "Text")) {
            replaceProperty(c, "Text");
        }
    }
    // The surface is repainted once, after all components.
    form.update();
    return changed;
}

QList<ReplacedObject> ReplaceInAllForms(const QString &findText, const QString &newText, FormCycle &forms,
                                        bool matchCase)
{
    // Taken before the loop, because SelectForm below moves the selection.
    const int remembered = forms.SelectedForm();
    const int count = forms.FormCount();
    QList<ReplacedObject> changed;
    std::exception_ptr failure;
    try {
        for (int i = 0; i < count; ++i) {
            // Progress gets the index and the last index, so three forms report 0/2, 1/2 and 2/2.
            forms.Progress(i, count - 1);
            forms.SelectForm(i);
            forms.LoadForm(false);
            const QString form = forms.CurrentFormName();
            // ReplaceInObjects leaves the form empty; it is filled in here from the form on the
            // surface.
            for (ReplacedObject &o : ReplaceInObjects(findText, newText, forms.Surface(), matchCase)) {
                o.form = form;
                changed << o;
            }
            // Each form is saved and written before the next LoadForm refills the same surface.
            forms.SaveObjects();
            forms.WriteFormFiles();
        }
    } catch (...) {
        // Any exception is held so the restore below still runs. Forms before the failing one stay
        // written.
        failure = std::current_exception();
    }
    // The surface must end on the form the list names, or a later save would write one
    // form's objects under another's name.
    forms.SelectForm(remembered);
    forms.LoadForm(true);
    if (failure)
        std::rethrow_exception(failure);
    return changed;
}

int StoreFormCycle::FormCount()
{
    return int(m_io.formNames.size());
}

int StoreFormCycle::SelectedForm()
{
    // indexOf gives -1 when the current form is not in the list.
    return int(m_io.formNames.indexOf(m_io.currentForm));
}

void StoreFormCycle::SelectForm(int index)
{
    // QList::value gives an empty name for an index outside the list, such as -1.
    m_io.currentForm = m_io.formNames.value(index);
}

QString StoreFormCycle::CurrentFormName()
{
    return m_io.currentForm;
}

void StoreFormCycle::LoadForm(bool withMain)
{
    vrl::LoadForm(m_surface, m_io, QStringLiteral("DEF"), true, false, withMain);
}

void StoreFormCycle::SaveObjects()
{
    SaveINI(m_surface, m_io, QStringLiteral("DEF"), false, false, true, QStringLiteral("null"));
}

void StoreFormCycle::WriteFormFiles()
{
    // Writes the selected form's files into the folder the adapter reports as the project
    // directory.
    SaveFormFiles(m_io.currentForm, m_io.ProjectDir());
}

} // namespace vrl

#pragma once
// Quick replace: a text replaced by another in the captions and texts of the objects of the
// form on the design surface, or of every form of the project, one form at a time on the
// surface. A memo is changed inside its document, so its formatting stays.
#include <QList>
#include <QString>

namespace vrl {

class RecordFormIoAdapter;
class TForm2;

// With matchCase every occurrence of findText, compared exactly; without it only the first,
// compared by the Windows-1251 case rules. An empty findText changes nothing.
QString ReplaceInText(const QString &text, const QString &findText, const QString &newText, bool matchCase);

// One object whose text a replace changed.
struct ReplacedObject {
    QString form;
    QString object;
    QString text;   // its caption or text afterwards (a memo's lines, each ended by CR LF)
};

// Every component of the surface whose Tag is not 13, in component order: its Caption, else
// its rich-text document (the memo), else its Text; empty texts and components with none of
// these are passed over. Returns the objects whose text changed (form left empty).
QList<ReplacedObject> ReplaceInObjects(const QString &findText, const QString &newText, TForm2 &form,
                                       bool matchCase);

// What the all-forms replace does with the project's forms.
class FormCycle {
public:
    virtual ~FormCycle() = default;
    // The forms (the pages of the form tabs) and the form list's selection.
    virtual int FormCount() = 0;
    virtual int SelectedForm() = 0;
    // Selects an entry of the form list without loading it.
    virtual void SelectForm(int index) = 0;
    virtual QString CurrentFormName() = 0;
    virtual TForm2 &Surface() = 0;
    // TForm2.LoadForm("DEF"): the selected form's objects, and its main section when asked.
    virtual void LoadForm(bool withMain) = 0;
    // TForm6.SaveINI("DEF", filter "null"): the objects, not the main section, into both stores.
    virtual void SaveObjects() = 0;
    // Both stores of the selected form written as its .vnf and .vnb files.
    virtual void WriteFormFiles() = 0;
    // The progress bar at the form about to be replaced in, repainted.
    virtual void Progress(int position, int maximum) { (void)position; (void)maximum; }
};

// Each form loaded (objects only), replaced in, saved into the stores and written to its files;
// then the form selected before is selected and loaded whole again, also when a form fails
// (the failure then reaches the caller).
QList<ReplacedObject> ReplaceInAllForms(const QString &findText, const QString &newText, FormCycle &forms,
                                        bool matchCase);

// The forms of a project folder on a surface of their own, with the form list and the
// settings kept in a record adapter (vrltool, benchmarks).
class StoreFormCycle : public FormCycle {
public:
    StoreFormCycle(TForm2 &surface, RecordFormIoAdapter &io) : m_surface(surface), m_io(io) {}
    int FormCount() override;
    int SelectedForm() override;
    void SelectForm(int index) override;
    QString CurrentFormName() override;
    TForm2 &Surface() override { return m_surface; }
    void LoadForm(bool withMain) override;
    void SaveObjects() override;
    void WriteFormFiles() override;

private:
    TForm2 &m_surface;
    RecordFormIoAdapter &m_io;
};

} // namespace vrl

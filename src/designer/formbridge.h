#pragma once
// Moving a form between the design surface and the two form-file stores. The form-file writer
// and reader take this over; until they exist a save writes only the form's section main
// (size and the settings already in the store) and no object sections, and the objects of a
// form that is not on the surface are kept alive in memory, so switching forms keeps them for
// the rest of the run. Saved files therefore hold no objects yet.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace vrl {

class TForm2;

class FormBridge {
public:
    // `parking` is a hidden widget that holds the objects of the forms not shown.
    explicit FormBridge(QWidget *parking) : m_parking(parking) {}

    // TForm6.SaveINI: the surface into both stores as the form `formName`; `filter` names the
    // objects to write, separated by "," ("null" = all).
    void SaveINI(TForm2 *surface, const QString &formName, bool writeMain, bool writeObjects, const QString &filter);
    // TForm2.LoadForm: frees the user objects on the surface and puts the form's objects there.
    void LoadForm(TForm2 *surface, const QString &formName);
    // Writes the form's two stores as ProjectDir + name + ".vnf" / ".vnb". Names that are not
    // plain file names are refused (EFCreateError).
    static void WriteFormFiles(const QString &formName);
    // Drops every kept form (a project is opened or closed).
    void Clear();

private:
    QPointer<QWidget> m_parking;
    // The objects that belong to each form (folded name), in component order.
    QHash<QString, QList<QPointer<QWidget>>> m_objects;
};

} // namespace vrl

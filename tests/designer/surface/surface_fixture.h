/*
 * Declares two widget types whose Q_PROPERTY lists are the published properties the surface edits,
 * and a SurfaceServices implementation whose public fields are both its canned answers and its
 * record of calls. A test points surface at the TForm2 under test, fills the answer fields, acts
 * on the surface, then checks calls, log, status0, status1, created and the other records.
 * FakeLabel and FakeEdit publish different property sets, so a selection mixing both has
 * properties that only some of its members carry.
 */
#pragma once
// Stand-ins for design objects and for the main window's services, for the surface tests.
#include "designer/surface/designsurface.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace vrl::test {

// A label-like design object: caption, sound files, visibility and lock flags, font.
class FakeLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int Tag MEMBER m_tag)
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(bool AVisible MEMBER m_aVisible)
    Q_PROPERTY(bool FixMove MEMBER m_fixMove)
    Q_PROPERTY(QString MusicMove MEMBER m_musicMove)
    Q_PROPERTY(QString MusicDown MEMBER m_musicDown)
    Q_PROPERTY(QString Anchors MEMBER m_anchors)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
public:
    FakeLabel(const QString &name, QRect bounds, QWidget *parent);
    // MEMBER properties read and write these fields directly, so setting "Tag" through the
    // property system changes m_tag with no setter.
    int m_tag = 0;
    bool m_aVisible = true;
    bool m_fixMove = false;
    QString m_musicMove, m_musicDown, m_anchors;
};

// An edit-like design object: Text, no FixMove, no Caption.
class FakeEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int Tag MEMBER m_tag)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(bool AVisible MEMBER m_aVisible)
    Q_PROPERTY(QString MusicDown MEMBER m_musicDown)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
public:
    FakeEdit(const QString &name, QRect bounds, QWidget *parent);
    int m_tag = 0;
    bool m_aVisible = true;
    QString m_musicDown;
};

// Answers the surface's requests to the main window. Methods that only report something append
// their name, sometimes with an argument, to calls, so a test can check both which requests were
// made and in what order.
class FakeServices : public SurfaceServices {
public:
    // Must point at the surface under test before SetProperty or DeleteObjects runs;
    // ResourcePlaces also works while it is null.
    TForm2 *surface = nullptr;
    QStringList log;
    QStringList calls;
    QStringList objectList;
    // ShowStatus writes panel 0 to status0 and any other panel number to status1.
    QString status0, status1;
    QStringList savedFilters;
    // Returned by PointerButtonDown; true unless a test clears it.
    bool pointerDown = true;
    QList<QPoint> created;
    QString projectDir;
    QStringList namedElsewhere;
    QString textResult;
    bool textAccepted = false;
    QString anchorsResult;
    QList<ObjectShortcut> shortcuts;
    // Stays -1 until ClipboardPaste runs, so a test can tell whether a paste happened and with
    // which offset.
    int pasteOffset = -1;
    // Holds the last value passed to ClipboardSetPasteCounter.
    int pasteCounter = 0;

    void LogLine(const QString &message) override { log << message; }
    void SetProp() override { calls << QStringLiteral("SetProp"); }
    void SetProperty(const QString &name, const QVariant &value) override;
    void Frm_Panel_Show() override { calls << QStringLiteral("Frm_Panel_Show"); }
    bool PointerButtonDown() override { return pointerDown; }
    void CreateAsObject(int x, int y) override { created << QPoint(x, y); }
    void ShowStatus(int panel, const QString &text) override { (panel == 0 ? status0 : status1) = text; }
    void FillObjectList(const QStringList &names) override { objectList = names; }
    void FocusInspector() override { calls << QStringLiteral("FocusInspector"); }
    void SaveObjectsToStores(const QString &filter) override { savedFilters << filter; }
    void DeleteObjects() override;
    void CopyObjects() override { calls << QStringLiteral("CopyObjects"); }
    void FontDialog() override { calls << QStringLiteral("FontDialog"); }
    void SoundDialog() override { calls << QStringLiteral("SoundDialog"); }
    bool EditText(QString &text) override;
    bool EditAnchors(QWidget *object, QString &anchorsText) override;
    QList<ObjectShortcut> ObjectShortcuts() override { return shortcuts; }
    QString ProjectDir() override { return projectDir; }
    // The one rule over the project folder, the surface standing for its only form; the values
    // of `namedElsewhere` stand for what the other forms and the clipboard hold.
    std::vector<QList<ResourcePlace>> ResourcePlaces(const QStringList &relativePaths) override;
    void ClipboardCopy(const QStringList &names) override { calls << QStringLiteral("ClipboardCopy:") + names.join(u','); }
    void ClipboardPaste(TForm2 *surface, int offset, QList<QPointer<QWidget>> &pasted) override;
    void ClipboardSetPasteCounter(int value) override { pasteCounter = value; }
    // The text EditText was last called with, kept whether or not the edit was accepted.
    QString lastEditedText;
};

} // namespace vrl::test

#pragma once
// The design surface: the window on which the user lays out one form of the project. It keeps
// its components in the order they were made (the form file's section numbers depend on it;
// raising and lowering objects does not change it), runs the grips, the rubber band and the
// context menu, and draws the grid.
#include "designer/surface/deletedobjects.h"
#include "designer/surface/placeindex.h"
#include "designer/surface/sizecontrol.h"
#include "designer/surface/surfaceservices.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace vrl {

// The rubber band as the user drags it: width and height may be negative.
struct BandRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const BandRect &) const = default;
};

// Whether a band picks an object with the given bounds (strict comparisons).
bool bandPicks(const QRect &object, BandRect band);

// The dotted rubber-band rectangle `___Sel`.
class TSelShape : public QWidget {
    Q_OBJECT
public:
    explicit TSelShape(QWidget *parent);
    BandRect band() const { return m_band; }
    void setBand(BandRect band);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    BandRect m_band;
};

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(SurfaceServices *services, QWidget *parent = nullptr);
    ~TForm2() override;

    // Components in the class library's order: the own ones first, then the user objects.
    int ComponentCount() const { return int(m_components.size()); }
    QObject *Components(int index) const;
    int ComponentIndex(const QObject *component) const;
    QObject *FindComponent(const QString &name) const;
    // The number of the object's sections in the form stores ("obj_1" for the first user
    // object in component order); 0 for anything else.
    int ObjectNumber(const QObject *object) const;
    // The current object (`SelectedObjectIndex`), nullptr when none.
    QWidget *CurrentObject() const;
    // TForm1.SelectedObjectNames: the names of the grips' targets in target order.
    QStringList SelectedObjectNames() const;

    void ClearCTRL();
    void AddControl(QWidget *component);
    // Adds each to the selection, in order (Select All, a band).
    void AddControls(const QList<QWidget *> &components);
    void DelControl(QWidget *component);
    void ObjectList();
    void SetAction();
    void SetActionNull();
    void SetEditTXT();
    void RegisterDesignObjects(QWidget *parent, TSizeCtrl *grips);
    // Panel 0 of the status bar: the current object's name, place and size as they are now.
    void ShowObjectStatus();

    // What the objects of the surface hold that may name files of Res (their published texts)
    // and the form's caption: the form's values as the surface shows it, unsaved.
    QStringList ObjectValues() const;
    // The form was written without its deleted objects: their files go unless the project
    // still uses them.
    void CommitDeleted();

    // The band as last shown (zero when none is being dragged).
    BandRect SelBand() const { return Sel->band(); }
    bool BandActive() const { return m_bandActive; }

    // Handlers (public so that the main window can run the same commands).
    void FormClick();
    void PopPopup();
    void MenuItem3Click();
    void MenuItem2Click();
    void N7Click();
    void N6Click();
    void MenuItem1Click();
    void MenuItem4Click();
    void MenuItem6Click();
    void N1Click();
    void N4Click();
    void N2Click();
    void MenuItem8Click();
    void MenuItem9Click();
    void Timer1Timer();

    // Own components (Tag 13), in creation order.
    QLabel *LAB;
    TSelShape *Sel;  // "___Sel"
    QLineEdit *Txt;  // "___txt"
    QTimer *Timer1;
    QMenu *Pop;
    TSizeCtrl *SizeCtrl1;
    // Context menu items.
    QAction *MenuItem3, *MenuItem2, *N7, *N6, *N8, *MenuItem1, *MenuItem4, *MenuItem6, *N1, *MenuItem7,
        *MenuItem8, *MenuItem9, *N9, *N4, *N2, *runn, *CTRLZ1, *SelectAll1;

    // One entry per z-order command: the name (to the front) or "@" and the name (to the back).
    QStringList ZOrderList;
    // The objects deleted from the form shown since it was last saved, with their files.
    DeletedObjects Deleted;
    bool MenuStyle = false;
    // The Windows character set of the form's font (the project's choice); Qt fonts carry
    // none, so it is kept as a number.
    int FontCharset = 1;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(int x, int y);
    void SizeCtrl1MouseDown(QWidget *target, QPoint targetPt, bool &handled);
    void SizeCtrl1ContextPopup();
    void SizeCtrl1DuringSizeMove(int dx, int dy, TSCState state);
    void showObjectStatus(QWidget *object, const QRect &bounds);
    void zOrder(bool toFront);
    void deleteSoundCopy(QWidget *component, const char *property);
    QString soundRelativePath(const QString &value) const;
    void showBand(int x, int y);

    SurfaceServices *m_services;
    void appendComponent(QObject *component);
    // Where a component stands in the list (-1: not listed), also while it is being destroyed.
    qsizetype componentPlace(const QObject *component) const;

    QList<QPointer<QObject>> m_components;
    // The same objects by address, and each address to its place.
    QList<const QObject *> m_componentKeys;
    PlaceIndex m_componentPlaces;
    bool m_collecting = false;
    bool m_bandActive = false;
    QPoint m_bandStart;
    bool m_clickArmed = false;
    bool m_cutting = false;
    QString m_folderStatus;
};

// The font tool bar's commands on the named objects of the surface.
void FontSizeUp(const QStringList &names, TForm2 *surface);
void FontSizeDown(const QStringList &names, TForm2 *surface);
void FontToggleItalic(const QStringList &names, TForm2 *surface);
void FontToggleBold(const QStringList &names, TForm2 *surface);
void FontToggleUnderline(const QStringList &names, TForm2 *surface);
void FontToggleStrikeOut(const QStringList &names, TForm2 *surface);
void FontSetColor(const QStringList &names, TForm2 *surface, TColor color);

} // namespace vrl

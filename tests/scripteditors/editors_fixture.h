#pragma once
// Shared by the script-editor tests: the application on the offscreen platform, a fake of the
// main window's services, files written in Windows-1251 and screenshots.
#include "common/editorservices.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vrl::test {

// Writes the text as Windows-1251 (folders made as needed).
void writeCp1251(const QString &path, const QString &text);
// A 24-bit BMP of one colour with the bottom-left pixel in `corner`.
void writeBmp(const QString &path, int size, QRgb fill, QRgb corner);

void showWindow(QWidget *window);
// Writes a picture of a widget under build/screenshots/<area>; returns the file's path.
QString saveScreenshot(QWidget *widget, const QString &fileName, const QString &area = QStringLiteral("editors"));

// The main window as the editors see it: objects on a stand-in surface and a record of calls.
class FakeEditorServices : public EditorServices {
public:
    QWidget surface;
    QStringList calls;            // "SetActionNull", "SetAction", "BringSurfaceToFront", "SetProp", ...
    QString pickedObject;         // what the object picker answers
    QStringList formNames;        // the main window's form list
    int selectedForm = -1;        // its selected row

    void SetActionNull() override { calls << QStringLiteral("SetActionNull"); }
    void SetAction() override { calls << QStringLiteral("SetAction"); }
    void BringSurfaceToFront() override { calls << QStringLiteral("BringSurfaceToFront"); }
    QList<QObject *> SurfaceUserObjects() override;
    QObject *FindSurfaceComponent(const QString &name) override;
    void SetProp() override { calls << QStringLiteral("SetProp"); }
    QString PickObject() override { return pickedObject; }
    void ShowUserActions() override { calls << QStringLiteral("ShowUserActions"); }
    void SaveSurfaceObjects() override { calls << QStringLiteral("SaveSurfaceObjects"); }
    QStringList ProjectFormNames() override { return formNames; }
    int SelectedFormIndex() override { return selectedForm; }
};

} // namespace vrl::test

#pragma once
// Shared by the script-editor tests: the application on the offscreen platform (catching the
// exceptions of event handlers as the designer's does), a fake of the main window's services,
// files written in Windows-1251 and screenshots.
#include "editorservices_fixture.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vrl::test {

// The messages of exceptions that reached the application object (EAbort not counted).
QStringList &caughtErrors();

// Writes the text as Windows-1251 (folders made as needed).
void writeCp1251(const QString &path, const QString &text);
// A 24-bit BMP of one colour with the bottom-left pixel in `corner`.
void writeBmp(const QString &path, int size, QRgb fill, QRgb corner);

void showWindow(QWidget *window);
// Writes a picture of a widget under build/screenshots/<area>; returns the file's path.
QString saveScreenshot(QWidget *widget, const QString &fileName, const QString &area = QStringLiteral("editors"));

} // namespace vrl::test

#include "designer/projectcommands.h"

#include "designer/designsurface.h"
#include "designer/mainwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>

namespace vrl {

void SaveProject()
{
    TForm1 *main = Form1;
    if (!main)
        return;
    main->forms().SaveCurrentForm(main->surface());
    main->ShowStatus(0, QStringLiteral("Проект успешно сохранен..."));
    QApplication::beep();
}

QImage CaptureWindowToJpeg(QWidget *window, int quality, QByteArray *jpeg)
{
    if (!window)
        return {};
    QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (jpeg) {
        QBuffer buffer(jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setQuality(quality);
        writer.write(picture);
    }
    return picture;
}

} // namespace vrl

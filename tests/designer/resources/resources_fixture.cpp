/*
 * Sets up a temporary project with an empty Res folder and makes it the run's ProjectDir. It hooks
 * modal windows, message boxes and the application's error handler so that each one is recorded in
 * the fixture's lists and answered from its fields. TearDown removes the hooks again. The helpers
 * build paths, write and read files, answer file and input dialogs, and make screenshots and
 * picture bytes.
 */
#include "resources_fixture.h"

#include "common/modalhook.h"
#include "common/runstate.h"
#include "designer/messages.h"
#include "designer/shell/application.h"
#include "designer_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>

namespace vrl::test {

void ResourceProjectTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(project(QStringLiteral("Res")));
    // The trailing slash is kept here; paths from project() have none.
    ProjectDir = project() + u'/';
    // The name is recorded before `answer` runs, so `modals` lists every window even when no
    // answer is set.
    modalHook = [this](QDialog &dialog) {
        modals << dialog.objectName();
        if (answer)
            answer(dialog);
    };
    messageBoxHook = [this](const QString &, const QString &text, QMessageBox::StandardButtons) {
        messages << text;
        return messageAnswer;
    };
    ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
}

void ResourceProjectTest::TearDown()
{
    // The hooks capture `this`, so they are cleared before the fixture is destroyed.
    modalHook = nullptr;
    messageBoxHook = nullptr;
    ApplicationExceptionHandler = nullptr;
}

QString ResourceProjectTest::project(const QString &relative) const
{
    const QString root = dir.filePath(QStringLiteral("Project"));
    // An empty `relative` gives the root with no trailing slash, but res() with no argument passes
    // "Res/" and so ends in a slash.
    return relative.isEmpty() ? root : root + u'/' + relative;
}

QString ResourceProjectTest::outside(const QString &relative) const
{
    return dir.filePath(QStringLiteral("outside/") + relative);
}

void ResourceProjectTest::put(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first, so a nested path like "Sprites/z.png" can be written
    // directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray ResourceProjectTest::bytesOf(const QString &path) const
{
    QFile f(path);
    // A missing file reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void chooseFile(QDialog &dialog, const QString &path)
{
    // A dialog of another type is left untouched.
    if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
        files->selectFile(path);
        dialog.done(QDialog::Accepted);
    }
}

void typeAnswer(QDialog &dialog, const QString &text)
{
    if (auto *input = qobject_cast<QInputDialog *>(&dialog)) {
        input->setTextValue(text);
        input->accept();
    }
}

QString saveResourceShot(QWidget *widget, const QString &name)
{
    const QString path = QStringLiteral(VRL_BUILD_DIR "/screenshots/resources/") + name + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    widget->grab().save(path);
    return path;
}

QByteArray pictureBytes(int width, int height, unsigned rgb, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace vrl::test

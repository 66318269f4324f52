#pragma once
// Shared pieces of the resource tests: a temporary project folder that is the run's
// ProjectDir, files written into it, answers for the modal windows (file dialogs, input
// boxes, the dialogs themselves) and message boxes, and screenshots under
// build/screenshots/resources/.
#include <QByteArray>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

class QWidget;

namespace vrl::test {

class ResourceProjectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path below the project folder; `relative` may be empty.
    QString project(const QString &relative = {}) const;
    QString res(const QString &relative = {}) const { return project(QStringLiteral("Res/") + relative); }
    // A path outside the project (beside it in the temporary folder).
    QString outside(const QString &relative) const;
    void put(const QString &path, const QByteArray &bytes);
    QByteArray bytesOf(const QString &path) const;

    // Modal windows are answered by `answer` (given the window); unanswered ones are rejected.
    // Every window shown is named in `modals`.
    std::function<void(QDialog &)> answer;
    QStringList modals;
    // Message boxes: their texts, answered with `messageAnswer`.
    QStringList messages;
    QMessageBox::StandardButton messageAnswer = QMessageBox::Ok;
    // Errors the designer's error handling would show.
    QStringList errors;

    QTemporaryDir dir;
};

// The file or folder a QFileDialog answers with; an input box's answer.
void chooseFile(QDialog &dialog, const QString &path);
void typeAnswer(QDialog &dialog, const QString &text);

// Writes build/screenshots/resources/<name>.png; the file's path.
QString saveResourceShot(QWidget *widget, const QString &name);

// A picture file of the given size, colour and format ("PNG", "BMP", "JPG").
QByteArray pictureBytes(int width, int height, unsigned rgb, const char *format);

} // namespace vrl::test

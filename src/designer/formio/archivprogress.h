#pragma once
// The progress window shown while a packed project is written, and the writer that shows it.
#include "projectfiles/streamdirector.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>

#include <functional>

namespace vrl {

class TArchiv_Progress : public QDialog {
    Q_OBJECT
public:
    explicit TArchiv_Progress(QWidget *parent = nullptr);
    // The red line that the caller fills.
    QLabel *Label2;
    // Shows a text in Label2 at once.
    void showText(const QString &text);
};

// The progress window of this run (made at start-up).
inline QPointer<TArchiv_Progress> Archiv_Progress;

// TForm6.WriteVLNFile: the packed-project entries of the project folder, the progress window
// showing each entry's name while it is added and hidden again on every exit (also when an
// error reaches the caller). A project that cannot be packed whole raises EPackRefused
// (projectfiles/packedproject.h) before a file is read.
TStreamDirector WriteVLNFile(const QString &projectDir, TArchiv_Progress *progress,
                             const std::function<void(const QString &)> &logLine);

} // namespace vrl

#pragma once
// The splash window shown while the designer starts: status text, version, build date,
// script version and the progress bar.
#include "objects/qprogressbar.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

namespace vrl {

class TLogo : public QWidget {
    Q_OBJECT
public:
    TLogo();
    // Status text and progress; shown at once (no events run during start-up), at most once
    // a frame.
    void setStatus(const QString &text);
    void setProgress(int position);

    QLabel *Label1; // status, right-aligned
    QLabel *Label2; // "Version " + ProgramVersion
    QLabel *Label4; // "Build Date:"
    QLabel *Label5; // last-write date of the program file
    QLabel *Label6; // "Script version " + ScriptVersion
    TQProgressBar *prog;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintChanges();

    QElapsedTimer m_painted;   // since the last shown change
};

// The splash of this run (nullptr before it is made and after start-up).
inline TLogo *Logo = nullptr;

} // namespace vrl

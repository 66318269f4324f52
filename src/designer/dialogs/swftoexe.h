#pragma once
// Td_SwfToExe, the SWF-to-EXE joiner's dialog: an SWF movie, the output program and a Flash
// player program, joined by the build's joiner. Made anew each time its command is chosen.
#include "common/klveditbtn.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace vrl {

// The joiner (BuildSwfProjector of the build, which the designer's program installs here):
// empty on success. Unset, every conversion fails.
inline std::function<QString(const QString &swf, const QString &output, const QString &player)> SwfProjectorBuilder;

// The output name chosen in the save dialog: ".exe" appended unless the extension is exactly
// ".exe" ("movie" gives "movie.exe", "movie.EXE" gives "movie.EXE.exe").
QString SwfOutputFileName(const QString &chosen);

class Td_SwfToExe : public QDialog {
    Q_OBJECT
public:
    explicit Td_SwfToExe(QWidget *parent = nullptr);

    void BitBtn1Click();   // "Конвертировать"
    void BitBtn2Click();   // "Отмена"

    QLabel *Label1, *Label2, *Label3;
    TKLVEditBtn *KLVEditBtn1, *KLVEditBtn2, *KLVEditBtn3;   // SWF, output, player
    QFileDialog *OpenSwf, *SaveExe, *OpenPlayer;
    QPushButton *BitBtn1, *BitBtn2;

private:
    // The field's button: its file dialog, the chosen file into the field.
    void choose(TKLVEditBtn *field, QFileDialog *dialog);
};

// The menu command: a fresh dialog, shown modally and freed when closed.
void ShowSwfToExe(QWidget *parent);

} // namespace vrl

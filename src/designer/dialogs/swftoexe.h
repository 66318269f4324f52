#pragma once
// Td_SwfToExe, the SWF-to-EXE joiner's dialog: an SWF movie, the output program and a Flash
// player program, joined by the build's joiner. Made anew each time its command is chosen.
#include "designer/messages.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace vrl {

// The joiner (BuildSwfProjector of the build, which the designer's program installs here):
// empty on success. Unset, every conversion fails.
inline std::function<QString(const QString &swf, const QString &output, const QString &player)> SwfProjectorBuilder;

// The output name chosen in the save dialog: ".exe" appended unless the extension is exactly
// ".exe" ("movie" gives "movie.exe", "movie.EXE" gives "movie.EXE.exe").
QString SwfOutputFileName(const QString &chosen);

// An edit with a button that asks for a file.
class TSwfFileField : public QWidget {
public:
    TSwfFileField(const char *name, FileDialogKind kind, const QString &filter, QWidget *parent);
    QString text() const { return Edit->text(); }
    void setText(const QString &text) { Edit->setText(text); }
    // The button: the file dialog, its answer (adjusted) into the edit.
    void choose();
    // The save field's answer becomes its output name.
    std::function<QString(const QString &)> adjust;

    QLineEdit *Edit;
    QToolButton *Button;

private:
    FileDialogKind m_kind;
    QString m_filter;
};

class Td_SwfToExe : public QDialog {
    Q_OBJECT
public:
    explicit Td_SwfToExe(QWidget *parent = nullptr);

    void BitBtn1Click();   // "Конвертировать"
    void BitBtn2Click();   // "Отмена"

    QLabel *Label1, *Label2, *Label3;
    TSwfFileField *KLVEditBtn1, *KLVEditBtn2, *KLVEditBtn3;   // SWF, output, player
    QPushButton *BitBtn1, *BitBtn2;
};

// The menu command: a fresh dialog, shown modally and freed when closed.
void ShowSwfToExe(QWidget *parent);

} // namespace vrl

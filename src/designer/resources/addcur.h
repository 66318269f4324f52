#pragma once
// Td_AddCur ("Добавление курсора"): a cursor icon added to the project's Res/Cursor folder for
// the project settings. Only ".ico" files are taken (the extension compared exactly), and only
// when they read as icons; the file's bytes are copied, so every image size stays. A cursor
// already there is never replaced.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace vrl {

class Td_AddCur : public QDialog {
    Q_OBJECT
public:
    explicit Td_AddCur(QWidget *parent = nullptr);

    // The file "Загрузить" chose.
    QString ChosenFile;
    // The cursor in Res/Cursor that the last OK gave: the chosen file's name, or a free one
    // when another cursor has it.
    QString SavedFile;

    // Handlers.
    void LoadClick();
    // Keeps the dialog open and says why for a file that is no ".ico" icon.
    void OkClick();

    QLabel *Image1;
    QPushButton *b_Load, *b_Cancel, *b_Ok;
};

// The text of the refusal.
inline constexpr char kCursorExtensionMessage[] = "Для курсоров можно использовать только файлы формата .ico!";

inline QPointer<Td_AddCur> d_AddCur;

} // namespace vrl

#pragma once
// TItemsEditor ("Редактор списков"): the item list of a list or combo object as lines of a
// memo, loaded from and saved to text files (Windows-1251, CR LF after each line).
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

class QFileDialog;

namespace vrl {

class TItemsEditor : public QDialog {
    Q_OBJECT
public:
    explicit TItemsEditor(QWidget *parent = nullptr);

    // Shows the items modally; after OK `items` holds the memo's lines, after a cancel it is
    // unchanged. Returns the modal result.
    int ShowEdit(QStringList &items);

    // Handlers. A file that cannot be read or written raises the file error; the memo keeps
    // its lines.
    void Button1Click(); // "Загрузить"
    void Button2Click(); // "Сохранить"
    void LoadFromFile(const QString &path);
    void SaveToFile(const QString &path) const;
    QStringList MemoLines() const;

    QPlainTextEdit *Memo1;
    QPushButton *Button1, *Button2, *Button3, *Button4;
    // Made at their first use: a file dialog takes milliseconds to build, and start-up makes
    // this window.
    QFileDialog *OpenDialog1 = nullptr, *SaveDialog1 = nullptr;
};

inline QPointer<TItemsEditor> ItemsEditor;

} // namespace vrl

#pragma once
// TLng, the language dialog: the language folders under Language/ and the character set of
// the chosen one. The choice is stored for the next start; the windows keep their language.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace vrl {

// The Windows character-set number of an index of the dialog's character-set list.
int CharSetFromIndex(int index);

// The language folders: entries of Language/ that are folders with names of more than two
// characters, in listing order.
QStringList LanguageNames();
// Lng.cfg [MAIN] CharSet of a language folder; 4 when the file or the key is missing.
int LanguageCharSetIndex(const QString &languageName);

// config.ini [main] lng := the language; UICharSet := the index's character set (written to
// config.ini at the orderly exit).
void ApplyLanguageChoice(const QString &languageName, int charSetIndex);

class TLng : public QDialog {
    Q_OBJECT
public:
    explicit TLng(QWidget *parent = nullptr);

    // Handlers.
    void FormActivate();
    void ComboBox1Change();
    void Button1Click();   // OK
    void Button2Click();   // Cancel

    QLabel *Label1, *Label2;
    QComboBox *ComboBox1, *ComboBox2;   // languages, character sets (Tag 1989)
    QPushButton *Button1, *Button2;

protected:
    void showEvent(QShowEvent *event) override;
};

inline QPointer<TLng> Lng;

} // namespace vrl

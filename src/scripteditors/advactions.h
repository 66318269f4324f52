#pragma once
// Td_AdvActions (instance d_AdvActions, caption "..."): the installed user-defined actions.
// Its creation builds the dialogs of every definition (AdvActions and Actions of the language)
// and the category list; the window lists the installed definitions, filtered by category,
// with the event editor's icons, shows a definition's details, installs packages
// ("Добавить") and removes definitions ("Удалить"). OK (or a double click) runs the chosen
// action: its dialog when it has one, else its line as written, and hands the line on.
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace vrl {

class Td_AdvActions : public QDialog {
    Q_OBJECT
public:
    explicit Td_AdvActions(QWidget *parent = nullptr);

    // The categories found, one per definition in file order, after an empty first entry.
    QStringList Categories;
    // The definition file of each row of LW, relative to AdvActions ("\" between elements).
    QStringList RowFiles;
    // The line the last OK produced ("" when none).
    QString ActionLine;

    // Where a chosen action's line goes (the event editor appends it); nothing while empty.
    std::function<void(const QString &line)> appendLine;
    // The event editor's 32-pixel catalogue icons (PicList32), taken when the window shows and
    // after an installation; while empty the icons are loaded from the catalogue file.
    std::function<QList<QIcon>()> iconSource;

    // --- handlers ----------------------------------------------------------------------------
    // The category list and one dialog per definition (again after an installation).
    void FormCreate();
    // The list refilled for the chosen category.
    void RefreshActs();
    void AddAction(const QString &name, const QString &description, int icon);
    void LWClick();
    void OkClick();
    void BitBtn1Click();   // "Добавить"
    void BitBtn3Click();   // "Удалить"

    // --- components --------------------------------------------------------------------------
    QLabel *Label1;          // "Категория:"
    QComboBox *ComboBox1;
    QTreeWidget *LW;
    QLabel *Label3, *Label4;   // "Автор:", the author
    QLabel *Label6, *Label5;   // "Версия:", the version
    QLabel *Label8, *Label7;   // "Год:", the year
    QLabel *Label10, *Label9;  // "Описание:", the description
    QLabel *Label12;         // the removal question (not shown)
    QPushButton *BitBtn1;    // "Добавить"
    QPushButton *BitBtn2;    // "Загрузить из WEB", disabled
    QPushButton *BitBtn3;    // "Удалить"
    QPushButton *b_Ok;
    QPushButton *b_Cancel;

    // The icons the list shows (PicList32 of the last showing).
    const QList<QIcon> &PicList32() const { return m_icons; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString rowFile(int row) const;   // full path; "" when the row does not exist
    int selectedRow() const;
    void takeIcons();   // m_icons from iconSource, or from the catalogue file

    QList<QIcon> m_icons;
};

// The user-defined actions window of this run (made at start-up).
inline QPointer<Td_AdvActions> d_AdvActions;

} // namespace vrl

#pragma once
// Td_ActionBuilder (instance d_ActionBuilder, "Конструктор дополнительных действий v 0.1"):
// composes a user-defined action and saves it as a `.vrl4` definition, with the action's icon
// as <Form>32.bmp and its script template as <Form>.vlnsc beside it. The controls of the
// action's dialog are composed as real controls, kept off-screen in a list parallel to
// ListBox1. "Загрузить" fills the builder from a definition and writes nothing.
#include "scripteditors/useractions.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vrl {

class ScriptTextEdit;

class Td_ActionBuilder : public QDialog {
    Q_OBJECT
public:
    explicit Td_ActionBuilder(QWidget *parent = nullptr);

    // The composed controls, parallel to ListBox1.
    QList<QPointer<QWidget>> Composed;
    // The control the property fields edit: the one picked in ListBox1. A control just added
    // is selected and shown, but the fields then describe the next one to add.
    QWidget *EditedControl() const;
    // The action's icon (null when none).
    QImage Icon;

    // The definition the fields describe, and the fields set from one.
    ActionDefinition Definition() const;
    void SetDefinition(const ActionDefinition &definition);
    // Writes the definition to `file` (".vrl4" appended when it has another extension) and
    // the icon and script template beside it; the file written. EComponentError for a form
    // name that is no identifier (nothing written); file errors as the class library's.
    QString SaveTo(const QString &file);
    // Fills the builder from a definition and the icon and script template beside it.
    void LoadFrom(const QString &file);

    // --- handlers ----------------------------------------------------------------------------
    void FormActivate();
    void BitBtn1Click();   // "+ Добавить"
    void BitBtn2Click();   // "-"
    void ListBox1Click();
    void Edit10Change();
    void CheckBox1MouseUp();
    void BitBtn3Click();   // "Открыть .."
    void BitBtn4Click();   // "Очистить"
    void BitBtn5Click();   // "Сохранить"
    void BitBtn6Click();   // "Загрузить"

    // --- components --------------------------------------------------------------------------
    QTabWidget *PageControl1;
    // "Описание"
    QLineEdit *Edit7;        // "Имя действия"
    QComboBox *ComboBox1;    // "Категория"
    QLineEdit *Edit1, *Edit2, *Edit3;   // author, version, year
    QPlainTextEdit *Memo1;   // "Описание"
    QLineEdit *Edit11;       // "Подзаголовок"
    // "Функциональность"
    QLineEdit *Edit4;        // "Название формы"
    QLineEdit *Edit5;        // "Заголовок"
    QLineEdit *Edit6;        // "Подсказка"
    QLineEdit *Edit8;        // "Маска"
    QLineEdit *Edit9;        // "Строка скрипта для добавления"
    QLabel *Image1;
    QPushButton *BitBtn3;    // "Открыть .."
    // "Компоненты"
    QListWidget *ListBox1;
    QLineEdit *Edit10;       // name
    QComboBox *ComboBox2;    // type
    QCheckBox *CheckBox1;    // "Текстовый стиль"
    QCheckBox *CheckBox2;    // "Галочка"
    QPlainTextEdit *Memo2;   // text
    QPushButton *BitBtn1;    // "+ Добавить"
    QPushButton *BitBtn2;    // "-"
    // "Дополнительный скрипт"
    ScriptTextEdit *SynEdit1;
    QPushButton *BitBtn4, *BitBtn5, *BitBtn6;   // "Очистить", "Сохранить", "Загрузить"
    QPushButton *Button1, *Button2;             // "OK", "Отмена"

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeControl(const QString &type);
    // Name, text, items, style and state from the property fields; the name is checked first
    // (EComponentError, nothing changed).
    void applyFields(QWidget *control);
    void showControl(QWidget *control);
    void addComposed(QWidget *control, const QString &listName);
    void clearComposed();
    QWidget *selectedControl() const;
    void setIcon(const QImage &icon);

    // Keys the builder has no field for, kept from the loaded definition.
    std::optional<int> m_width;
    QString m_pic32;
    QPointer<QWidget> m_editing;
    // Fields filled from code push nothing into the controls.
    bool m_filling = false;
};

// The builder of this run (made at start-up).
inline QPointer<Td_ActionBuilder> d_ActionBuilder;

} // namespace vrl

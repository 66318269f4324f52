/*
 * Builds each fixed action dialog from one row of kDialogs. The constructor stacks a wrapped label
 * and an input control for each ControlRow inside a group box, makes each row as tall as the
 * taller of the two, and registers every widget under its table name so hooks and the base form
 * can look it up. When OK is pressed, the base handler runs first, and then either the row's build
 * hook or fillPattern writes CommandText from the Param slots and ObjectParam. On activation, an
 * optional hook sets controls from the current CommandText, and the two free functions expose the
 * table by form name.
 */
#include "scripteditors/fixedactions.h"

#include "scripteditors/actionform.h"
#include "text/casefold.h"
#include "text/exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

namespace vrl {

namespace {

// The kinds of input controls on the fixed dialogs.
enum class Kind {
    Field,     // TKLVEditBtn; its name decides its picker
    List,      // drop-down list
    EditList,  // combo box the user may type into
    ListBox,
    Memo,
    Check,     // its label is its caption
};

// The constructor stops at the first row whose name is null, so a row with a null name ends a
// dialog's control list.
struct ControlRow {
    const char *name = nullptr;
    Kind kind = Kind::Field;
    const char *label = "";
    const char *items = "";    // separated by "|"
    const char *initial = "";  // the text, item or "TRUE" it starts with
};

class FixedActionForm;
using Hook = void (*)(FixedActionForm &);

// Rows left out of controls get the default member values, so their name is null and the list ends
// there; a dialog holds at most six inputs.
struct DialogRow {
    const char *form;
    const char *caption;
    // The line OK builds: "#1" to "#9" stand for the slots, "#o" for ObjectParam; nullptr when
    // `build` makes it.
    const char *line;
    ControlRow controls[6];
    Hook build = nullptr;     // own line rule (run after the base part of OK)
    Hook activate = nullptr;  // own part of the first activation of a showing
};

// These are item lists shared by several rows; makeControl splits each of them on "|".
constexpr const char *kModes = "tcStream|tcShellApi";
constexpr const char *kShowModes = "SW_SHOW|SW_SHOWMODAL";
constexpr const char *kRoots = "HKEY_CLASSES_ROOT|HKEY_CURRENT_USER|HKEY_LOCAL_MACHINE|HKEY_USERS|"
                               "HKEY_CURRENT_CONFIG|HKEY_PERFORMANCE_DATA|HKEY_DYN_DATA";
constexpr const char *kRegTypes = "STRING|DATE_TIME|BOOL|DWORD";

void buildIfThen(FixedActionForm &d);
void buildSpeed(FixedActionForm &d);
void buildXYWH(FixedActionForm &d);
void buildSetVar(FixedActionForm &d);
void activateIfThen(FixedActionForm &d);
void activateLineCode(FixedActionForm &d);
void activateSpeed(FixedActionForm &d);
void activateXYWH(FixedActionForm &d);
void activateObjectFromSecond(FixedActionForm &d);

// Rows are looked up by form name, and FixedActionFormNames keeps this order. A row with a null
// line must supply a build hook, because b_OkClick passes line to fillPattern only when build is
// null.
const DialogRow kDialogs[] = {
    {"f_AnimateWindow", "Анимировать окно...", "AnimateWindow(#1,#2,#3)",
     {{"pr1_obj", Kind::Field, "Форма:"},
      {"pr2_list", Kind::List, "Эффект:",
       "awNone|awBlend|awSlide|awSlideHorPositive|awSlideHorNegative|awSlideVerPositive|awSlideVerNegative|"
       "awSlideVerHorPositive|awSlideVerHorNegative"},
      {"pr3_list", Kind::EditList, "Время (мс):", "100|300|500|600|700|800|900|1000|1250|1500|2000|3000|3500|4000|5000",
       "600"}}},
    {"f_Caption", "Изменение текста объекта", "#o.Text=#2",
     {{"obj1_obj", Kind::Field, "Объект:"}, {"pr2_dlg_cm", Kind::Field, "Новый текст:"}}},
    {"f_CopyFile", "Копирование файлов/папок...", "CopyFile(#1,#2,#3)",
     {{"pr1_dlg_cm", Kind::Field, "Что копировать:"},
      {"pr2_dlg_cm", Kind::Field, "Новое имя или путь:"},
      {"pr3_list", Kind::List, "Способ:", kModes}}},
    {"f_DeleteFile", "Удаление файлов/папок...", "DeleteFile(#1,#2)",
     {{"pr1_dlg_cm", Kind::Field, "Что удалить:"}, {"pr2_list", Kind::List, "Способ:", kModes}}},
    {"f_DelVar", "Удаление переменной", "UnsetVar(#1,#2)",
     {{"pr1_dlg_cm", Kind::Field, "Переменная:"},
      {"pr2_list", Kind::List, "Освобождение:", "fvFullFree|fvAliasFree", "fvAliasFree"}}},
    {"f_Dialog", "Диалоги", "Dialog(#1,#2,#3)",
     {{"pr1_list", Kind::List, "Диалог:", "dlgYesNo|dlgOpenFile|dlgSaveFile|dlgSelectColor|dlgCalendar|dlgCalculator"},
      {"pr2_obj", Kind::Field, "Результат в:"},
      {"pr3_dlg_cm", Kind::Field, "Параметры:"}}},
    {"f_EraseIni", "Удаление секции ини файла", "IniErase(#1,#2)",
     {{"pr1_dlg_cm", Kind::Field, "Ини файл:"}, {"pr2_dlg_cm", Kind::Field, "Секция:"}}},
    {"f_ExtractFile", "Извлечение прикрепленного файла", "ExtractFile(#1,#2)",
     {{"pr1_dlg_cm", Kind::Field, "Имя ресурса:"}, {"pr2_dlg_cm", Kind::Field, "Сохранить как:"}}},
    {"f_HideForm", "Закрытие формы", "HideForm(#1,#2)",
     {{"pr1_obj_cm", Kind::Field, "Форма:"}, {"pr2_list", Kind::List, "Режим:", kShowModes}}},
    {"f_IfThen", "Задать условие...", nullptr,
     {{"prms_dlg", Kind::Field, "Условие:"}, {"CheckBox1", Kind::Check, "Обратная логика", "", "FALSE"}},
     buildIfThen, activateIfThen},
    {"f_InstallFont", "Установка шрифта", "InstallFont(#1)", {{"pr1_dlg_cm", Kind::Field, "Файл шрифта:"}}},
    {"f_LineCode", "Строка кода", "#1", {{"pr1_dlg", Kind::Field, "Строка:"}}, nullptr, activateLineCode},
    {"f_LoadFile", "Загрузить текст из файла", "LoadFromFile(#1,#o)",
     {{"pr1_dlg_cm", Kind::Field, "Файл:"}, {"obj1_obj", Kind::Field, "Объект:"}},
     nullptr, activateObjectFromSecond},
    {"f_LoadForm", "Загрузить форму", "LoadForm(#1,#2)",
     {{"pr1_obj_cm", Kind::Field, "Форма:"}, {"pr2_list", Kind::List, "Размещение:", "LD_None|LD_XY|LD_XYWH", "LD_XY"}}},
    {"f_MciPlay", "Проигрывание звукового файла", "MciPlay(#1)", {{"pr1_dlg_cm", Kind::Field, "Звуковой файл:"}}},
    {"f_Message", "Показать сообщение...", "Message(#1,#2)",
     {{"pr1_memo_cm", Kind::Memo, "Текст:"},
      {"pr2_list", Kind::ListBox, "Вид:", "mtEmpty|mtInfo|mtWarning|mtConfir|mtError"}}},
    {"f_MoveFile", "Перемещение файлов/папок...", "MoveFile(#1,#2,#3)",
     {{"pr1_dlg_cm", Kind::Field, "Что перемещать:"},
      {"pr2_dlg_cm", Kind::Field, "Куда:"},
      {"pr3_list", Kind::List, "Способ:", kModes}}},
    {"f_NewFile", "Создание файла", "NewFile(#1)", {{"pr1_dlg_cm", Kind::Field, "Имя файла:"}}},
    {"f_NewFolder", "Создание папки...", "NewFolder(#1)", {{"pr1_dlg_cm", Kind::Field, "Имя папки:"}}},
    {"f_NewLink", "Создание ярлыка", "NewLink(#1,#2)",
     {{"pr1_dlg_cm", Kind::Field, "Файл:"}, {"pr2_dlg_cm", Kind::Field, "Ярлык (.lnk):"}}},
    {"f_PicPath", "Назначение папки для альбома", "#o.ImageDir=#2",
     {{"obj1_obj", Kind::Field, "Картинка:"}, {"pr2_dlg_cm", Kind::Field, "Папка:"}}},
    {"f_ReadIni", "Чтение из ини файла", "IniRead(#1,#2,#3,#4)",
     {{"pr1_dlg_cm", Kind::Field, "Ини файл:"},
      {"pr2_dlg_cm", Kind::Field, "Секция:"},
      {"pr3_dlg_cm", Kind::Field, "Ключ:"},
      {"pr4_", Kind::Field, "В переменную:"}}},
    {"f_ReadReg", "Чтение из системного реестра", "ReadRegKey(#1,#2,#3,#4)",
     {{"pr1_list", Kind::List, "Раздел:", kRoots},
      {"pr2_dlg_cm", Kind::Field, "Ключ:"},
      {"pr3_prop", Kind::Field, "В переменную:"},
      {"pr4_list", Kind::List, "Тип:", kRegTypes}}},
    {"f_Run", "Открыть / запустить / выполнить", "Run(#1)",
     {{"pr1_dlg_cm", Kind::Field, "Файл, папка или команда:"}}},
    {"f_RunWith", "Открыть с помощью...", "RunWith(#1,#2)",
     {{"pr1_dlg_cm", Kind::Field, "Программа:"}, {"pr2_dlg_cm", Kind::Field, "Файл:"}}},
    {"f_SaveFile", "Сохранить текст объекта", "SaveToFile(#1,#o)",
     {{"pr1_dlg_cm", Kind::Field, "Файл:"}, {"obj1_obj", Kind::Field, "Объект:"}},
     nullptr, activateObjectFromSecond},
    {"f_Script", "Выполнить чужой скрипт", "Script(#1,#2)",
     {{"pr1_obj", Kind::Field, "Объект:"},
      {"pr2_list", Kind::List, "Событие:",
       "evClick|evCreate|evStay|evDestroy|evDbClick|evChange|evMouseEnter|evMouseLeave|evMouseDown|evMouseMove|"
       "evMouseUp|evKeyboard"}}},
    {"f_SetProp", "Изменение значения свойства объекта", "#1=#2",
     {{"pr1_prop", Kind::Field, "Свойство:"}, {"pr2_dlg", Kind::Field, "Значение:"}}},
    {"f_SetupINF", "Установка INF-пакетов:", "SetupInf(#1)", {{"pr1_dlg_cm", Kind::Field, "INF файл:"}}},
    {"f_SetVar", "Задание значения переменной", nullptr,
     {{"pr1_null", Kind::Field, "Имя переменной:", "", "$"}, {"pr2_dlg", Kind::Field, "Значение:"}},
     buildSetVar},
    {"f_ShowForm", "Открытие формы...", "ShowForm(#1,#2)",
     {{"pr1_obj_cm", Kind::Field, "Форма:"}, {"pr2_list", Kind::List, "Режим:", kShowModes}}},
    {"f_Speed", "Задание скорости для объекта", nullptr,
     {{"pr1_obj", Kind::Field, "Объект:"},
      {"pr2_dlg", Kind::Field, "Скорость:"},
      {"p3_list", Kind::List, "Направление:", "Вертикальная|Горизонтальная"}},
     buildSpeed, activateSpeed},
    {"f_TaskMng", "Контроль над диспетчером задач:", "DisableTaskMng(#1)",
     {{"pr1_list", Kind::List, "Отключить:", "True|False"}}},
    {"f_UninstallFont", "Деинсталяция шрифта", "UninstallFont(#1)", {{"pr1_dlg_cm", Kind::Field, "Имя шрифта:"}}},
    {"f_WebUrl", "Переход на страницу", "#o.Url=#2",
     {{"obj1_obj", Kind::Field, "Браузер:"}, {"pr2_dlg_cm", Kind::Field, "Адрес:"}}},
    {"f_WriteIni", "Запись в ини файл", "IniWrite(#1,#2,#3,#4,#5,#6)",
     {{"pr1_dlg_cm", Kind::Field, "Ини файл:"},
      {"pr2_dlg_cm", Kind::Field, "Секция:"},
      {"pr3_dlg_cm", Kind::Field, "Ключ:"},
      {"pr4_dlg_cm", Kind::Field, "Значение:"},
      {"pr5_list", Kind::List, "Тип:", "STRING|BOOLEAN|INTEGER|FLOAT|DATE|TIME"},
      {"pr6_check", Kind::Check, "Обновить файл", "", "TRUE"}}},
    {"f_WriteReg", "Запись в системный реестр...", "WriteRegKey(#1,#2,#3,#4)",
     {{"pr1_list", Kind::List, "Раздел:", kRoots},
      {"pr2_dlg_cm", Kind::Field, "Ключ:"},
      {"pr3_dlg_cm", Kind::Field, "Значение:"},
      {"pr4_list", Kind::List, "Тип:", kRegTypes}}},
    {"f_XYWH", "Изменение параметров объекта", nullptr,
     {{"obj1_obj", Kind::Field, "Объект:"},
      {"ls", Kind::ListBox, "Параметр:", "Позиция по Х|Позиция по У|Ширина|Высота"},
      {"pr2_dlg", Kind::Field, "Значение:"}},
     buildXYWH, activateXYWH},
};

// Geometry of the group box and its rows.
constexpr int kGroupLeft = 8, kGroupTop = 8, kGroupWidth = 392;
constexpr int kLabelLeft = 12, kLabelWidth = 132, kControlLeft = 148, kControlWidth = 232;
constexpr int kFirstRow = 22, kRowGap = 7;
constexpr int kMemoHeight = 72, kListRowHeight = 17;
// kMinimumHeight is the smallest fixed height a form gets, and kBelowGroup is the space reserved
// under the group box when that height is computed.
constexpr int kMinimumHeight = 153, kBelowGroup = 8 + 26 + 9;

class FixedActionForm : public TTActionForm {
public:
    // m_row refers into kDialogs, which has static storage, so the reference stays valid for the
    // form's whole life.
    FixedActionForm(const DialogRow &row, QWidget *parent) : TTActionForm(QLatin1String(row.form), parent), m_row(row)
    {
        setWindowTitle(QString::fromUtf8(row.caption));
        auto *group = addComponent(new QGroupBox(QStringLiteral(" Параметры "), this), QStringLiteral("GroupBox1"));
        // top is the y position of the next row inside the group box and moves down by each row's
        // height plus kRowGap.
        int top = kFirstRow;
        int labels = 0;
        for (const ControlRow &c : row.controls) {
            if (!c.name)
                break;
            QWidget *control = makeControl(c, group);
            int height = controlHeight(c, control);
            // A check box shows its label as its own caption, so it gets no separate QLabel.
            if (c.kind != Kind::Check) {
                // A long label wraps; its row grows with it.
                auto *label = new QLabel(QString::fromUtf8(c.label), group);
                addComponent(label, QStringLiteral("Label%1").arg(++labels));
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                // The label's height is taken after word wrapping at kLabelWidth, so a long
                // caption can span several lines.
                const int labelHeight = label->heightForWidth(kLabelWidth);
                label->setGeometry(kLabelLeft, top + 3, kLabelWidth, labelHeight);
                label->setBuddy(control);
                // The +3 matches the 3-pixel drop of the label at its set position, so a tall
                // wrapped label still fits inside its row.
                height = qMax(height, labelHeight + 3);
            }
            // Hooks find controls through these table names, such as "CheckBox1" or "p3_list".
            addComponent(control, QLatin1String(c.name));
            // A check box spans both the label and control columns. Other controls keep their own
            // height rather than the row height, so a tall label does not stretch them.
            if (c.kind == Kind::Check)
                control->setGeometry(kLabelLeft, top, kLabelWidth + kControlWidth, height);
            else
                control->setGeometry(kControlLeft, top, kControlWidth, controlHeight(c, control));
            top += height + kRowGap;
        }
        // Example: one Field row of height 22 gives top = 22 + 22 + 7 = 51 and groupHeight = 55.
        // The form height is then max(153, 8 + 55 + 43) = 153.
        const int groupHeight = top + 4;
        group->setGeometry(kGroupLeft, kGroupTop, kGroupWidth, groupHeight);
        setFixedSize(width(), qMax(kMinimumHeight, kGroupTop + groupHeight + kBelowGroup));
    }

    // The result is null when the name is missing or the widget is of another type. The hooks
    // dereference it directly, so the names they use must match the table.
    template <typename T> T *find(const char *name) const
    {
        return qobject_cast<T *>(FindComponent(QLatin1String(name)));
    }

    // The base handler always runs before the row's line is built; a build hook may then throw, as
    // buildSetVar does.
    void b_OkClick() override
    {
        TTActionForm::b_OkClick();
        if (m_row.build)
            m_row.build(*this);
        else
            CommandText = fillPattern(m_row.line);
    }

protected:
    // Rows without an activate hook leave the controls exactly as the base form set them.
    void ActivateOnce() override
    {
        if (m_row.activate)
            m_row.activate(*this);
    }

private:
    static QWidget *makeControl(const ControlRow &c, QWidget *group)
    {
        // Empty parts are dropped, so an empty items string gives a list with no entries.
        const QStringList items = QString::fromUtf8(c.items).split(u'|', Qt::SkipEmptyParts);
        const QString initial = QString::fromUtf8(c.initial);
        switch (c.kind) {
        case Kind::Field: {
            auto *field = new TKLVEditBtn(group);
            field->putCaption(QStringLiteral("..."));
            field->putText(initial);
            return field;
        }
        case Kind::List:
        case Kind::EditList: {
            auto *combo = new QComboBox(group);
            combo->setEditable(c.kind == Kind::EditList);
            combo->addItems(items);
            // indexOf returns -1 when initial is empty or not among the items, and qMax then
            // selects the first item. For example, "600" selects index 3 of the time list, and
            // "fvAliasFree" selects index 1.
            combo->setCurrentIndex(qMax(0, int(items.indexOf(initial))));
            return combo;
        }
        case Kind::ListBox: {
            auto *list = new QListWidget(group);
            list->addItems(items);
            return list;
        }
        case Kind::Memo:
            return new QPlainTextEdit(group);
        case Kind::Check: {
            auto *check = new QCheckBox(QString::fromUtf8(c.label), group);
            // Only the exact text "TRUE" starts the box checked; any other initial text leaves it
            // unchecked.
            check->setChecked(initial == QLatin1String("TRUE"));
            return check;
        }
        }
        // Every Kind returns inside the switch, so this line is reached only for a value outside
        // the enum.
        return nullptr;
    }

    static int controlHeight(const ControlRow &c, QWidget *control)
    {
        switch (c.kind) {
        case Kind::Memo: return kMemoHeight;
        // The static_cast holds because makeControl creates a QListWidget for every ListBox row.
        // Five items, as in f_Message, give 5 × 17 + 6 = 91.
        case Kind::ListBox: return static_cast<QListWidget *>(control)->count() * kListRowHeight + 6;
        case Kind::Check: return 20;
        // Fields and combo boxes are at least 22 pixels high, or taller if their size hint asks
        // for more.
        default: return qMax(22, control->sizeHint().height());
        }
    }

    // The parameters exactly as gathered, no blanks added.
    QString fillPattern(const char *pattern) const
    {
        const QString p = QString::fromUtf8(pattern);
        QString line;
        for (qsizetype i = 0; i < p.size(); ++i) {
            // A "#" is replaced only when it is followed by "o" or by a digit from 1 to 9. Any
            // other "#", including a final one, is copied unchanged.
            if (p.at(i) == u'#' && i + 1 < p.size()) {
                const QChar next = p.at(i + 1);
                if (next == u'o') {
                    line += ObjectParam;
                    ++i;
                    continue;
                }
                if (next >= u'1' && next <= u'9') {
                    // The digit is used directly as the index, so "#1" reads Param[1] and Param[0]
                    // is never read here. For example, "#o.Text=#2" with ObjectParam "Label_1" and
                    // Param[2] "'hi'" gives "Label_1.Text='hi'".
                    line += Param[next.unicode() - u'0'];
                    ++i;
                    continue;
                }
            }
            line += p.at(i);
        }
        return line;
    }

    const DialogRow &m_row;
};

// Builds the condition from Param[1]. With Param[1] "a>1", the result is "If (a>1)", or "If
// (!(a>1))" when the check box is ticked.
void buildIfThen(FixedActionForm &d)
{
    const bool inverse = d.find<QCheckBox>("CheckBox1")->isChecked();
    d.CommandText = inverse ? QStringLiteral("If (!(") + d.Param[1] + QStringLiteral("))")
                            : QStringLiteral("If (") + d.Param[1] + u')';
}

void buildSpeed(FixedActionForm &d)
{
    // Index 1 ("Горизонтальная") chooses SetHSpeed and index 0 chooses SetVSpeed. With no
    // selection, CommandText is left unchanged.
    const int direction = d.find<QComboBox>("p3_list")->currentIndex();
    if (direction < 0)
        return;
    d.CommandText = (direction == 1 ? QStringLiteral("SetHSpeed(") : QStringLiteral("SetVSpeed(")) + d.Param[1] + u','
        + d.Param[2] + u')';
}

void buildXYWH(FixedActionForm &d)
{
    static const char *const properties[] = {".X=", ".Y=", ".W=", ".H="};
    // The list row chooses the property. For example, row 2 gives ObjectParam + ".W=" + Param[2].
    // With no selection, CommandText stays as it was.
    const int row = d.find<QListWidget>("ls")->currentRow();
    if (row < 0 || row > 3)
        return;
    d.CommandText = d.ObjectParam + QLatin1String(properties[row]) + d.Param[2];
}

void buildSetVar(FixedActionForm &d)
{
    // The name field starts as "$", so a lone "$" fails this check while "$a" passes. The result
    // is set to 0 before the exception is thrown so that OK does not complete.
    if (d.find<TKLVEditBtn>("pr1_null")->getText().size() < 2) {
        d.setResult(0);
        throw Exception(QStringLiteral("Please, enter the name of variable"));
    }
    d.CommandText = d.Param[1] + u'=' + d.Param[2];
}

void activateIfThen(FixedActionForm &d)
{
    auto *inverse = d.find<QCheckBox>("CheckBox1");
    // The check box is cleared on every activation and ticked again only when the line has the
    // inverse form.
    inverse->setChecked(false);
    const QString &line = d.CommandText;
    // The line is unwrapped only when it starts with "!(" and its first ")" is its last character.
    // For "!(a>1)", mid(2, 3) gives "a>1". For "!(f(x))", the first ")" is not the last character,
    // so the line is left as it is.
    if (line.startsWith(QLatin1String("!(")) && line.indexOf(u')') == line.size() - 1) {
        inverse->setChecked(true);
        d.CommandText = line.mid(2, line.size() - 3);
        d.find<TKLVEditBtn>("prms_dlg")->putText(d.CommandText);
    }
}

void activateLineCode(FixedActionForm &d)
{
    // The line field shows LineAsGiven, which is the line as supplied rather than CommandText.
    d.find<TKLVEditBtn>("pr1_dlg")->putText(d.LineAsGiven);
}

void activateSpeed(FixedActionForm &d)
{
    // upperCase makes the test ignore case; any line that is not SetHSpeed selects the vertical
    // entry.
    const bool horizontal = upperCase(d.CommandText).startsWith(QLatin1String("SETHSPEED("));
    d.find<QComboBox>("p3_list")->setCurrentIndex(horizontal ? 1 : 0);
}

void activateXYWH(FixedActionForm &d)
{
    // The tests look at the assignment's target only (Button_1.H=Button_2.X is "Высота").
    const ActionLineParts parts = ParseActionLine(d.CommandText);
    // A line that is not an assignment is searched whole.
    const QString target = parts.shape == ActionLineParts::Assignment ? parts.target : d.CommandText;
    static const char *const properties[] = {".X", ".Y", ".W", ".H"};
    // The first property found wins, so the target "Button_1.H" selects row 3 ("Высота"). If
    // nothing matches, the current selection is kept.
    for (int row = 0; row < 4; ++row) {
        if (target.contains(QLatin1String(properties[row]))) {
            d.find<QListWidget>("ls")->setCurrentRow(row);
            return;
        }
    }
}

// LoadFromFile(file,Memo_1) names its object as the second parameter, which the base parse
// keeps in a slot, not in ObjectParam.
void activateObjectFromSecond(FixedActionForm &d)
{
    const ActionLineParts parts = ParseActionLine(d.CommandText);
    // Only a call with at least two parameters sets the object field; params.at(1) is the second
    // parameter.
    if (parts.shape == ActionLineParts::Call && parts.params.size() >= 2)
        TTActionForm::SetControlValue(d.find<QWidget>("obj1_obj"), parts.params.at(1));
}

} // namespace

QStringList FixedActionFormNames()
{
    QStringList names;
    for (const DialogRow &row : kDialogs)
        names << QLatin1String(row.form);
    return names;
}

TTActionForm *CreateFixedActionForm(const QString &formName, QWidget *parent)
{
    // sameText compares the names, and the first matching row is used; an unmatched name returns
    // nullptr.
    for (const DialogRow &row : kDialogs)
        if (sameText(QLatin1String(row.form), formName))
            return new FixedActionForm(row, parent);
    return nullptr;
}

} // namespace vrl

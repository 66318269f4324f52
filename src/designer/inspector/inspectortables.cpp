/*
 * Describes the property inspector entirely as constexpr tables in static storage: fixed choice
 * lists, one Control array per object class, kPanels tying each class name to its controls,
 * kRefresh tying class names to the properties refilled when an object becomes current, and
 * kEvents for the event page. The free functions return spans or references into these arrays, so
 * callers never own or copy the data. Panels and refresh rows are matched only through identical
 * class-name strings. A control finds its property only through the text after the first "_" in
 * its name.
 */
#include "designer/inspector/inspectortables.h"


namespace vrl::inspector {

namespace {

using K = Kind;

// --- fixed choice lists (entries in order) ------------------------------------------------------

constexpr const char *kButtonLayouts[] = {"blGlyphBottom", "blGlyphLeft", "blGlyphRight", "blGlyphTop"};
// Shared by the skin button and label panels. A Choice control hands on the chosen entry's text,
// so each string here must be the enumeration value's name itself.
constexpr const char *kAlignments[] = {"taCenter", "taLeftJustify", "taRightJustify"};
constexpr const char *kTextLayouts[] = {"tlBottom", "tlCenter", "tlTop"};
constexpr const char *kCharCases[] = {"ecLowerCase", "ecNormal", "ecUpperCase"};
// Indices 0 to 12 of the edit object's Filter.
constexpr const char *kEditFilters[] = {
    "Без фильтра",      "Целые числа",       "Полож. целые",   "Отриц. целые",   "Вещественные числа",
    "Полож. веществ.",  "Отриц. веществ.",   "Только буквы",   "Только русский", "Только английский",
    "E-Mail фильтр",    "Пароль",            "Закрытый пароль",
};
constexpr const char *kScrollBars[] = {"ssBoth", "ssHorizontal", "ssNone", "ssVertical"};
constexpr const char *kOrientations[] = {"pbHorizontal", "pbVertical"};
constexpr const char *kVideoModes[] = {"vmNormal", "vmVMR"};
constexpr const char *kVmrModes[] = {"vmrRenderless", "vmrWindowed", "vmrWindowless"};

// Served through windowTypes() to the form settings panel rather than to any class panel, like the
// two lists after it.
constexpr const char *kWindowTypes[] = {"Без ободков", "Стандарт", "Размерный", "Диалоговый", "Мини-Окно"};
constexpr const char *kStartPositions[] = {
    "Центр",         "Начало",         "Верх-середина", "Низ-середина", "Лево-середина", "Право-середина",
    "Лево-низ",      "Лево-верх",      "Право-низ",     "Право-верх",   "Редакторская",
};
// Reached only through openingAnimations(), never through a Control entry, so no table below
// refers to it.
constexpr const char *kAnimations[] = {
    "Без анимации",     "Плавное появление",    "Развертывание",        "Появление слева",
    "Появление справа", "Появление сверху",     "Появление снизу",      "Появление верх-право",
    "Появление верх-лево", "Появление низ-право", "Пояление низ-лево",
};

// --- class panels --------------------------------------------------------------------------------

constexpr Control kButton[] = {
    {"btn_Caption", K::TextField, "Текст"},
    {"btn_Layout", K::Choice, "Картинка", kButtonLayouts},
    {"btn_ResFile", K::PictureField, "Файл картинки"},
};

// Same three properties as kButton under the knk_ prefix: since propertyOfControl keeps only what
// follows the first "_", knk_Caption and btn_Caption both serve Caption.
constexpr Control kSpeedButton[] = {
    {"knk_Caption", K::TextField, "Текст"},
    {"knk_Layout", K::Choice, "Картинка", kButtonLayouts},
    {"knk_ResFile", K::PictureField, "Файл картинки"},
};

// The prefixes sbtn_ and sknk_ are mixed here; the prefix only groups controls, so
// sknk_HotFontColor still serves HotFontColor and sbtn_Caption serves Caption.
constexpr Control kSkinButton[] = {
    {"sbtn_Caption", K::TextField, "Текст"},
    {"sbtn_Alignment", K::Choice, "Выравнивание", kAlignments},
    {"sbtn_ResFile", K::PictureField, "Скин"},
    {"sknk_HotFontColor", K::ColorField, "Цвет наведения"},
    {"sknk_DownFontColor", K::ColorField, "Цвет нажатия"},
    {"sknk_AutoSize", K::CheckBox, "Размер по картинке"},
    {"sknk_BoldStyle", K::CheckBox, "Жирный при наведении"},
    {"sknk_UrlStyle", K::CheckBox, "Подчеркнутый при наведении"},
};

// Two shadow pairs close the label panel: each NumberEdit is followed by an UpDown whose associate
// names that edit, and both carry shadow = true, which changes when each pushes its value. The
// up-downs step ShadowDistance over 0 to 100 and ShadowBlur over 0 to 32; txt_ShadowBlur and
// lab2_ShadowBlur differ in prefix yet both map to ShadowBlur.
constexpr Control kLabel[] = {
    {"lab_Caption", K::TextField, "Текст"},
    {"lab_Alignment", K::Choice, "Выравнивание", kAlignments},
    {"lab_Layout", K::Choice, "По вертикали", kTextLayouts},
    {"lab_Color", K::ColorField, "Цвет фона"},
    {"lab_HotColorValue", K::ColorField, "Цвет наведения"},
    {"lab_DownColorValue", K::ColorField, "Цвет нажатия"},
    {"lab_AutoSize", K::CheckBox, "Авто размер"},
    {"lab_Transparent", K::CheckBox, "Прозрачный фон"},
    {"lab_WordWrap", K::CheckBox, "Перенос слов"},
    {"lab_BoldStyle", K::CheckBox, "Жирный при наведении"},
    {"lab_UrlStyle", K::CheckBox, "Подчеркнутый при наведении"},
    {"lab_ShadowStyle", K::CheckBox, "Тень"},
    {"lab_ShadowColor", K::ColorSwatch, "Цвет тени"},
    {"lab_ShadowDistance", K::NumberEdit, "Смещение тени", {}, Entries::Fixed, nullptr, 0, 0, true},
    {"lab2_ShadowDistance", K::UpDown, "", {}, Entries::Fixed, "lab_ShadowDistance", 0, 100, true},
    {"txt_ShadowBlur", K::NumberEdit, "Размытие тени", {}, Entries::Fixed, nullptr, 0, 0, true},
    {"lab2_ShadowBlur", K::UpDown, "", {}, Entries::Fixed, "txt_ShadowBlur", 0, 32, true},
};

constexpr Control kImage[] = {
    {"img_ResFile", K::PictureField, "Картинка"},
    {"img_AutoSize", K::CheckBox, "Авто размер"},
    {"img_Center", K::CheckBox, "По центру"},
    {"img_Mosaic", K::CheckBox, "Мозаика"},
    {"img_Proportional", K::CheckBox, "Пропорционально"},
    {"img_Stretch", K::CheckBox, "Растянуть"},
    {"img_Transparent", K::CheckBox, "Прозрачный фон"},
};

// Shape and FillDirection are Choice controls with no entries of their own: their source tells the
// builder to take the entries from the shape painter at start. OutlineColor and OutlineWidth carry
// img prefixes but still serve the shape's properties, and the outline up-down runs 0 to 100
// without the shadow flag.
constexpr Control kShape[] = {
    {"shp_Shape", K::Choice, "Фигура", {}, Entries::ShapeKinds},
    {"shp_Color", K::ColorField, "Цвет заливки"},
    {"img_OutlineColor", K::ColorField, "Цвет контура"},
    {"shp_OutlineWidth", K::NumberEdit, "Толщина контура"},
    {"img2_OutlineWidth", K::UpDown, "", {}, Entries::Fixed, "shp_OutlineWidth", 0, 100},
    {"shp_Gradient", K::CheckBox, "Градиент"},
    {"shp_GradientColor", K::ColorField, "Цвет градиента"},
    {"shp_FillDirection", K::Choice, "Направление", {}, Entries::FillDirections},
};

// edt_Filter is an IndexChoice, so the stored value is the position in kEditFilters (0 to 12).
// Inserting or reordering entries there changes what existing filter values mean.
constexpr Control kEdit[] = {
    {"edt_Text", K::TextField, "Текст"},
    {"edt_CharCase", K::Choice, "Регистр", kCharCases},
    {"edt_Filter", K::IndexChoice, "Фильтр", kEditFilters},
    {"edt_Color", K::ColorField, "Цвет фона"},
    {"edt_AutoSize", K::CheckBox, "Авто размер"},
    {"edt_ReadOnly", K::CheckBox, "Только чтение"},
};

constexpr Control kMemo[] = {
    {"mem_ResFile", K::FileField, "Файл RTF"},
    {"mem_ScrollBars", K::Choice, "Прокрутка", kScrollBars},
    {"mem_Color", K::ColorField, "Цвет фона"},
    {"mem_ReadOnly", K::CheckBox, "Только чтение"},
    {"mem_WordWrap", K::CheckBox, "Перенос слов"},
};

// The ItemIndex up-down runs from -1 to 32767, one step below the first index; kCombo uses the
// same range for its ItemIndex.
constexpr Control kList[] = {
    {"lst_ItemsText", K::TextField, "Элементы"},
    {"lst_Color", K::ColorField, "Цвет фона"},
    {"lst_ItemIndex", K::NumberEdit, "Выбранный"},
    {"lst2_ItemIndex", K::UpDown, "", {}, Entries::Fixed, "lst_ItemIndex", -1, 32767},
    {"lst_MultiSelect", K::CheckBox, "Выбор нескольких"},
    {"lst_Sorted", K::CheckBox, "Сортировка"},
};

constexpr Control kCombo[] = {
    {"cmb_ItemsText", K::TextField, "Элементы"},
    {"cmb_Color", K::ColorField, "Цвет фона"},
    {"cmb_ItemIndex", K::NumberEdit, "Выбранный"},
    {"cmb2_ItemIndex", K::UpDown, "", {}, Entries::Fixed, "cmb_ItemIndex", -1, 32767},
    {"cmb_DropDownCount", K::NumberEdit, "Строк списка"},
    {"cmb2_DropDownCount", K::UpDown, "", {}, Entries::Fixed, "cmb_DropDownCount", 0, 100},
    {"cmb_ReadOnly", K::CheckBox, "Только чтение"},
    {"cmb_Sorted", K::CheckBox, "Сортировка"},
    {"cmb_TextStyle", K::CheckBox, "Ввод текста"},
};

// Min, Max, Position and Step each get an edit plus an up-down over -32768 to 32767, the signed
// 16-bit range. The table itself does not keep Min below Max.
constexpr Control kProgress[] = {
    {"prg_Orientation", K::Choice, "Ориентация", kOrientations},
    {"prg_Min", K::NumberEdit, "Минимум"},
    {"prg2_Min", K::UpDown, "", {}, Entries::Fixed, "prg_Min", -32768, 32767},
    {"prg_Max", K::NumberEdit, "Максимум"},
    {"prg2_Max", K::UpDown, "", {}, Entries::Fixed, "prg_Max", -32768, 32767},
    {"prg_Position", K::NumberEdit, "Позиция"},
    {"prg2_Position", K::UpDown, "", {}, Entries::Fixed, "prg_Position", -32768, 32767},
    {"prg_Step", K::NumberEdit, "Шаг"},
    {"prg2_Step", K::UpDown, "", {}, Entries::Fixed, "prg_Step", -32768, 32767},
    {"prg_Smooth", K::CheckBox, "Сплошная полоса"},
    {"prg_DragPosition", K::CheckBox, "Перетаскивание позиции"},
};

constexpr Control kBrowser[] = {
    {"web_Url", K::UrlField, "Адрес"},
    {"web_Silent", K::CheckBox, "Без диалогов"},
};

constexpr Control kVideo[] = {
    {"vd_ResFile", K::FileField, "Видео файл"},
    {"vd_Mode", K::Choice, "Режим", kVideoModes},
    {"vd_VMRMode", K::Choice, "Режим VMR", kVmrModes},
    {"vd_Color", K::ColorField, "Цвет фона"},
};

constexpr Control kTimer[] = {
    {"tim_Interval", K::NumberEdit, "Интервал, мс"},
    {"tim_TimerEnabled", K::CheckBox, "Включен"},
};

// Each panel name is "p_" plus the class name, and this order is exactly what panels() returns.
// TVLNButton and TVLNBtn are distinct classes with separate control tables.
constexpr Panel kPanels[] = {
    {"p_TVLNButton", "TVLNButton", kButton},       {"p_TVLNBtn", "TVLNBtn", kSpeedButton},
    {"p_TVLNSkinBtn", "TVLNSkinBtn", kSkinButton}, {"p_TVLNLabel", "TVLNLabel", kLabel},
    {"p_TVLNImage", "TVLNImage", kImage},          {"p_TVLNShape", "TVLNShape", kShape},
    {"p_TVLNEdit", "TVLNEdit", kEdit},             {"p_TVLNMemo", "TVLNMemo", kMemo},
    {"p_TVLNList", "TVLNList", kList},             {"p_TVLNCombo", "TVLNCombo", kCombo},
    {"p_TVLNProgress", "TVLNProgress", kProgress}, {"p_TVLNBrowser", "TVLNBrowser", kBrowser},
    {"p_TVLNVideo", "TVLNVideo", kVideo},          {"p_TVLNTimer", "TVLNTimer", kTimer},
};

// Kept outside every class panel so the events page can show it for any class. Its name maps to
// HandCursor, which most refresh lists include.
constexpr Control kHandCursor{"all_HandCursor", K::CheckBox, "Курсор-рука над объектом"};

// --- refresh -------------------------------------------------------------------------------------

constexpr const char *kRefreshButton[] = {"Caption", "Layout", "ResFile", "HandCursor"};
// Refresh lists set their own order, independent of the panel tables. They also name HandCursor,
// which is served by kHandCursor rather than by a class panel.
constexpr const char *kRefreshImage[] = {"AutoSize", "Stretch",      "Center",  "Transparent",
                                         "Proportional", "ResFile", "Mosaic", "HandCursor"};
constexpr const char *kRefreshSkinButton[] = {"Caption",       "Alignment",     "ResFile",    "AutoSize", "Proportional",
                                              "HotFontColor",  "DownFontColor", "HandCursor", "UrlStyle", "BoldStyle"};
constexpr const char *kRefreshLabel[] = {"Caption",     "Alignment",      "Layout",         "Transparent",
                                         "AutoSize",    "WordWrap",       "ShadowStyle",    "ShadowColor",
                                         "ShadowDistance", "ShadowBlur",  "Color",          "HandCursor",
                                         "HotColorValue",  "DownColorValue", "UrlStyle",    "BoldStyle"};
constexpr const char *kRefreshShape[] = {"Shape",        "OutlineColor", "GradientColor", "FillDirection",
                                         "OutlineWidth", "Gradient",     "Color",         "HandCursor"};
constexpr const char *kRefreshEdit[] = {"CharCase", "Text", "AutoSize", "Filter", "Color", "ReadOnly", "HandCursor"};
constexpr const char *kRefreshProgress[] = {"Smooth",      "Max",  "Min",        "Position",
                                            "Orientation", "Step", "HandCursor", "DragPosition"};
constexpr const char *kRefreshMemo[] = {"ReadOnly", "WordWrap", "ScrollBars", "ResFile", "Color", "HandCursor"};
constexpr const char *kRefreshCombo[] = {"ItemIndex", "DropDownCount", "Sorted", "AutoCloseUp", "TextStyle",
                                         "ItemsText", "Color",         "ReadOnly", "HandCursor"};
constexpr const char *kRefreshList[] = {"Sorted", "MultiSelect", "ItemIndex", "Color", "ItemsText", "HandCursor"};
// The browser and timer lists leave out HandCursor, so that box is not refilled for those two
// classes.
constexpr const char *kRefreshBrowser[] = {"Silent", "Url"};
constexpr const char *kRefreshTimer[] = {"TimerEnabled", "Interval"};
// The renderer modes are shown back too: the video keeps what was chosen.
constexpr const char *kRefreshVideo[] = {"Color", "ResFile", "Mode", "VMRMode"};

// One lookup row: a class name and the ordered properties to refill, viewing one of the const
// arrays above.
struct RefreshRow {
    const char *className;
    std::span<const char *const> properties;
};
// Rows are found by name, so their order matters only if a name appeared twice, in which case the
// first row would win. TVLNButton and TVLNBtn share kRefreshButton.
constexpr RefreshRow kRefresh[] = {
    {"TVLNButton", kRefreshButton},   {"TVLNBtn", kRefreshButton},       {"TVLNImage", kRefreshImage},
    {"TVLNSkinBtn", kRefreshSkinButton}, {"TVLNLabel", kRefreshLabel},   {"TVLNShape", kRefreshShape},
    {"TVLNEdit", kRefreshEdit},       {"TVLNProgress", kRefreshProgress}, {"TVLNMemo", kRefreshMemo},
    {"TVLNCombo", kRefreshCombo},     {"TVLNList", kRefreshList},        {"TVLNBrowser", kRefreshBrowser},
    {"TVLNTimer", kRefreshTimer},     {"TVLNVideo", kRefreshVideo},
};

// --- events --------------------------------------------------------------------------------------

constexpr EventPanel kEvents[] = {
    {"e_CodeMLeave", "edt_CodeMLeave", "btn_CodeMLeave", "CodeMLeave", "< Mouse Leave >"},
    {"e_CodeMEnter", "edt_CodeMEnter", "btn_CodeMEnter", "CodeMEnter", "< Mouse Enter >"},
    {"e_CodeKey", "edt_CodeKey", "btn_CodeKey", "CodeKey", "< Клавиатура >"},
    {"e_CodeDestroy", "edt_CodeDestroy", "btn_CodeDestroy", "CodeDestroy", "< Уничтожение >"},
    {"e_CodeDBClick", "edt_CodeDbClick", "btn_CodeDbClick", "CodeDbClick", "< 2-ое нажатие >"},
    {"e_CodeMUp", "edt_CodeMUp", "btn_CodeMUp", "CodeMUp", "< Mouse Up >"},
    {"e_CodeMMove", "edt_CodeMMove", "btn_CodeMMove", "CodeMMove", "< Mouse Move >"},
    {"e_CodeMDown", "edt_CodeMDown", "btn_CodeMDown", "CodeMDown", "< Mouse Down >"},
    {"e_CodeChange", "edt_CodeChange", "btn_CodeChange", "CodeChange", "< Изменение >"},
    {"e_CodeStay", "edt_CodeStay", "btn_CodeStay", "CodeStay", "< Существование >"},
    {"e_CodeCreate", "edt_CodeCreate", "btn_CodeCreate", "CodeCreate", "< Создание >"},
    {"e_CodeList", "edt_CodeList", "btn_CodeList", "CodeList", "< Нажатие >"},
};

} // namespace

// The array converts to a span over all fourteen panels. The storage is static, so the span stays
// valid for the whole run.
std::span<const Panel> panels()
{
    return kPanels;
}

// Returns a reference to this file's constexpr object, which lives for the whole program.
const Control &handCursorControl()
{
    return kHandCursor;
}

// Linear scan over kRefresh using an exact, case-sensitive QLatin1String comparison: "TVLNBtn"
// yields kRefreshButton, while "tvlnbtn" or an unknown class falls through.
std::span<const char *const> refreshedProperties(const QString &className)
{
    for (const RefreshRow &row : kRefresh)
        if (className == QLatin1String(row.className))
            return row.properties;
    // An empty span tells the caller to refill nothing for that class.
    return {};
}

std::span<const EventPanel> eventPanels()
{
    return kEvents;
}

std::span<const char *const> windowTypes()
{
    return kWindowTypes;
}

std::span<const char *const> startPositions()
{
    return kStartPositions;
}

std::span<const char *const> openingAnimations()
{
    return kAnimations;
}

QString propertyOfControl(const QString &controlName)
{
    // Only the first "_" splits the name: "lab2_ShadowDistance" gives cut 4 and mid(5)
    // "ShadowDistance", and "all_HandCursor" gives "HandCursor".
    const qsizetype cut = controlName.indexOf(u'_');
    // Without "_" the result is a null QString. A name ending in "_" gives an empty one, and any
    // later underscores stay in the property.
    return cut < 0 ? QString() : controlName.mid(cut + 1);
}

} // namespace vrl::inspector

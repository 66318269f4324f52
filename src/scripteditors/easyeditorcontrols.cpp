/*
 * Holds, in constant tables, every button and row-menu item of the event editor, the captions of
 * its six pages and the entries of its key menu, and gives read-only views and lookups over them.
 * Each control entry pairs an object name with an action, a page number and a text whose meaning
 * depends on the action. Dialog entries name no dialog; DialogOfButton derives it from the object
 * name at click time. That is why b1_Speed and b2_Speed share f_Speed and differ only in their
 * starting CommandText ("SETHSPEED()" against none). Entries of a page stay grouped and in page
 * order, and the editor lays them out in that order.
 */
#include "scripteditors/easyeditorcontrols.h"

#include <iterator>

namespace vrl {

namespace {

using A = EasyAction;
using C = EasyCommand;

// Pages: 0 general, 1 file system, 2 media, 3 script, 4 properties, 5 conditions.
constexpr EasyControl kControls[] = {
    // --- general ---------------------------------------------------------------------------
    {"b_Message", A::Dialog, 0, "", "Показать сообщение"},
    {"b_Run", A::Dialog, 0, "", "Открыть / запустить / выполнить"},
    {"b_RunWith", A::Dialog, 0, "", "Открыть с помощью..."},
    {"b_LoadForm", A::Dialog, 0, "", "Загрузить форму"},
    {"b_ShowForm", A::Dialog, 0, "", "Открытие формы"},
    {"b_HideForm", A::Dialog, 0, "", "Закрытие формы"},
    {"b_AnimateWindow", A::Dialog, 0, "", "Анимировать окно"},
    {"b_TaskMng", A::Dialog, 0, "", "Контроль над диспетчером задач"},
    {"b_FullScreen", A::FixedLine, 0, "FullScreen", "Во весь экран"},
    {"b_Refresh", A::FixedLine, 0, "RePaint", "Перерисовать"},
    {"SpeedButton16", A::FixedLine, 0, "Hide", "Скрыть программу"},
    {"SpeedButton15", A::FixedLine, 0, "Close", "Закрыть программу"},
    {"SpeedButton50", A::FixedLine, 0, "WinShutdown", "Выключить компьютер"},
    {"SpeedButton51", A::FixedLine, 0, "WinRestart", "Перезагрузить компьютер"},
    {"SpeedButton8", A::FixedLine, 0, "WinSleep", "Спящий режим"},
    {"SpeedButton10", A::FixedLine, 0, "WinLogoff", "Завершить сеанс"},
    // --- file system -----------------------------------------------------------------------
    {"b_CopyFile", A::Dialog, 1, "", "Копирование файлов/папок"},
    {"b_MoveFile", A::Dialog, 1, "", "Перемещение файлов/папок"},
    {"b_DeleteFile", A::Dialog, 1, "", "Удаление файлов/папок"},
    {"b_NewFolder", A::Dialog, 1, "", "Создание папки"},
    {"b_NewFile", A::Dialog, 1, "", "Создание файла"},
    {"b_NewLink", A::Dialog, 1, "", "Создание ярлыка"},
    {"b_SaveFile", A::Dialog, 1, "", "Сохранить текст объекта"},
    {"b_LoadFile", A::Dialog, 1, "", "Загрузить текст из файла"},
    {"b_WriteIni", A::Dialog, 1, "", "Запись в ини файл"},
    {"b_ReadIni", A::Dialog, 1, "", "Чтение из ини файла"},
    {"b_EraseIni", A::Dialog, 1, "", "Удаление секции ини файла"},
    {"b_WriteReg", A::Dialog, 1, "", "Запись в системный реестр"},
    {"b_ReadReg", A::Dialog, 1, "", "Чтение из системного реестра"},
    {"b_SetupINF", A::Dialog, 1, "", "Установка INF-пакетов"},
    {"b_InstallFont", A::Dialog, 1, "", "Установка шрифта"},
    {"b_UninstallFont", A::Dialog, 1, "", "Деинсталяция шрифта"},
    // --- media -----------------------------------------------------------------------------
    {"b_MciPlay", A::Dialog, 2, "", "Проигрывание звукового файла"},
    {"b_MciPause", A::FixedLine, 2, "MciPause", "Пауза звука"},
    {"b_MciStop", A::FixedLine, 2, "MciStop", "Остановить звук"},
    {"b_MciResume", A::FixedLine, 2, "MciPlay", "Продолжить звук"},
    {"b_PicPath", A::Dialog, 2, "", "Назначение папки для альбома"},
    {"b_NextImg", A::ObjectLine, 2, ".NextImage", "Альбом: следующая картинка"},
    {"b_PrevImg", A::ObjectLine, 2, ".BackImage", "Альбом: предыдущая картинка"},
    {"b_FirstImg", A::ObjectLine, 2, ".FirstImage", "Альбом: первая картинка"},
    {"b_LastImg", A::ObjectLine, 2, ".LastImage", "Альбом: последняя картинка"},
    {"b_RandomImg", A::ObjectLine, 2, ".RandomImage", "Альбом: случайная картинка"},
    {"SpeedButton11", A::Dialog, 2, "", "Видео: воспроизвести"},
    {"SpeedButton12", A::Dialog, 2, "", "Видео: пауза"},
    {"SpeedButton13", A::Dialog, 2, "", "Видео: остановить"},
    {"SpeedButton14", A::Dialog, 2, "", "Видео: очистить"},
    {"b_WebUrl", A::Dialog, 2, "", "Переход на страницу"},
    {"SpeedButton54", A::ObjectLine, 2, ".GoBack", "Браузер: назад"},
    {"SpeedButton53", A::ObjectLine, 2, ".GoForward", "Браузер: вперёд"},
    {"SpeedButton64", A::ObjectLine, 2, ".Refresh", "Браузер: обновить"},
    {"SpeedButton63", A::ObjectLine, 2, ".GoHome", "Браузер: домашняя страница"},
    // --- script ----------------------------------------------------------------------------
    {"b_Script", A::Dialog, 3, "", "Выполнить чужой скрипт"},
    {"b_SetVar", A::Dialog, 3, "", "Задание значения переменной"},
    {"b_DelVar", A::Dialog, 3, "", "Удаление переменной"},
    {"b_Comment", A::Dialog, 3, "", "Комментарий"},
    {"b_Include", A::Dialog, 3, "", "Подключить скрипт"},
    {"b_DllModuls", A::ModuleItem, 3, "", "Навигатор Dll - модулей"},
    // --- properties ------------------------------------------------------------------------
    {"b_SetProp", A::Dialog, 4, "", "Изменение значения свойства объекта"},
    {"b_Caption", A::Dialog, 4, "", "Изменение текста объекта"},
    {"b_XYWH", A::Dialog, 4, "", "Изменение параметров объекта"},
    {"b2_Speed", A::Dialog, 4, "", "Вертикальная скорость объекта"},
    {"b1_Speed", A::Dialog, 4, "SETHSPEED()", "Горизонтальная скорость объекта"},
    {"SpeedButton62", A::ObjectLine, 4, ".Show", "Показать объект"},
    {"SpeedButton61", A::ObjectLine, 4, ".Hide", "Скрыть объект"},
    {"SpeedButton55", A::ObjectLine, 4, ".Free", "Уничтожить объект"},
    {"SpeedButton58", A::ObjectLine, 4, ".Jump", "Прыжок объекта"},
    {"SpeedButton59", A::ObjectLine, 4, ".SetDate", "Установить дату"},
    {"SpeedButton60", A::ObjectLine, 4, ".SetTime", "Установить время"},
    // --- conditions ------------------------------------------------------------------------
    {"b_IfThen", A::Dialog, 5, "", "Задать условие"},
    {"b_ElseThen", A::FixedLine, 5, "else", "Иначе"},
    {"SpeedButton2", A::FixedLine, 5, "{", "Начало блока"},
    {"SpeedButton1", A::FixedLine, 5, "}", "Конец блока"},
    {"b_IfFileExists", A::Dialog, 5, "", "Если файл существует"},
    {"b_IfDirExists", A::Dialog, 5, "", "Если папка существует"},
    {"b_IfSelectItem", A::Dialog, 5, "", "Если выбран пункт списка"},
    {"b_IfText", A::Dialog, 5, "", "Если текст объекта равен"},
    {"b_OpenDialog", A::Dialog, 5, "", "Если выбран файл для открытия"},
    {"b_SaveDialog", A::Dialog, 5, "", "Если указан файл для сохранения"},
    {"b_ColorDialog", A::Dialog, 5, "", "Если выбран цвет"},
    {"b_OnKeyUp", A::KeyMenu, 5, "", "Если отпущена клавиша"},
    // --- beside the list -------------------------------------------------------------------
    {"SpeedButton3", A::Command, kBesideList, "Удалить", "Удалить выделенные строки", C::Delete},
    {"SpeedButton5", A::Command, kBesideList, "Копировать", "Копировать выделенные строки", C::Copy},
    {"SpeedButton17", A::Command, kBesideList, "Вставить", "Вставить строки из буфера обмена", C::Paste},
    {"SpeedButton9", A::Command, kBesideList, "Редактор кода", "Открыть строки в редакторе кода", C::CodeEditor},
    {"SpeedButton4", A::Command, kBesideList, "Другие действия", "Дополнительные действия", C::OtherActions},
    {"Button3", A::Command, kBesideList, "ОК", "", C::Ok},
    {"Button4", A::Command, kBesideList, "Отмена", "", C::Cancel},
    // --- the rows' pop-up menu -------------------------------------------------------------
    {"m_Edit", A::Command, kRowMenu, "Редактировать", "", C::Edit},
    {"m_Delete", A::Command, kRowMenu, "Удалить", "", C::Delete, "Del"},
    {"m_Copy", A::Command, kRowMenu, "Копировать", "", C::Copy, "Ctrl+C"},
    {"m_Cut", A::Command, kRowMenu, "Вырезать", "", C::Cut, "Ctrl+X"},
    {"m_Paste", A::Command, kRowMenu, "Вставить", "", C::Paste, "Ctrl+V"},
    {"m_Up", A::Command, kRowMenu, "Вверх", "", C::Up},
    {"m_Down", A::Command, kRowMenu, "Вниз", "", C::Down},
};

// Indexed by the `page` field of the page entries: kControls uses 0 to 5, so this array must keep
// six captions in the same order as the page comment above kControls.
constexpr const char *kPages[] = {"Общие", "Файловая система", "Медиа", "Скрипт", "Свойства", "Условия"};

// The first entries have `other` false and insert a key; the eight from Shift to Print Screen set
// `other`, and the header says those items do nothing.
constexpr EasyKey kKeys[] = {
    {"Влево", "VK_LEFT"}, {"Вверх", "VK_UP"}, {"Вправо", "VK_RIGHT"}, {"Вниз", "VK_DOWN"},
    {"Enter", "VK_RETURN"}, {"Esc", "VK_ESCAPE"}, {"Пробел", "VK_SPACE"}, {"Tab", "VK_TAB"},
    {"Backspace", "VK_BACK"}, {"Delete", "VK_DELETE"}, {"Insert", "VK_INSERT"}, {"Home", "VK_HOME"},
    {"End", "VK_END"}, {"Page Up", "VK_PRIOR"}, {"Page Down", "VK_NEXT"},
    {"F1", "VK_F1"}, {"F2", "VK_F2"}, {"F3", "VK_F3"}, {"F4", "VK_F4"}, {"F5", "VK_F5"}, {"F6", "VK_F6"},
    {"F7", "VK_F7"}, {"F8", "VK_F8"}, {"F9", "VK_F9"}, {"F10", "VK_F10"}, {"F11", "VK_F11"}, {"F12", "VK_F12"},
    {"F13", "VK_F13"}, {"F14", "VK_F14"}, {"F15", "VK_F15"}, {"F16", "VK_F16"}, {"F17", "VK_F17"},
    {"F18", "VK_F18"}, {"F19", "VK_F19"}, {"F20", "VK_F20"}, {"F21", "VK_F21"},
    {"F22", "VK_22"}, {"F23", "VK_23"}, {"F24", "VK_24"},
    {"Shift", "VK_SHIFT", true}, {"Ctrl", "VK_CONTROL", true}, {"Alt", "VK_MENU", true},
    {"Pause", "VK_PAUSE", true}, {"Caps Lock", "VK_CAPITAL", true}, {"Num Lock", "VK_NUMLOCK", true},
    {"Scroll Lock", "VK_SCROLL", true}, {"Print Screen", "VK_SNAPSHOT", true},
};

} // namespace

// The span covers the whole array. Its length is fixed at compile time and never counted by hand.
std::span<const EasyControl> EasyControls()
{
    // Entries of every placement come back, the strip's kBesideList entries and the kRowMenu items
    // as well as the page buttons. Only the `page` field tells them apart.
    return kControls;
}

// A linear search over the whole table, which is small enough that no index is kept.
const EasyControl *FindEasyControl(const QString &name)
{
    // The comparison is exact and case-sensitive. The table's names are Latin-only, so
    // QLatin1String compares them against the QString without building a temporary.
    for (const EasyControl &c : kControls)
        if (name == QLatin1String(c.name))
            return &c;
    // A null result lets callers such as dropAt skip a button that has no table entry instead of
    // running a default action.
    return nullptr;
}

// The captions stay plain C strings, so callers convert them to QString themselves when they label
// the pages.
std::span<const char *const> EasyPageCaptions()
{
    // This gives six elements, one per page number 0 to 5. The page entries of kControls never use
    // a page outside that range.
    return kPages;
}

// The order here is the order of the key menu; callers use the `other` flag to decide which
// entries go under the submenu.
std::span<const EasyKey> EasyKeys()
{
    return kKeys;
}

// The dialog name comes from text, and nothing here checks that such a dialog exists. b_CallDlg
// reports a missing one when it is asked to open it.
QString DialogOfButton(const QString &buttonName)
{
    // Only the first underscore counts. For "b2_Speed" it is at index 2, so mid(3) gives "Speed"
    // and the result is "f_Speed".
    const qsizetype underscore = buttonName.indexOf(u'_');
    // With no underscore the whole name is kept, so "SpeedButton11" becomes "f_SpeedButton11". The
    // prefix is always added, even when the name already starts with "f_".
    return QStringLiteral("f_") + (underscore < 0 ? buttonName : buttonName.mid(underscore + 1));
}

} // namespace vrl

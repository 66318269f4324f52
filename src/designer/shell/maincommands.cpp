/*
 * Drives the main window's menus, tool buttons, popups, hot-key actions and status-bar click from
 * two constant tables. kMenus names the menus, and each kCommands row gives a kind, place,
 * caption, hint, key, picture, target text and member routine. The build pass turns every row into
 * an action, menu, separator, tool button or event filter and records it by object name in
 * m_controls; every later lookup goes through m_controls. The routines run under runGuarded and
 * mostly forward to ProjectCommands, ProjectForms, SettingsCommands, the design surface or a
 * global dialog. lines() reports the same tables back as text.
 */
#include "designer/shell/maincommands.h"

#include "common/helpfile.h"
#include "common/klvcolordialog.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "designer/dialogs/about.h"
#include "designer/dialogs/bugreport.h"
#include "designer/dialogs/daytip.h"
#include "designer/dialogs/languagedialog.h"
#include "designer/dialogs/scriptpak.h"
#include "designer/dialogs/swftoexe.h"
#include "designer/messages.h"
#include "designer/productinfo.h"
#include "designer/project/loadproject.h"
#include "designer/project/newproject.h"
#include "designer/project/projectcommands.h"
#include "designer/project/projectforms.h"
#include "designer/published.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/resourcecommands.h"
#include "designer/shell/application.h"
#include "designer/shell/mainwindow.h"
#include "designer/shell/settingscommands.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "objects/designobject.h"
#include "platform/desktop.h"
#include "platform/paths.h"

#include <QBoxLayout>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QSpacerItem>
#include <QStatusBar>
#include <QToolButton>

namespace vrl {

namespace {

using K = CommandKind;
using I = CommandIcon;
using M = MainCommands;

// The popup flag keeps SavePopur and FormsPopur off the menu bar, though they are made and
// recorded like the others. build makes every menu here before it reads any command row, so any
// row may name one of these as its place.
constexpr MainMenu kMenus[] = {
    {"File1", "Файл", false},        {"Edit2", "Правка", false},      {"View1", "Вид", false},
    {"Project1", "Проект", false},   {"Resources1", "Ресурсы", false}, {"Settings1", "Настройки", false},
    {"Service1", "Сервис", false},   {"Help1", "Справка", false},
    {"SavePopur", "", true},         {"FormsPopur", "", true},
};

// Rows in the order their menu or button row shows them. The place "MenuBar" puts an item
// on the menu bar itself; "Panel2" is the tool bar, "Panel7" the strip beside the name field,
// "Panel4" the form tab bar, "FormButtons" the row under the form list.
constexpr MainCommand kCommands[] = {
    // --- Файл
    {"N5", K::Item, "File1", "Новый", "", "Ctrl+N", I::None, "window Form5", &M::NewProject},
    {"N6", K::Item, "File1", "Открыть...", "", "Ctrl+O", I::None, "window Open", &M::Open},
    {"N8", K::Submenu, "File1", "Последние", "", "", I::None, "routine FillRecentMenu", &M::FillRecentMenu},
    {"N58", K::Separator, "N8", "", "", "", I::None, "routine OpenRecent (the entries above it)", nullptr},
    {"N57", K::Item, "N8", "Очистить список", "", "", I::None, "routine ClearRecent", &M::ClearRecent},
    {"N55", K::Item, "File1", "Вставить в проект...", "", "", I::None, "window Open2", &M::InsertIntoProject},
    {"", K::Separator, "File1", "", "", "", I::None, "", nullptr},
    {"N67", K::Item, "File1", "Сохранить", "", "Ctrl+S", I::None, "routine SaveProject", &M::Save},
    {"N7", K::Item, "File1", "Сохранить как...", "", "", I::None, "window Save", &M::SaveAs},
    {"NS", K::Item, "File1", "Сохранить как шаблон...", "", "", I::None, "window NewTemp", &M::SaveAsTemplate},
    {"Exe2", K::Item, "File1", "Сохранить как EXE...", "", "", I::None, "window SaveExe", &M::SaveAsExecutable},
    {"", K::Separator, "File1", "", "", "", I::None, "", nullptr},
    {"N9", K::Item, "File1", "Выход", "", "", I::None, "routine TForm1.FormCloseQuery (exit question)", &M::Exit},
    // --- Правка
    {"N44", K::Item, "Edit2", "Вернуть", "", "Ctrl+Z", I::None, "routine RevertForm", &M::RevertForm},
    {"", K::Separator, "Edit2", "", "", "", I::None, "", nullptr},
    {"N50", K::Item, "Edit2", "Вырезать", "", "", I::None, "routine TForm2.N7Click (cut)", &M::CutObjects},
    {"N47", K::Item, "Edit2", "Копировать", "", "", I::None, "routine TForm2.MenuItem2Click (copy)", &M::CopyObjects},
    {"N79", K::Item, "Edit2", "Вставить", "", "", I::None, "routine TForm2.N6Click (paste)", &M::PasteObjects},
    {"N46", K::Item, "Edit2", "Удалить", "", "", I::None, "routine TForm1.a_DelObjClick", &M::DeleteObjects},
    {"", K::Separator, "Edit2", "", "", "", I::None, "", nullptr},
    {"N49", K::Item, "Edit2", "Текст", "", "", I::None, "window TextD", &M::EditText},
    {"N52", K::Item, "Edit2", "Звук", "", "", I::None, "window Sound", &M::SoundDialog},
    {"", K::Separator, "Edit2", "", "", "", I::None, "", nullptr},
    {"SelAll", K::Action, "Edit2", "Выделить все", "", "Ctrl+A", I::None, "routine TForm1.SelAllExecute", &M::SelectAll},
    {"Action1", K::Action, "Edit2", "Снять выделение", "", "", I::None, "routine TForm2.ClearCTRL (deselect all)",
     &M::DeselectAll},
    // The object commands' actions; their keys are the user's hot keys, active over the surface.
    {"DelObj", K::Action, nullptr, "Удалить", "", "Delete", I::None, "routine TForm1.a_DelObjClick", &M::DeleteObjects},
    {"CopObj", K::Action, nullptr, "Копировать", "", "Ctrl+C", I::None, "routine TForm2.MenuItem2Click (copy)",
     &M::CopyObjects},
    {"SetCaption", K::Action, nullptr, "Текст", "", "F2", I::None, "window TextD", &M::EditText},
    {"PasteObj", K::Action, nullptr, "Вставить", "", "Ctrl+V", I::None, "routine TForm2.N6Click (paste)", &M::PasteObjects},
    {"CutObj", K::Action, nullptr, "Вырезать", "", "Ctrl+X", I::None, "routine TForm2.N7Click (cut)", &M::CutObjects},
    // --- Вид
    {"FastBar1", K::Item, "View1", "Панель форм", "", "", I::None, "routine SpeedButton10 (form tab bar Panel4)",
     &M::ToggleFormBar, true},
    {"N59", K::Item, "View1", "Инспектор объектов", "", "", I::None, "window ObjectInspector", &M::ObjectTree},
    {"", K::Separator, "View1", "", "", "", I::None, "", nullptr},
    {"Grid1", K::Submenu, "View1", "Сетка", "", "", I::None, "routine ShowGridSteps", &M::ShowGridSteps},
    {"N110", K::Item, "Grid1", "1", "", "", I::None, "routine SetGridStep 1", &M::GridStep<1>, true},
    {"N51", K::Item, "Grid1", "5", "", "", I::None, "routine SetGridStep 5", &M::GridStep<5>, true},
    {"N81", K::Item, "Grid1", "8", "", "", I::None, "routine SetGridStep 8", &M::GridStep<8>, true},
    {"N101", K::Item, "Grid1", "10", "", "", I::None, "routine SetGridStep 10", &M::GridStep<10>, true},
    {"N151", K::Item, "Grid1", "15", "", "", I::None, "routine SetGridStep 15", &M::GridStep<15>, true},
    {"N201", K::Item, "Grid1", "20", "", "", I::None, "routine SetGridStep 20", &M::GridStep<20>, true},
    // --- Проект
    {"Compil", K::Action, "Project1", "Компиляция F9", "", "F9", I::None, "routine CompileAndRun", &M::CompileAndRun},
    {"KillMenu", K::Action, "Project1", "Завершить процесс", "", "Ctrl+F2", I::None, "routine KillProcessByName Menu.exe",
     &M::EndRunningProgram},
    {"", K::Separator, "Project1", "", "", "", I::None, "", nullptr},
    {"N2", K::Item, "Project1", "Перенос проекта", "", "", I::None, "window ReplaceProject", &M::ProjectTransfer},
    // --- Ресурсы
    {"N31", K::Item, "Resources1", "Открыть редактор", "", "", I::None, "window m_ResEdit", &M::ResourceEditor},
    {"", K::Separator, "Resources1", "", "", "", I::None, "", nullptr},
    {"N28", K::Item, "Resources1", "Добавить папку", "", "", I::None, "routine Tm_ResEdit.AddFolderClick",
     &M::AddResourceFolder},
    {"N29", K::Item, "Resources1", "Добавить файл", "", "", I::None, "routine Tm_ResEdit.AddFileClick", &M::AddResourceFile},
    {"", K::Separator, "Resources1", "", "", "", I::None, "", nullptr},
    {"N30", K::Item, "Resources1", "Добавить изображение", "", "", I::None, "window OpenPic", &M::AddPicture},
    {"N32", K::Item, "Resources1", "Добавить звук", "", "", I::None, "window OpenDialog2", &M::AddSound},
    {"N33", K::Item, "Resources1", "Добавить кнопку", "", "", I::None, "window InputQuery, then d_EditButton",
     &M::AddButton},
    {"N35", K::Item, "Resources1", "Добавить текст", "", "", I::None, "window InputQuery, then RichEditor", &M::AddText},
    {"N34", K::Item, "Resources1", "Добавить курсор", "", "", I::None, "window d_AddCur", &M::AddCursor},
    // --- Настройки
    {"N83", K::Item, "Settings1", "Настройки компиляции", "", "", I::None, "window Form6 (modeless)", &M::CompileSettings},
    {"N85", K::Item, "Settings1", "Настройки проекта", "", "", I::None, "window InfoFile", &M::ProjectSettings},
    {"N86", K::Item, "Settings1", "Настройки окна", "", "", I::None, "window FORM_PROP", &M::WindowSettings},
    {"N11", K::Item, "Settings1", "Мастер скинов", "", "", I::Skins, "window SkinMaster", &M::SkinsFromMenu},
    {"", K::Separator, "Settings1", "", "", "", I::None, "", nullptr},
    {"N88", K::Item, "Settings1", "Пакеты расширений", "", "", I::None, "window scriptPak", &M::ScriptPackages},
    {"N89", K::Item, "Settings1", "Переменные среды", "", "", I::None, "window Var_Temp", &M::EnvironmentFolders},
    {"", K::Separator, "Settings1", "", "", "", I::None, "", nullptr},
    {"N14", K::Item, "Settings1", "Выбор языка", "", "", I::None, "window Lng", &M::Languages},
    // --- Сервис
    {"N16", K::Item, "Service1", "Быстрая замена", "", "", I::None, "window FastChange", &M::QuickReplace},
    {"N78", K::Item, "Service1", "Конвертатор SWF -> EXE", "", "", I::None, "window d_SwfToExe (made anew)", &M::SwfToExe},
    // --- Справка
    {"N21", K::Item, "Help1", "Справка", "", "", I::None, "routine Help (Language/<language>/Help.chm)", &M::Help},
    {"N18", K::Item, "Help1", "Совет дня", "", "", I::None, "window d_DayTip", &M::DayTip},
    {"", K::Separator, "Help1", "", "", "", I::None, "", nullptr},
    {"N15", K::Item, "Help1", "Проверить обновления", "", "", I::None, "routine CheckUpdates (update/vrlUpdate -check)",
     &M::CheckUpdates},
    {"N24", K::Item, "Help1", "Сайт программы", "", "", I::None, "routine WebSite (ProductWebSite)", &M::WebSite},
    {"N25", K::Item, "Help1", "Отправить письмо/отчет разработчикам", "", "", I::None, "window d_BugReport",
     &M::BugReport},
    {"", K::Separator, "Help1", "", "", "", I::None, "", nullptr},
    {"N22", K::Item, "Help1", "О Программе", "", "", I::None, "window About", &M::AboutBox},
    // For whoever does not read Russian, at the end of the menu bar.
    {"English1", K::Item, "MenuBar", "Select language", "", "", I::None, "window Lng", &M::Languages},
    // --- popups
    {"N68", K::Item, "SavePopur", "Сохранить", "", "", I::None, "routine SaveProject", &M::Save},
    {"N69", K::Item, "SavePopur", "Сохранить как...", "", "", I::None, "window Save", &M::SaveAs},
    {"N71", K::Item, "SavePopur", "Сохранить шаблон...", "", "", I::None, "window NewTemp", &M::SaveAsTemplate},
    {"N72", K::Item, "FormsPopur", "Удалить форму", "", "", I::None, "routine DeleteForm", &M::DeleteForm},
    {"N73", K::Item, "FormsPopur", "Новая форма", "", "", I::None, "window InputQuery, then NewForm", &M::NewFormAsked},
    {"N75", K::Item, "FormsPopur", "Сдвинуть влево", "", "", I::None, "routine MoveForm -1", &M::MoveFormLeft},
    {"N76", K::Item, "FormsPopur", "Сдвинуть вправо", "", "", I::None, "routine MoveForm +1", &M::MoveFormRight},
    // --- tool bar
    {"SpeedButton6", K::Button, "Panel2", "Новый", "Новый (Ctrl+N)", "", I::NewProject, "window Form5", &M::NewProject},
    {"SpeedButton46", K::Button, "Panel2", "Шаблоны", "Создать из шаблона", "", I::Templates, "window Temples",
     &M::CreateFromTemplate},
    {"SpeedButton7", K::Button, "Panel2", "Открыть", "Открыть (Ctrl+O)", "", I::Open, "window Open", &M::Open},
    {"SpeedButton9", K::Button, "Panel2", "В проект", "Вставить в проект", "", I::InsertProject, "window Open2",
     &M::InsertIntoProject},
    {"SpeedButton45", K::Button, "Panel2", "Сохранить", "Сохранить (Ctrl+S)", "", I::Save,
     "routine SaveProject (right button: SavePopur)", &M::Save},
    {"SpeedButton47", K::Button, "Panel2", "Шаблон", "Сохранить как шаблон", "", I::SaveTemplate, "window NewTemp",
     &M::SaveAsTemplate},
    {"", K::Separator, "Panel2", "", "", "", I::None, "", nullptr},
    {"SpeedButton15", K::Button, "Panel2", "Компиляция F9", "Компиляция F9", "", I::CompileRun, "routine CompileAndRun",
     &M::CompileAndRun},
    {"SpeedButton38", K::Button, "Panel2", "Стоп", "Завершить процесс", "", I::StopProgram,
     "routine KillProcessByName Menu.exe", &M::EndRunningProgram},
    {"", K::Separator, "Panel2", "", "", "", I::None, "", nullptr},
    {"SpeedButton48", K::Button, "Panel2", "Настройки", "Настройки компиляции", "", I::CompileSettings,
     "window Form6 (modeless)", &M::CompileSettings},
    {"SpeedButton51", K::Button, "Panel2", "Настройки проекта", "Настройки проекта", "", I::ProjectSettings,
     "window InfoFile", &M::ProjectSettings},
    {"SpeedButton17", K::Button, "Panel2", "Настройки окна", "Настройки окна", "", I::WindowSettings, "window FORM_PROP",
     &M::WindowSettings},
    {"SpeedButton42", K::Button, "Panel2", "Мастер скинов", "Мастер скинов", "", I::Skins, "window SkinMaster", &M::Skins},
    {"SpeedButton1", K::Button, "Panel2", "Ресурсы", "Редактор ресурсов", "", I::ResourceEditor, "window m_ResEdit",
     &M::ResourceEditor},
    {"", K::Separator, "Panel2", "", "", "", I::None, "", nullptr},
    {"SpeedButton12", K::Button, "Panel2", "Вставить", "Вставить", "", I::Paste, "routine TForm2.N6Click (paste)",
     &M::PasteObjects},
    {"", K::Separator, "Panel2", "", "", "", I::None, "", nullptr},
    {"ToolButton1", K::Button, "Panel2", "Шрифт", "Шрифт объектов", "", I::Font, "window FontDlg", &M::FontDialog},
    {"SpeedButton29", K::Button, "Panel2", "Увеличить шрифт", "Увеличить шрифт", "", I::FontBigger, "routine FontSizeUp",
     &M::FontBigger},
    {"SpeedButton30", K::Button, "Panel2", "Уменьшить шрифт", "Уменьшить шрифт", "", I::FontSmaller,
     "routine FontSizeDown", &M::FontSmaller},
    {"SpeedButton37", K::Button, "Panel2", "Жирный", "Жирный", "", I::Bold, "routine FontToggleBold", &M::FontBold},
    {"SpeedButton31", K::Button, "Panel2", "Курсив", "Курсив", "", I::Italic, "routine FontToggleItalic", &M::FontItalic},
    {"SpeedButton32", K::Button, "Panel2", "Подчеркнутый", "Подчеркнутый", "", I::Underline,
     "routine FontToggleUnderline", &M::FontUnderline},
    {"SpeedButton36", K::Button, "Panel2", "Зачеркнутый", "Зачеркнутый", "", I::StrikeOut, "routine FontToggleStrikeOut",
     &M::FontStrikeOut},
    {"SpeedButton20", K::Button, "Panel2", "Цвет шрифта", "Цвет шрифта", "", I::FontColor,
     "window ColorD, then FontSetColor", &M::FontColor},
    {"ToolButton4", K::Button, "Panel2", "Звук", "Звуки объекта", "", I::Sound, "window Sound", &M::SoundDialog},
    {"", K::Separator, "Panel2", "", "", "", I::None, "", nullptr},
    {"SpeedButton10", K::Button, "Panel2", "Скрыть панель", "Скрыть панель", "", I::FormBar,
     "routine show or hide the form tab bar Panel4", &M::FormBarButton, true},
    // --- the strip beside the name field, the form list and the form tab bar
    {"a_DelObj", K::Button, "Panel7", "X", "Удалить", "", I::DeleteObject, "routine TForm1.a_DelObjClick",
     &M::DeleteObjects},
    {"a_CopyObj", K::Button, "Panel7", "C", "Копировать", "", I::CopyObject, "routine TForm2.MenuItem2Click (copy)",
     &M::CopyObjects},
    {"SpeedButton34", K::Button, "Panel7", "F", "Формы проекта", "", I::FormList, "routine ShowFormList (p_Forms)",
     &M::ShowFormList},
    {"SpeedButton33", K::Button, "FormButtons", "Новая", "Новая форма", "", I::None, "routine NewForm (name in Edit1)",
     &M::NewForm},
    {"SpeedButton23", K::Button, "FormButtons", "Копия", "Копировать форму", "", I::None, "routine CopyForm", &M::CopyForm},
    {"SpeedButton49", K::Button, "FormButtons", "<", "Сдвинуть влево", "", I::None, "routine MoveForm -1",
     &M::MoveFormLeft},
    {"SpeedButton50", K::Button, "FormButtons", ">", "Сдвинуть вправо", "", I::None, "routine MoveForm +1",
     &M::MoveFormRight},
    {"SpeedButton24", K::Button, "FormButtons", "X", "Удалить форму", "", I::None, "routine DeleteForm", &M::DeleteForm},
    {"SpeedButton13", K::Button, "Panel4", "+", "Новая форма", "", I::None, "window InputQuery, then NewForm",
     &M::NewFormAsked},
    {"SpeedButton14", K::Button, "Panel4", "-", "Удалить форму", "", I::None, "routine DeleteForm", &M::DeleteForm},
    {"StatusBar1", K::Click, "StatusBar1", "", "Перенос проекта", "", I::None, "window ReplaceProject", &M::ProjectTransfer},
};

// Where a button goes in its row: before the stretch that closes a row, else at its end.
void addToRow(QWidget *row, QWidget *widget)
{
    // row is null when buttonRow found no widget. A row without a box layout gets nothing added,
    // and the widget stays a loose child.
    auto *layout = row ? qobject_cast<QBoxLayout *>(row->layout()) : nullptr;
    if (!layout)
        return;
    // Only a trailing spacer counts. With items [A, B, stretch], last is 2 and the widget goes in
    // at index 2, before the stretch. An empty layout has last = -1, so the widget is appended.
    const int last = layout->count() - 1;
    if (last >= 0 && layout->itemAt(last)->spacerItem())
        layout->insertWidget(last, widget);
    else
        layout->addWidget(widget);
}

QWidget *rowSeparator(QWidget *row)
{
    auto *line = new QFrame(row);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedWidth(8);
    return line;
}

// The picture of the button that runs a routine; None when no button does.
CommandIcon buttonIconOf(void (MainCommands::*run)())
{
    // Takes the first matching button row in table order, and a null routine matches nothing.
    // Example: N85 has no picture of its own, and SpeedButton51 runs ProjectSettings with the
    // ProjectSettings picture, so N85 shows that picture.
    if (run)
        for (const MainCommand &row : kCommands)
            if (row.kind == CommandKind::Button && row.run == run && row.icon != CommandIcon::None)
                return row.icon;
    return CommandIcon::None;
}

// The caption of an item without its hot-key part.
QString captionOf(const QAction *a)
{
    // While a menu is open, items carry their key after a tab (see showHotKeys). section keeps the
    // part before the first tab, or the whole text when there is no tab.
    return a->text().section(u'\t', 0, 0);
}

} // namespace

// Both spans view the static tables, so they stay valid for the whole run.
std::span<const MainMenu> mainMenus()
{
    return kMenus;
}

std::span<const MainCommand> mainCommands()
{
    return kCommands;
}

// --- building ---------------------------------------------------------------------------------

MainCommands::MainCommands(TForm1 *main) : QObject(main), m_main(main)
{
    // build must run first, because every pointer fetched below is a lookup in m_controls, which
    // build fills.
    setObjectName(QStringLiteral("MainCommands"));
    build();
    // The window's own pointers to the controls it uses itself.
    m_main->DelObj = action(QStringLiteral("DelObj"));
    m_main->SelAll = action(QStringLiteral("SelAll"));
    m_main->CopObj = action(QStringLiteral("CopObj"));
    m_main->SetCaption = action(QStringLiteral("SetCaption"));
    m_main->PasteObj = action(QStringLiteral("PasteObj"));
    m_main->CutObj = action(QStringLiteral("CutObj"));
    m_main->a_DelObj = button(QStringLiteral("a_DelObj"));
    m_main->a_CopyObj = button(QStringLiteral("a_CopyObj"));
    m_main->SpeedButton10 = button(QStringLiteral("SpeedButton10"));
    m_main->FormsPopur = menu(QStringLiteral("FormsPopur"));
    // The routines of the project, its forms and the settings dialogs.
    m_project = new ProjectCommands(m_main);
    // The start and the exit question reach the project commands through the main window.
    m_main->saveAsCommand = [project = m_project] { project->SaveAs(); };
    m_main->saveBeforeLeaving = [project = m_project] { return project->SaveBeforeLeaving(); };
    // Does nothing while the global LoadProject dialog is null.
    m_main->openProject = [](int mode, const QString &file, const QString &folder) {
        if (LoadProject)
            LoadProject->OpenAtOnce(mode, file, folder);
    };
    m_main->showTemplateGallery = [] {
        if (Temples)
            execModal(*Temples);
    };
    // m_forms must exist before the Edit menu first opens, because the aboutToShow handler
    // connected below asks it.
    m_forms = new ProjectForms(m_main);
    m_settings = new SettingsCommands(m_main);
    // "Вернуть" is shown disabled when nothing would come back; its key stays live, and says so.
    QMenu *edit = menu(QStringLiteral("Edit2"));
    QAction *revert = action(QStringLiteral("N44"));
    // The check runs on every opening, because the forms can change between openings.
    connect(edit, &QMenu::aboutToShow, this, [this, revert] {
        runGuarded([&] { revert->setEnabled(m_forms->CanRevert()); });
    });
    // Qt does not fire the shortcut of a disabled action. Enabling N44 again on hiding keeps
    // Ctrl+Z working while the menu is shut, and the routine then decides what happens.
    connect(edit, &QMenu::aboutToHide, this, [revert] { revert->setEnabled(true); });
    // The right button on the save button shows the save menu.
    QToolButton *save = button(QStringLiteral("SpeedButton45"));
    // With CustomContextMenu, the button emits customContextMenuRequested with a position in its
    // own coordinates; mapToGlobal turns that into the screen point popup needs.
    save->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(save, &QToolButton::customContextMenuRequested, this,
            [this, save](const QPoint &pos) { menu(QStringLiteral("SavePopur"))->popup(save->mapToGlobal(pos)); });
}

// The main window's own name maps to the window itself. Any other name goes to findChild, which
// searches all descendants and returns the first match, or nullptr when none has the name.
QWidget *MainCommands::buttonRow(const char *place) const
{
    const QString name = QLatin1String(place);
    if (m_main->objectName() == name)
        return m_main;
    return m_main->findChild<QWidget *>(name);
}

void MainCommands::build()
{
    // Menus are recorded under their names before any row is read. The popups are recorded but
    // never added to the bar.
    for (const MainMenu &m : kMenus) {
        auto *menu = new QMenu(QString::fromUtf8(m.caption), m_main);
        menu->setObjectName(QLatin1String(m.name));
        if (!m.popup)
            m_main->menuBar()->addMenu(menu);
        m_controls.insert(menu->objectName(), menu);
    }
    for (const MainCommand &row : kCommands) {
        const QString name = QString::fromUtf8(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        // run captures the member pointer by value. A row without a routine gets a slot that does
        // nothing.
        const auto run = [this, fn = row.run] {
            if (fn)
                runGuarded([this, fn] { (this->*fn)(); });
        };
        // A place that names a menu or submenu already recorded gives inMenu. Button rows, MenuBar
        // and null places give nullptr. Rows are read in order, so a submenu's own row must come
        // before its items, as N8 comes before N58 and N57.
        QMenu *inMenu = row.place ? qobject_cast<QMenu *>(m_controls.value(QLatin1String(row.place))) : nullptr;
        switch (row.kind) {
        case CommandKind::Item:
        case CommandKind::Action: {
            // Owned by the window, as its components are (a search by name finds them before
            // the surface's components of the same name).
            auto *a = new QAction(caption, m_main);
            a->setObjectName(name);
            // row.checkable is false for every row that does not set it; only the grid steps,
            // FastBar1 and SpeedButton10 set it.
            a->setCheckable(row.checkable);
            // A menu item or action shows its own picture, else that of the button that runs
            // the same routine.
            if (const CommandIcon icon = row.icon != CommandIcon::None ? row.icon : buttonIconOf(row.run);
                icon != CommandIcon::None)
                a->setIcon(commandIcon(icon));
            // Hints and keys are tested by their first character, so the table must use empty
            // strings, never null, when a row has none.
            if (*row.hint)
                a->setToolTip(QString::fromUtf8(row.hint));
            // PortableText parses the key text the same way in every locale. A row with a key is
            // added to the main window, so with WindowShortcut its key fires whenever the window
            // is active, even if the action sits in a closed menu or in none. Example: DelObj has
            // a null place and is reachable only through its Delete key.
            if (*row.shortcut) {
                a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
                a->setShortcutContext(Qt::WindowShortcut);
                m_main->addAction(a);
            } else if (row.kind == CommandKind::Action) {
                m_main->addAction(a);
            }
            connect(a, &QAction::triggered, this, run);
            // An action with neither a menu place nor MenuBar is put into no menu.
            if (inMenu)
                inMenu->addAction(a);
            else if (row.place && qstrcmp(row.place, "MenuBar") == 0)
                m_main->menuBar()->addAction(a);
            m_controls.insert(name, a);
            break;
        }
        case CommandKind::Submenu: {
            // The routine runs on every aboutToShow, so it can refresh the entries each time the
            // submenu opens, as ShowGridSteps refreshes the grid checks.
            auto *sub = new QMenu(caption, m_main);
            sub->setObjectName(name);
            if (inMenu)
                inMenu->addMenu(sub);
            connect(sub, &QMenu::aboutToShow, this, run);
            m_controls.insert(name, sub);
            break;
        }
        case CommandKind::Separator:
            // A named separator in a menu is recorded so that a routine can find it;
            // FillRecentMenu gets N58 this way. Unnamed separators are not recorded. Outside a
            // menu, the separator becomes a vertical line in the button row.
            if (inMenu) {
                QAction *s = inMenu->addSeparator();
                if (!name.isEmpty()) {
                    s->setObjectName(name);
                    m_controls.insert(name, s);
                }
            } else if (QWidget *r = buttonRow(row.place)) {
                addToRow(r, rowSeparator(r));
            }
            break;
        case CommandKind::Button: {
            QWidget *r = buttonRow(row.place);
            auto *b = new QToolButton(r);
            b->setObjectName(name);
            // The caption stays the button's text (translations key on it); with a picture
            // the button shows the picture and the hint as its tip.
            b->setText(caption);
            // The tip is the hint when one is given, else the caption. SpeedButton6 keeps its
            // plain caption as text and shows its hint, which adds the key in brackets, as its
            // tip.
            b->setToolTip(QString::fromUtf8(*row.hint ? row.hint : row.caption));
            b->setAutoRaise(true);
            const QIcon icon = commandIcon(row.icon);
            // Rows with no picture, such as SpeedButton33, keep the default style and show their
            // caption text.
            if (!icon.isNull()) {
                b->setIcon(icon);
                b->setIconSize(QSize(16, 16));
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            }
            b->setCheckable(row.checkable);
            // toggled also fires when toggle() or setChecked changes the state from code, while
            // clicked does not. ToggleFormBar relies on this to reach FormBarButton.
            if (row.checkable)
                connect(b, &QToolButton::toggled, this, run);
            else
                connect(b, &QToolButton::clicked, this, run);
            addToRow(r, b);
            m_controls.insert(name, b);
            break;
        }
        case CommandKind::Click:
            if (QWidget *w = buttonRow(row.place)) {
                // A Click row makes no control. The existing widget (StatusBar1) gets this object
                // as its event filter and is recorded under the row's name, so eventFilter can
                // find the row again.
                w->installEventFilter(this);
                m_controls.insert(name, w);
            }
            break;
        }
    }
    // Every recorded menu, including popups and submenus, shows its items' derived keys only while
    // open. They are removed again on hiding, so the stored text is the bare caption while the
    // menu is closed.
    for (QObject *o : std::as_const(m_controls))
        if (auto *m = qobject_cast<QMenu *>(o)) {
            connect(m, &QMenu::aboutToShow, this, [this, m] { showHotKeys(m, true); });
            connect(m, &QMenu::aboutToHide, this, [this, m] { showHotKeys(m, false); });
        }
}

bool MainCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Only left presses are taken. The row is found by comparing the widget recorded under its
    // name with the watched object, and returning true keeps the press from reaching the widget.
    // Every other event passes on.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (const MainCommand &row : kCommands)
            if (row.kind == CommandKind::Click && m_controls.value(QString::fromUtf8(row.name)) == watched) {
                // fn is called without a null test, so each Click row must carry a routine;
                // StatusBar1 carries ProjectTransfer.
                const auto fn = row.run;
                runGuarded([this, fn] { (this->*fn)(); });
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}

// This and the two lookups below return nullptr when the name is unknown or the control is of
// another type.
QAction *MainCommands::action(const QString &name) const
{
    return qobject_cast<QAction *>(m_controls.value(name));
}

QMenu *MainCommands::menu(const QString &name) const
{
    return qobject_cast<QMenu *>(m_controls.value(name));
}

QToolButton *MainCommands::button(const QString &name) const
{
    return qobject_cast<QToolButton *>(m_controls.value(name));
}

// Finds the key to show for a row, in this order. For an Action row, it uses the user's hot key
// from ObjectShortcuts, matched by action name, then the row's own key. For an Item row without a
// key, it uses the key of the first Action row with the same routine. Example: N46 has no key and
// runs DeleteObjects, so it shows DelObj's key: the user's hot key if listed, else Delete.
QKeySequence MainCommands::keyShown(const MainCommand &row) const
{
    if (row.kind == CommandKind::Action) {
        for (const ObjectShortcut &s : m_main->ObjectShortcuts())
            if (s.action && s.action->objectName() == QLatin1String(row.name))
                return s.hotKey;
    }
    if (*row.shortcut)
        return QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
    if (row.kind != CommandKind::Item || !row.run)
        return {};
    // The recursion is one level deep at most, because it always passes an Action row, and an
    // Action row never reaches this loop.
    for (const MainCommand &other : kCommands)
        if (other.kind == CommandKind::Action && other.run == row.run)
            return keyShown(other);
    return {};
}

void MainCommands::showHotKeys(QMenu *menu, bool shown)
{
    for (const MainCommand &row : kCommands) {
        // Only Item rows placed in this menu and without a key of their own are changed. Rows with
        // a key already show it through setShortcut.
        if (row.kind != CommandKind::Item || *row.shortcut || !row.place || menu->objectName() != QLatin1String(row.place))
            continue;
        QAction *a = action(QString::fromUtf8(row.name));
        const QKeySequence key = keyShown(row);
        if (!a || key.isEmpty())
            continue;
        // captionOf strips any earlier tab part first, so opening the menu twice never appends the
        // key twice. The text becomes the caption, a tab, and the key in native text, which Qt's
        // menus show in the key column.
        a->setText(shown ? captionOf(a) + u'\t' + key.toString(QKeySequence::NativeText) : captionOf(a));
    }
}

// Returns one line per named table row, so unnamed separators are skipped, then the palette
// pointer and one line per palette class. The text is the button's tip or its text, the submenu
// title, "-" for a separator, "(click) " plus the hint for a Click row, or the action caption
// without its key. The key is given in portable text.
QList<CommandLine> MainCommands::lines() const
{
    QList<CommandLine> lines;
    for (const MainCommand &row : kCommands) {
        const QString name = QString::fromUtf8(row.name);
        if (name.isEmpty())
            continue;
        QString text;
        if (row.kind == CommandKind::Button) {
            const QToolButton *b = button(name);
            text = b->toolTip().isEmpty() ? b->text() : b->toolTip();
        } else if (row.kind == CommandKind::Submenu) {
            text = menu(name)->title();
        } else if (row.kind == CommandKind::Separator) {
            text = QStringLiteral("-");
        } else if (row.kind == CommandKind::Click) {
            text = QStringLiteral("(click) ") + QString::fromUtf8(row.hint);
        } else {
            text = captionOf(action(name));
        }
        // Every '&' is removed, so mnemonic markers do not appear in the listed text.
        text.remove(u'&');
        lines << CommandLine{name, text, keyShown(row).toString(QKeySequence::PortableText), QString::fromUtf8(row.target)};
    }
    // The palette: the pointer and one button per class of object.
    if (m_main->c_Cursor)
        lines << CommandLine{m_main->c_Cursor->objectName(), m_main->c_Cursor->toolTip(), QString(),
                             QStringLiteral("routine palette: no class (pointer)")};
    // Each palette class name gives one line with its button's object name and tip, and no key.
    for (const QString &className : m_main->PaletteClassNames()) {
        const QToolButton *b = m_main->PaletteButton(className);
        lines << CommandLine{b->objectName(), b->toolTip(), QString(),
                             QStringLiteral("routine palette: class %1 for CreateAsObject").arg(className)};
    }
    return lines;
}

// --- project ----------------------------------------------------------------------------------

void MainCommands::NewProject() { m_project->NewProject(); }
void MainCommands::CreateFromTemplate() { m_project->CreateFromTemplate(); }
void MainCommands::Open() { m_project->Open(); }
// The recent-file submenu is filled relative to separator N58. Both are looked up in m_controls at
// the moment the menu opens.
void MainCommands::FillRecentMenu() { m_project->FillRecentMenu(menu(QStringLiteral("N8")), action(QStringLiteral("N58"))); }
void MainCommands::ClearRecent() { m_project->ClearRecent(); }
void MainCommands::InsertIntoProject() { m_project->InsertIntoProject(); }
void MainCommands::Save() { m_project->Save(); }
void MainCommands::SaveAs() { m_project->SaveAs(); }
void MainCommands::SaveAsTemplate() { m_project->SaveAsTemplate(); }
void MainCommands::SaveAsExecutable() { m_project->SaveAsExecutable(); }
void MainCommands::CompileAndRun() { m_project->CompileAndRun(); }
void MainCommands::EndRunningProgram() { m_project->EndRunningProgram(); }
void MainCommands::CompileSettings() { m_project->ShowCompileSettings(); }
void MainCommands::ProjectTransfer() { m_project->ShowProjectTransfer(); }

void MainCommands::Exit()
{
    // The exit question decides (TForm1.FormCloseQuery).
    m_main->close();
}

// --- forms of the project -----------------------------------------------------------------------

void MainCommands::RevertForm() { m_forms->RevertForm(); }
void MainCommands::NewForm() { m_forms->NewForm(); }
void MainCommands::NewFormAsked() { m_forms->NewFormAsked(); }
void MainCommands::CopyForm() { m_forms->CopyForm(); }
// MoveForm takes a signed step: -1 moves the form left, +1 moves it right.
void MainCommands::MoveFormLeft() { m_forms->MoveForm(-1); }
void MainCommands::MoveFormRight() { m_forms->MoveForm(1); }
void MainCommands::DeleteForm() { m_forms->DeleteForm(); }
void MainCommands::ShowFormList() { m_forms->ShowFormList(); }

// --- objects ----------------------------------------------------------------------------------

void MainCommands::CutObjects()
{
    if (TForm2 *surface = m_main->surface())
        surface->N7Click();
}

void MainCommands::CopyObjects()
{
    if (TForm2 *surface = m_main->surface())
        surface->MenuItem2Click();
}

void MainCommands::PasteObjects()
{
    if (TForm2 *surface = m_main->surface())
        surface->N6Click();
}

void MainCommands::DeleteObjects()
{
    // Only the presence of a surface is tested here. The deleting is done by a_DelObjClick on the
    // main window.
    if (m_main->surface())
        m_main->a_DelObjClick();
}

void MainCommands::EditText()
{
    if (TForm2 *surface = m_main->surface())
        surface->MenuItem1Click();
}

void MainCommands::SoundDialog()
{
    // Only with a current object.
    m_main->SoundDialog();
}

void MainCommands::SelectAll()
{
    if (m_main->surface())
        m_main->SelAllExecute();
}

void MainCommands::DeselectAll()
{
    m_main->Action1Execute();
}

// --- font tool bar ----------------------------------------------------------------------------

void MainCommands::FontDialog() { m_main->FontDialog(); }

// Each font routine works on the names of the selected objects on the current surface, and does
// nothing when there is no surface.
void MainCommands::FontBigger()
{
    if (TForm2 *s = m_main->surface())
        FontSizeUp(m_main->SelectedObjectNames(), s);
}

void MainCommands::FontSmaller()
{
    if (TForm2 *s = m_main->surface())
        FontSizeDown(m_main->SelectedObjectNames(), s);
}

void MainCommands::FontBold()
{
    if (TForm2 *s = m_main->surface())
        FontToggleBold(m_main->SelectedObjectNames(), s);
}

void MainCommands::FontItalic()
{
    if (TForm2 *s = m_main->surface())
        FontToggleItalic(m_main->SelectedObjectNames(), s);
}

void MainCommands::FontUnderline()
{
    if (TForm2 *s = m_main->surface())
        FontToggleUnderline(m_main->SelectedObjectNames(), s);
}

void MainCommands::FontStrikeOut()
{
    if (TForm2 *s = m_main->surface())
        FontToggleStrikeOut(m_main->SelectedObjectNames(), s);
}

void MainCommands::FontColor()
{
    TForm2 *surface = m_main->surface();
    if (!surface)
        return;
    // The palette starts with the current object's font colour and opens at the mouse.
    if (QWidget *current = surface->CurrentObject(); current && hasPublishedProperty(current, "Font"))
        if (const DesignObject *design = asDesignObject(current))
            m_main->ColorD->putColor(design->fontColor());
    const QPoint at = QCursor::pos();
    if (m_main->ColorD->Execute(at.x(), at.y()))
        FontSetColor(m_main->SelectedObjectNames(), surface, m_main->ColorD->getColor());
}

// --- view -------------------------------------------------------------------------------------

void MainCommands::FormBarButton()
{
    // Shows or hides the bar by the button's checked state. This runs after every toggle, because
    // the button is checkable and wired to toggled.
    m_main->ShowFormBar(button(QStringLiteral("SpeedButton10"))->isChecked());
}

void MainCommands::ToggleFormBar()
{
    // Flipping the button is enough: its toggled signal then runs FormBarButton.
    button(QStringLiteral("SpeedButton10"))->toggle();
}

void MainCommands::ObjectTree() { m_settings->ObjectTree(); }

void MainCommands::ShowGridSteps()
{
    // Checks the grid item whose caption, read as a number, equals DesignGridSize, and unchecks
    // the rest. A step not in the list leaves all of them unchecked. Example: with DesignGridSize
    // 8, only N81 is checked.
    for (const MainCommand &row : kCommands)
        if (row.kind == CommandKind::Item && row.place && qstrcmp(row.place, "Grid1") == 0)
            action(QString::fromUtf8(row.name))->setChecked(QString::fromUtf8(row.caption).toInt() == DesignGridSize);
}

void MainCommands::SetGridStep(int step)
{
    // The global step is stored even when no surface is open. With a surface, its sizing control
    // and its picture are updated at once.
    DesignGridSize = step;
    if (TForm2 *surface = m_main->surface()) {
        surface->SizeCtrl1->setGridSize(step);
        surface->update();
    }
    ShowGridSteps();
}

// --- resources --------------------------------------------------------------------------------

void MainCommands::ResourceEditor() { ShowResourceEditor(); }

void MainCommands::AddResourceFolder()
{
    // Works only while the resource editor window exists; otherwise nothing happens.
    if (m_ResEdit)
        m_ResEdit->AddFolderClick();
}

void MainCommands::AddResourceFile()
{
    if (m_ResEdit)
        m_ResEdit->AddFileClick();
}

void MainCommands::AddPicture() { AddPictureResource(m_main); }
void MainCommands::AddSound() { AddSoundResource(m_main); }
void MainCommands::AddButton() { AddButtonResource(m_main); }
void MainCommands::AddText() { AddTextResource(m_main); }
void MainCommands::AddCursor() { AddCursorResource(); }

// --- settings and tools -----------------------------------------------------------------------

void MainCommands::ProjectSettings() { m_settings->ProjectSettings(); }
void MainCommands::WindowSettings() { m_settings->WindowSettings(); }
void MainCommands::SkinsFromMenu() { m_settings->SkinsFromMenu(); }
void MainCommands::Skins() { m_settings->Skins(); }
void MainCommands::QuickReplace() { m_settings->QuickReplace(); }
void MainCommands::EnvironmentFolders() { m_settings->EnvironmentFolders(); }

void MainCommands::ScriptPackages()
{
    // Like the other global dialogs here, the dialog is shown modally with execModal only when its
    // pointer is set.
    if (scriptPak)
        execModal(*scriptPak);
}

void MainCommands::Languages()
{
    if (Lng)
        execModal(*Lng);
}

void MainCommands::SwfToExe()
{
    ShowSwfToExe(m_main);
}

// --- help -------------------------------------------------------------------------------------

void MainCommands::Help()
{
    OpenHelpFile(m_main);
}

void MainCommands::DayTip()
{
    if (d_DayTip)
        execModal(*d_DayTip);
}

void MainCommands::CheckUpdates()
{
    // The update folder and the program inside it are found with resolveCaseInsensitive under
    // ProgramDir. The program name has .exe only on Windows, and the folder becomes the working
    // directory of the detached process.
    const QString folder = resolveCaseInsensitive(ProgramDir, QStringLiteral("update"));
#ifdef Q_OS_WIN
    const QString program = resolveCaseInsensitive(folder, QStringLiteral("vrlUpdate.exe"));
#else
    const QString program = resolveCaseInsensitive(folder, QStringLiteral("vrlUpdate"));
#endif
    // An argument list, no shell; a missing program is not reported.
    if (!QProcess::startDetached(program, {QStringLiteral("-check")}, folder))
        LogLine(QStringLiteral("The update program \"%1\" could not be started.").arg(QDir::toNativeSeparators(program)));
}

void MainCommands::WebSite()
{
    // ProductWebSite is read as Latin-1 text and handed to the desktop's default opener.
    openWithDesktop(QString::fromLatin1(ProductWebSite));
}

void MainCommands::BugReport()
{
    if (d_BugReport)
        execModal(*d_BugReport);
}

void MainCommands::AboutBox()
{
    // As in WindowSettings, the surface gets SetEditTXT before the dialog opens.
    if (TForm2 *surface = m_main->surface())
        surface->SetEditTXT();
    if (About)
        execModal(*About);
}

} // namespace vrl

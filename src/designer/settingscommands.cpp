/*
 * Builds the settings commands of the main window. It makes five actions, puts them into two menus
 * appended to the menu bar, adds three icon-only tool buttons to the tool bar row Panel2, and
 * hooks the inspector's two items fields. Every action, button and items field runs its routine
 * through runGuarded. The dialog routines test their global dialog pointer and show the dialog
 * modally with execModal, or do nothing while that pointer is null.
 */
#include "designer/settingscommands.h"

#include "common/klveditbtn.h"
#include "common/modalhook.h"
#include "designer/application.h"
#include "designer/designsurface.h"
#include "designer/dialogs/fastchange.h"
#include "designer/dialogs/formprop.h"
#include "designer/dialogs/infofile.h"
#include "designer/dialogs/objecttree.h"
#include "designer/dialogs/skinmaster.h"
#include "designer/inspector.h"
#include "designer/mainwindow.h"
#include "designer/stripicons.h"

#include <QHBoxLayout>
#include <QMenuBar>

namespace vrl {

SettingsCommands::SettingsCommands(TForm1 *main) : QObject(main), m_main(main)
{
    setObjectName(QStringLiteral("SettingsCommands"));
    // Makes an action owned by the main window, named so that lookups by object name find it. Its
    // trigger is wrapped in runGuarded, and command is captured by value into the slot.
    const auto action = [this](const char *name, const QString &caption, auto command) {
        auto *a = new QAction(caption, m_main);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [command] { runGuarded(command); });
        return a;
    };
    N85 = action("N85", QStringLiteral("Настройки проекта"), [this] { ProjectSettings(); });
    N86 = action("N86", QStringLiteral("Настройки окна"), [this] { WindowSettings(); });
    N11 = action("N11", QStringLiteral("Мастер скинов"), [this] { SkinsFromMenu(); });
    N59 = action("N59", QStringLiteral("Инспектор объектов"), [this] { ObjectTree(); });
    N16 = action("N16", QStringLiteral("Быстрая замена"), [this] { QuickReplace(); });

    // Both menus are appended after whatever menus are already on the bar, so their position
    // depends on when this object is built.
    QMenu *settings = new QMenu(QStringLiteral("Настройки"), m_main);
    settings->setObjectName(QStringLiteral("Settings1"));
    settings->addActions({N85, N86, N11});
    m_main->menuBar()->addMenu(settings);
    QMenu *tools = new QMenu(QStringLiteral("Сервис"), m_main);
    tools->setObjectName(QStringLiteral("Service1"));
    tools->addActions({N59, N16});
    m_main->menuBar()->addMenu(tools);

    // Pictures with their hints: the text stays as the button's (translations key on it).
    const auto button = [this](const char *name, const QString &hint, const QIcon &icon, auto command) {
        // The button is parented to Panel2, so it is destroyed with the tool bar. If Panel2's
        // layout is not a horizontal box, the button stays a child but is put into no layout.
        auto *b = new QToolButton(m_main->Panel2);
        b->setObjectName(QLatin1String(name));
        b->setText(hint);
        b->setToolTip(hint);
        b->setIcon(icon);
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [command] { runGuarded(command); });
        // In front of the stretch that closes the tool bar's row.
        if (auto *row = qobject_cast<QHBoxLayout *>(m_main->Panel2->layout()))
            row->insertWidget(row->count() - 1, b);
        return b;
    };
    SpeedButton51 = button("SpeedButton51", QStringLiteral("Настройки проекта"), projectSettingsIcon(),
                           [this] { ProjectSettings(); });
    SpeedButton17 = button("SpeedButton17", QStringLiteral("Настройки окна"), windowSettingsIcon(),
                           [this] { WindowSettings(); });
    SpeedButton42 = button("SpeedButton42", QStringLiteral("Мастер скинов"), skinsIcon(), [this] { Skins(); });

    // The items buttons of the list and combo panels open the items editor.
    if (Inspector *inspector = m_main->inspector()) {
        // Only these two named controls are hooked. A name the inspector does not know, or a
        // control of another type, is skipped by the qobject_cast test.
        for (const char *name : {"lst_ItemsText", "cmb_ItemsText"}) {
            auto *field = qobject_cast<TKLVEditBtn *>(inspector->control(QLatin1String(name)));
            if (!field)
                continue;
            // field is captured as a raw pointer. Qt drops the connection when either the field or
            // this object is destroyed, so the slot never runs on a dead field.
            connect(field, &TKLVEditBtn::buttonClicked, this, [this, field] {
                field->abortButtonClick();
                runGuarded([this] { m_main->ItemsDialog(); });
            });
        }
    }
}

void SettingsCommands::ProjectSettings()
{
    if (InfoFile)
        execModal(*InfoFile);
}

void SettingsCommands::WindowSettings()
{
    // The surface gets SetEditTXT before the window dialog shows. With no surface, the dialog
    // still opens.
    if (TForm2 *surface = m_main->surface())
        surface->SetEditTXT();
    if (FORM_PROP)
        execModal(*FORM_PROP);
}

void SettingsCommands::SkinsFromMenu()
{
    Skins();
    // The menu styling is switched off and on again here; menus have no skin on this system.
}

void SettingsCommands::Skins()
{
    if (SkinMaster)
        execModal(*SkinMaster);
}

void SettingsCommands::ObjectTree()
{
    ShowObjectInspector(m_main);
}

void SettingsCommands::QuickReplace()
{
    if (FastChange)
        execModal(*FastChange);
}

} // namespace vrl

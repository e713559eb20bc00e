#pragma once

#include "platform/ui/commandbinding.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <span>

class QAction;
class QMenu;
class QObject;
class QToolBar;
class QWidget;

// One command of the main window: the QAction's objectName, its menu caption (with the
// accelerator), its hint (tool-tip), its shortcut in portable key text and a short
// text for toolbar buttons. Commands that the window shell runs itself start enabled; the others
// wait for the code that gives them their behaviour.
struct CommandSpec
{
    const char *name;
    const char *caption;
    const char *hint;
    const char *shortcut; // "" when none; a second key follows a ";"
    const char *toolText; // "" = the caption without its accelerator
    bool enabledAtStart;
    bool visibleAtStart;
};

// The command table, in its fixed order (file, edit, setting, move and help commands).
std::span<const CommandSpec> Commands();
// nullptr when `name` is no command.
const CommandSpec *FindCommand(const QString &name);

// One entry of a menu, context menu or toolbar.
struct PlaceEntry
{
    enum class Kind {
        Command, // the command's own QAction
        Proxy,   // a separate item that runs a command under its own caption and/or hint
        Item,    // a menu or toolbar item of its own (not in the command table)
        Submenu, // a submenu with entries of its own (possibly filled at run time)
        Widget,  // a control made by the window (combo box, palette button)
        Separator,
    };
    enum Flag { NoFlags = 0, Checkable = 1, Checked = 2, Enabled = 4 };

    Kind kind;
    const char *name = "";    // command name, or the objectName of the item, submenu or widget
    const char *caption = ""; // proxy, item and submenu text
    const char *hint = "";    // proxy and item hint
    const char *command = ""; // the command a proxy runs
    int flags = NoFlags;
    std::span<const PlaceEntry> children = {};
    const char *toolText = ""; // item text on a toolbar button, when shorter than the caption
};

// A menu of the menu bar, a context menu or a toolbar: objectName, caption, entries.
struct PlaceSpec
{
    const char *name;
    const char *caption;
    std::span<const PlaceEntry> entries;
};

// The five menus of the menu bar, in order.
std::span<const PlaceSpec> MenuBarMenus();
// The six context menus.
std::span<const PlaceSpec> ContextMenus();
// The toolbars of the top dock (menu bar toolbar excluded) and the load graph toolbar.
std::span<const PlaceSpec> ToolBars();

// objectNames of the menus, context menus and toolbars that hold the command `name`.
QStringList PlacesOf(const QString &name);

// Builds the QActions of the command table and of the places, and fills menus and toolbars.
// Every action is a child of `owner`; proxies follow their command's enabled, visible and checked
// state and trigger it.
class CommandTable : public CommandLookup
{
public:
    using WidgetFactory = std::function<QWidget *(const QString &name, QWidget *parent)>;

    explicit CommandTable(QObject *owner);

    // The command of that name, else the menu or toolbar item.
    QAction *action(const QString &name) const override
    {
        if (QAction *found = command(name))
            return found;
        return item(name);
    }

    // The command's action; nullptr for an unknown name.
    QAction *command(const QString &name) const { return m_commands.value(name); }
    // Every item action made from the places (menu items, proxies, toolbar items), by objectName.
    QAction *item(const QString &name) const { return m_items.value(name); }
    QList<QAction *> commands() const { return m_commandList; }

    // Runs before every bound command but those that work on the focused text box itself (cut,
    // copy and paste of text): every other command reads or writes the document, so what an
    // in-place editor holds is written into it first.
    void setBeforeCommand(std::function<void()> hook) { m_beforeCommand = std::move(hook); }
    void beforeCommand(const QString &name) const override;

    // Fills `menu` with the entries of `spec` (and creates its submenus as children of the menu).
    void fillMenu(QMenu *menu, const PlaceSpec &spec);
    // Fills `toolBar`; widget entries come from `makeWidget`.
    void fillToolBar(QToolBar *toolBar, const PlaceSpec &spec, const WidgetFactory &makeWidget);

private:
    std::function<void()> m_beforeCommand;
    QAction *actionFor(const PlaceEntry &entry);
    QAction *makeProxy(const PlaceEntry &entry);
    QAction *makeItem(const PlaceEntry &entry);

    QObject *m_owner;
    QHash<QString, QAction *> m_commands;
    QList<QAction *> m_commandList;
    QHash<QString, QAction *> m_items;
};

// The picture of the file-mode button: the mode it switches to, the edit-mode picture in
// reference mode and the reference-mode picture in edit mode.
QIcon FileModePicture(bool referenceMode);

// Menu caption without its "(&X)" accelerator suffix or "&" markers: the text shown on buttons.
QString StripAccelerator(const QString &caption);

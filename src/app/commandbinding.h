#pragma once

#include "app/commandtable.h"

#include <QAction>
#include <QObject>

#include <span>

// One row of a controller's binding table: the objectName of a command (or of a menu or toolbar
// item of the command table) and the handler that runs it.
template <class Controller>
struct CommandBinding
{
    const char *name;
    void (Controller::*handler)();
};

// The action a binding names: the command of that name, else the menu or toolbar item.
inline QAction *BoundAction(const CommandTable &commands, const QString &name)
{
    if (QAction *command = commands.command(name))
        return command;
    return commands.item(name);
}

// Connects every row of `table` to its handler on `controller`. Every controller binds its
// commands through this one function, from one table; a test walks the tables against the
// command table, so a misspelt name fails a test instead of leaving a command dead.
template <class Controller>
void BindCommands(const CommandTable &commands, std::span<const CommandBinding<Controller>> table,
                  Controller *controller)
{
    for (const CommandBinding<Controller> &binding : table) {
        QAction *action = BoundAction(commands, QLatin1String(binding.name));
        Q_ASSERT_X(action, "BindCommands", binding.name);
        if (action)
            QObject::connect(action, &QAction::triggered, controller, binding.handler);
    }
}

#pragma once

#include <QAction>
#include <QObject>
#include <QString>

#include <span>

// Finds the QAction of a command, or of a menu or toolbar item, by its objectName. The command
// table implements it; controllers see only this.
class CommandLookup
{
public:
    virtual ~CommandLookup() = default;
    // nullptr for an unknown name.
    virtual QAction *action(const QString &name) const = 0;
    // Runs before the handler of every bound command (the window commits its open editors there).
    virtual void beforeCommand(const QString &name) const { Q_UNUSED(name); }
};

// One row of a controller's binding table: the objectName of a command (or of a menu or toolbar
// item of the command table) and the handler that runs it.
template <class Controller>
struct CommandBinding
{
    const char *name;
    void (Controller::*handler)();
};

// The action a binding names.
inline QAction *BoundAction(const CommandLookup &commands, const QString &name)
{
    return commands.action(name);
}

// Connects every row of `table` to its handler on `controller`. Every controller binds its
// commands through this one function, from one table; a test walks the tables against the
// command table, so a misspelt name fails a test instead of leaving a command dead.
template <class Controller>
void BindCommands(const CommandLookup &commands, std::span<const CommandBinding<Controller>> table,
                  Controller *controller)
{
    for (const CommandBinding<Controller> &binding : table) {
        QAction *action = commands.action(QLatin1String(binding.name));
        Q_ASSERT_X(action, "BindCommands", binding.name);
        if (!action)
            continue;
        const QString name = QLatin1String(binding.name);
        const auto handler = binding.handler;
        QObject::connect(action, &QAction::triggered, controller, [&commands, name, controller, handler] {
            commands.beforeCommand(name);
            (controller->*handler)();
        });
    }
}

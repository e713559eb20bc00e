#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

struct EditorState;

// "基準計画として保存" and "基準計画を消去": the baseline of every chart is taken or dropped as one
// edit, which undo and redo take back and forth.
class BaselineCommands : public QObject
{
    Q_OBJECT
public:
    // `repaint` shows the charts again after the baseline changed.
    BaselineCommands(EditorState &state, std::function<void()> repaint, const CommandLookup &commands,
                     QObject *parent = nullptr);

    static std::span<const CommandBinding<BaselineCommands>> bindings();

    void actBaselineTakeExecute();
    void actBaselineClearExecute();
    // Clear needs a baseline.
    void updateActions();

private:
    EditorState &m_state;
    std::function<void()> m_repaint;
    const CommandLookup &m_commands;
};

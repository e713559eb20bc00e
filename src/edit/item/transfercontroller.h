#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class QWidget;
struct EditorState;

// What the transfer commands need from the window and the document side.
struct TransferAccess
{
    // The chart selection and pending edits end before the items are offered.
    std::function<void()> clearSelections;
    // Items were written away: the window lays the items out again, repaints and updates the
    // item counter.
    std::function<void()> itemsChanged;
    // The save question before the document is replaced; false stops the command.
    std::function<bool()> askSaveIfModified;
    // Opens `path` as a new document and runs `prepare` before the window takes it.
    std::function<bool(const QString &path, const std::function<void()> &prepare)> openAsNew;
};

// "他ファイルへ項目を移動" (`actExport`) and "既存のファイルを利用して新規作成" (`actTemplate`).
class TransferController : public QObject
{
    Q_OBJECT
public:
    TransferController(EditorState &state, const TransferAccess &access, QWidget *window,
                       const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<TransferController>> bindings();

    void actExportExecute();
    void actTemplateExecute();
    // The move command is there only while the schedule has items.
    void updateActions();

private:
    EditorState &m_state;
    TransferAccess m_access;
    QWidget *m_window;
    const CommandLookup &m_commands;
};

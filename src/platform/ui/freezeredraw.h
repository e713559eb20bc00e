#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

// Stops the repainting of a window for the life of the guard, around long operations on the whole
// schedule (open, new, reload, import, bulk moves). Guards nest: only the outermost one freezes and
// thaws, and it puts back the state it found, so every exit path (return, exception) ends with the
// window repainting again exactly when it did before.
class FreezeRedraw
{
public:
    explicit FreezeRedraw(QWidget *window) : m_window(window)
    {
        if (!m_window)
            return;
        const int depth = m_window->property(kDepth).toInt();
        if (depth == 0) {
            m_window->setProperty(kWasEnabled, m_window->updatesEnabled());
            m_window->setUpdatesEnabled(false);
        }
        m_window->setProperty(kDepth, depth + 1);
    }

    ~FreezeRedraw()
    {
        if (!m_window)
            return;
        const int depth = m_window->property(kDepth).toInt() - 1;
        m_window->setProperty(kDepth, depth);
        if (depth == 0) {
            const bool wasEnabled = m_window->property(kWasEnabled).toBool();
            m_window->setProperty(kWasEnabled, QVariant());
            m_window->setProperty(kDepth, QVariant());
            if (wasEnabled) {
                m_window->setUpdatesEnabled(true);
                m_window->update();
            }
        }
    }

    FreezeRedraw(const FreezeRedraw &) = delete;
    FreezeRedraw &operator=(const FreezeRedraw &) = delete;

    // Nesting depth of the guards on `window` (0 when it is not frozen by a guard).
    static int depth(const QWidget *window) { return window ? window->property(kDepth).toInt() : 0; }

private:
    static constexpr const char *kDepth = "_kelvaro_freezeDepth";
    static constexpr const char *kWasEnabled = "_kelvaro_freezeWasEnabled";

    QPointer<QWidget> m_window;
};

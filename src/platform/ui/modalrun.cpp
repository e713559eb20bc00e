/*
 * Keeps one process-wide runner in a function-local static; RunModal uses it when set, else
 * exec(), and each ScopedModalRunner puts back the runner it replaced.
 */
#include "modalrun.h"

namespace {

ModalRunner &installedRunner()
{
    static ModalRunner runner;
    return runner;
}

} // namespace

int RunModal(QDialog &dialog)
{
    if (const ModalRunner &runner = installedRunner())
        return runner(dialog);
    return dialog.exec();
}

ScopedModalRunner::ScopedModalRunner(ModalRunner runner) : m_previous(std::move(installedRunner()))
{
    installedRunner() = std::move(runner);
}

ScopedModalRunner::~ScopedModalRunner()
{
    installedRunner() = std::move(m_previous);
}

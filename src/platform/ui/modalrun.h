#pragma once

#include <QDialog>

#include <functional>
#include <memory>

// Runs a dialog modally and returns its result. The program runs `exec()`; a test installs its
// own runner, which fills the dialog in and commits or rejects it without a modal loop.
using ModalRunner = std::function<int(QDialog &dialog)>;

int RunModal(QDialog &dialog);

// Installs `runner` for the life of the object and puts the previous one back afterwards.
class ScopedModalRunner
{
public:
    explicit ScopedModalRunner(ModalRunner runner);
    ~ScopedModalRunner();
    ScopedModalRunner(const ScopedModalRunner &) = delete;
    ScopedModalRunner &operator=(const ScopedModalRunner &) = delete;

private:
    ModalRunner m_previous;
};

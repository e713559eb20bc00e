#pragma once

#include <QString>
#include <QStringView>

// Keeps many short texts made at once (the item and chart texts of a large file) side by side in
// blocks of a few kilobytes: each text is a QString that shares its block, so it costs its
// characters and a terminator instead of an allocation with a header of its own.
//
// The texts behave as any QString: a block stays while any text in it lives, and a text that is
// changed while its block is shared takes a copy of its own first.
class TextPool
{
public:
    TextPool() = default;
    TextPool(const TextPool &) = delete;
    TextPool &operator=(const TextPool &) = delete;

    // The text as a QString in the current block; an empty text is made as `toString()` makes it,
    // and a long one gets an allocation of its own.
    QString make(QStringView text);

private:
    static constexpr qsizetype kBlockChars = 2048;
    static constexpr qsizetype kLongestPooled = 128;

    QString::DataPointer m_block; // the block being filled, held by the pool until the next one
    qsizetype m_used = 0;
};

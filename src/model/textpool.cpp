#include "model/textpool.h"

#include <cstring>

QString TextPool::make(QStringView text)
{
    const qsizetype length = text.size();
    if (length == 0 || length > kLongestPooled)
        return text.toString();
    // One more for the terminator that QString::utf16() hands out without a copy.
    if (!m_block.d_ptr() || m_used + length + 1 > kBlockChars) {
        m_block = QString::DataPointer(QTypedArrayData<char16_t>::allocate(kBlockChars));
        if (!m_block.d_ptr())
            qBadAlloc();
        m_used = 0;
    }
    char16_t *start = m_block.data() + m_used;
    std::memcpy(start, text.utf16(), size_t(length) * sizeof(char16_t));
    start[length] = u'\0';
    m_used += length + 1;

    // A copy of the block pointer takes a reference of its own; it is then narrowed to the text.
    QString::DataPointer piece(m_block);
    piece.ptr = start;
    piece.size = length;
    return QString(std::move(piece));
}

#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>

// A text that many records hold the same of, such as font and group names: one pointer in the
// record, and one copy of the text for every record that got it from another by assignment (the
// reader hands each name it reads again the block it made the first time). An empty text holds no
// block. Reads as a `const QString &`; a new value takes a block of its own, never changing the
// one the other holders share.
class SharedText
{
public:
    SharedText() = default;
    SharedText(const QString &text) { assign(text); } // NOLINT: stands in for a QString
    SharedText(const char16_t *text) { assign(QString::fromUtf16(text)); } // NOLINT: as above

    SharedText &operator=(const QString &text)
    {
        assign(text);
        return *this;
    }

    const QString &text() const { return m_block ? m_block->text : empty(); }
    operator const QString &() const { return text(); } // NOLINT: reads as a QString
    bool isEmpty() const { return !m_block; }
    void clear() { m_block.reset(); }

    // True when both hold the one block: the same text without comparing it.
    bool sharesTextWith(const SharedText &other) const { return m_block == other.m_block; }

    friend bool operator==(const SharedText &a, const SharedText &b)
    {
        return a.sharesTextWith(b) || a.text() == b.text();
    }
    friend bool operator==(const SharedText &a, const QString &b) { return a.text() == b; }
    friend QString operator+(const SharedText &a, const QString &b) { return a.text() + b; }
    friend QString operator+(const QString &a, const SharedText &b) { return a + b.text(); }

private:
    struct Block : QSharedData
    {
        explicit Block(const QString &value) : text(value) {}
        const QString text;
    };

    void assign(const QString &text)
    {
        if (text.isEmpty())
            m_block.reset();
        else if (!m_block || m_block->text != text)
            m_block = new Block(text);
    }
    static const QString &empty()
    {
        static const QString none;
        return none;
    }

    QExplicitlySharedDataPointer<Block> m_block;
};

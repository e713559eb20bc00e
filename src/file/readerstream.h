#pragma once

#include "platform/textcodec.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The schedule reader's text as a stream of value lines: the file's bytes are read, rewritten by
// tokenise(), decoded and split into lines a piece at a time (on a second thread for large files),
// and the walk drops the pieces it has passed. A large file is never held whole, neither as bytes
// nor as text, and the lines are exactly those the whole text would give.
namespace ScheduleReading {

// The bytes of a schedule, in memory or in a file read block by block.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual qsizetype size() const = 0;
    // The bytes [offset, offset + length), fewer at the end of the source. The view is valid until
    // the next call. A read error gives what was read and sets failed().
    virtual QByteArrayView bytes(qsizetype offset, qsizetype length) = 0;
    bool failed() const { return m_failed; }

protected:
    bool m_failed = false;
};

class MemorySource : public ByteSource
{
public:
    explicit MemorySource(QByteArrayView raw)
        : m_raw(raw)
    {
    }
    qsizetype size() const override { return m_raw.size(); }
    QByteArrayView bytes(qsizetype offset, qsizetype length) override;

private:
    QByteArrayView m_raw;
};

// Reads an open file; the file is not read ahead of what is asked.
class FileSource : public ByteSource
{
public:
    explicit FileSource(QFile &file)
        : m_file(file)
        , m_size(file.size())
    {
    }
    qsizetype size() const override { return m_size; }
    QByteArrayView bytes(qsizetype offset, qsizetype length) override;

private:
    QFile &m_file;
    qsizetype m_size;
    QByteArray m_buffer;
};

// What the reader needs to know before the walk: where the text ends (the first zero byte), its
// encoding (as declaredEncoding() finds it) and the number of items for the wait window's bar (the
// tags "<item " and "<item>", written or in escaped content).
struct TextFacts
{
    qsizetype end = 0;
    TextCodec::Encoding encoding = TextCodec::Encoding::ShiftJis;
    int itemCount = 0;
};

// One pass over the source; reading the bytes may fail (the source tells).
TextFacts scanText(ByteSource &source);

// A decoded piece of the text with its value lines (spans of `text`).
struct TextPiece
{
    struct Span
    {
        uint32_t start;
        uint32_t length;
        QStringView in(const QChar *text) const { return QStringView(text + start, length); }
    };
    QString text;
    std::vector<Span> spans;
    QByteArray tokens;     // scratch for the rewritten bytes, kept for the next piece
    bool longLine = false; // a line longer than a piece, alone in its piece
};

// The value lines of a source's text, numbered from 0 across pieces: the lines that still hold
// something once half-width blanks are removed (a line keeps its blanks).
class LineStream
{
public:
    LineStream(ByteSource &source, const TextFacts &facts);
    ~LineStream();
    LineStream(const LineStream &) = delete;
    LineStream &operator=(const LineStream &) = delete;

    // True when line `index` exists (the text is prepared up to it).
    bool has(qsizetype index);
    // A line that has() confirmed and that has not been released. The walk reads mostly from the
    // newest piece.
    QStringView operator[](qsizetype index) const
    {
        if (index >= m_newest.firstLine) {
            return m_newest.spans[index - m_newest.firstLine].in(m_newest.text);
        }
        return olderLine(index);
    }
    // Line `index` (as operator[]) sharing its piece's text, when it is all of that text: a line
    // longer than a piece comes as a piece of its own and is handed over without a copy. Null
    // otherwise.
    QString wholeLine(qsizetype index) const;
    // The lines before `index` are no longer needed.
    void releaseBefore(qsizetype index);
    // True when the source could not be read to the end.
    bool readFailed() const { return m_readFailed.load(); }
    // Ends the reading ahead on the second thread: the source is no longer read. Lines taken so
    // far stay; no more are asked for.
    void stop();

private:
    struct Live
    {
        std::unique_ptr<TextPiece> piece;
        qsizetype firstLine;
    };
    QStringView olderLine(qsizetype index) const;
    std::unique_ptr<TextPiece> nextPiece();
    std::unique_ptr<TextPiece> producePiece(std::unique_ptr<TextPiece> piece);
    void runProducer();

    ByteSource &m_source;
    const qsizetype m_end;
    TextCodec::Decoder m_decoder;
    qsizetype m_offset = 0; // the source bytes prepared so far
    std::atomic<bool> m_readFailed = false; // set by the thread that reads, asked by the walk

    std::deque<Live> m_live;
    // Where the newest live piece's text and lines are.
    struct Newest
    {
        const QChar *text = nullptr;
        const TextPiece::Span *spans = nullptr;
        qsizetype firstLine = std::numeric_limits<qsizetype>::max();
    } m_newest;
    qsizetype m_lineCount = 0; // lines of the pieces taken so far
    bool m_ended = false;

    // The second thread's hand-over: pieces ready in order, and spent ones for reuse.
    std::thread m_producer;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<TextPiece>> m_ready;
    std::vector<std::unique_ptr<TextPiece>> m_spare;
    bool m_produced = false; // the producer has handed over its last piece
    bool m_stopping = false;
};

} // namespace ScheduleReading

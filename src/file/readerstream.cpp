#include "file/readerstream.h"

#include "file/readertext.h"
#include "model/plaintext.h"

#include <algorithm>
#include <cstring>

namespace ScheduleReading {

namespace {

// Bytes read at a time by the first pass.
constexpr qsizetype kScanBlock = qsizetype(4) << 20;
// Bytes of the source in one piece of text: small enough for the rewritten bytes and their text to
// stay in the processor's caches.
constexpr qsizetype kPieceBytes = qsizetype(512) << 10;
// From this size on the pieces are prepared on a second thread, at most this many ahead of the walk.
constexpr qsizetype kThreadBytes = qsizetype(4) << 20;
constexpr size_t kPiecesAhead = 4;

// "<item" followed by a blank or ">", each wholly inside `text`.
int countItemTags(QByteArrayView text)
{
    int count = 0;
    const char *p = text.data();
    const char *const end = p + text.size();
    while (end - p >= 6) {
        // One byte short of the end, so the byte after a match is always there.
        const void *hit = memmem(p, size_t(end - p - 1), "<item", 5);
        if (!hit)
            break;
        const char *at = static_cast<const char *>(hit);
        count += at[5] == ' ' || at[5] == '>';
        p = at + 1;
    }
    return count;
}

// The encoding is decided once the first "encoding" and the rest of its line are in `head`.
bool encodingLineComplete(const QByteArray &head, qsizetype searchFrom)
{
    const qsizetype at = head.indexOf("encoding", searchFrom);
    if (at < 0)
        return false;
    for (qsizetype i = at + 8; i < head.size(); ++i) {
        if (head[i] == '\r' || head[i] == '\n')
            return true;
    }
    return false;
}

// Where a window that lies inside one line may end: not inside an escape form `"<"` or `">"`, which
// is rewritten as a whole, so a form the window cuts waits for the next one. (No byte of a
// double-byte character is a quote or a bracket, and the decoder carries a character cut in two.)
qsizetype cutInsideLine(QByteArrayView window)
{
    const char *in = window.data();
    const qsizetype size = window.size();
    // No escape form holds any other byte, so the rewriting is between forms after the last one.
    qsizetype i = size;
    while (i > 0 && (in[i - 1] == '"' || in[i - 1] == '<' || in[i - 1] == '>'))
        --i;
    // From there on, the forms as the rewriting finds them.
    while (i < size) {
        if (in[i] == '"') {
            if (i + 2 >= size)
                return i; // a form may begin here and end in the next window
            if ((in[i + 1] == '<' || in[i + 1] == '>') && in[i + 2] == '"') {
                i += 3;
                continue;
            }
        }
        ++i;
    }
    return size;
}

// Adds the value lines of the piece's text as spans.
void collectValueLines(TextPiece &piece)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(piece.text.constData());
    const qsizetype size = piece.text.size();
    piece.spans.clear();
    // Empty lines are dropped anyway, so any run of CR and LF separates two lines.
    qsizetype i = 0;
    while (i < size) {
        while (i < size && (data[i] == u'\r' || data[i] == u'\n'))
            ++i;
        const qsizetype start = i;
        bool filled = false;
        while (i < size && data[i] != u'\r' && data[i] != u'\n') {
            filled = filled || data[i] != u' ';
            ++i;
        }
        if (filled)
            piece.spans.push_back({uint32_t(start), uint32_t(i - start)});
    }
}

} // namespace

QByteArrayView MemorySource::bytes(qsizetype offset, qsizetype length)
{
    if (offset >= m_raw.size())
        return {};
    return m_raw.sliced(offset, std::min(length, m_raw.size() - offset));
}

QByteArrayView FileSource::bytes(qsizetype offset, qsizetype length)
{
    if (!m_file.seek(offset)) {
        m_failed = true;
        return {};
    }
    m_buffer.resize(length);
    const qint64 read = m_file.read(m_buffer.data(), length);
    if (read < 0) {
        m_failed = true;
        return {};
    }
    return QByteArrayView(m_buffer.constData(), read);
}

TextFacts scanText(ByteSource &source)
{
    TextFacts facts;
    // The bytes from the start up to the line of the first "encoding"; usually the first line.
    QByteArray head;
    bool decided = false;
    qsizetype offset = 0;
    for (;;) {
        const QByteArrayView window = source.bytes(offset, kScanBlock);
        const void *zero = window.isEmpty() ? nullptr : std::memchr(window.data(), 0, size_t(window.size()));
        const QByteArrayView text = zero ? window.first(static_cast<const char *>(zero) - window.data()) : window;
        // Consecutive windows overlap by five bytes, so a tag across their border is counted once,
        // in the window that holds it whole.
        facts.itemCount += countItemTags(text);
        if (!decided) {
            const qsizetype known = head.size();
            head.append(text.sliced(std::min(text.size(), known - offset)));
            decided = encodingLineComplete(head, std::max<qsizetype>(0, known - 8));
        }
        const bool last = zero || window.size() < kScanBlock || source.failed();
        if (last) {
            facts.end = offset + text.size();
            break;
        }
        offset += window.size() - 5;
    }
    facts.encoding = declaredEncoding(head);
    return facts;
}

LineStream::LineStream(ByteSource &source, const TextFacts &facts)
    : m_source(source)
    , m_end(facts.end)
    , m_decoder(facts.encoding)
{
    if (m_end >= kThreadBytes && std::thread::hardware_concurrency() >= 2)
        m_producer = std::thread([this] { runProducer(); });
}

LineStream::~LineStream()
{
    stop();
}

void LineStream::stop()
{
    if (m_producer.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_producer.join();
    }
}

// The next piece of the source's text, or null at its end. Pieces end after a line feed, which no
// double-byte character and no escape form contains, so each rewrites and decodes on its own and
// the lines of the pieces are the lines of the whole text.
//
// A line longer than a piece is a piece of its own: its windows are rewritten and decoded one
// after the other into the piece's text, up to the first line feed, so neither its bytes nor its
// rewritten bytes are ever held whole, and the walk can take the text as it is (wholeLine()).
std::unique_ptr<TextPiece> LineStream::producePiece(std::unique_ptr<TextPiece> piece)
{
    if (m_offset >= m_end)
        return nullptr;
    piece->text.resize(0);
    bool insideLongLine = false;
    for (;;) {
        const qsizetype asked = std::min(kPieceBytes, m_end - m_offset);
        const QByteArrayView bytes = m_source.bytes(m_offset, asked);
        if (m_source.failed()) {
            m_readFailed = true;
            return nullptr;
        }
        // A source that became shorter ends where it ends.
        const bool last = m_offset + asked >= m_end || bytes.size() < asked;
        // Up to the last line feed; a long line only up to its own end.
        qsizetype cut = (insideLongLine ? bytes.indexOf('\n') : bytes.lastIndexOf('\n')) + 1;
        if (last && !(insideLongLine && cut > 0))
            cut = bytes.size();
        const bool lineGoesOn = cut == 0 && !last;
        if (lineGoesOn)
            cut = cutInsideLine(bytes);
        tokeniseInto(bytes.first(cut), piece->tokens);
        m_decoder.append(piece->text, piece->tokens);
        m_offset = last && cut == bytes.size() ? m_end : m_offset + cut;
        if (!lineGoesOn)
            break;
        insideLongLine = true;
    }
    // The decoder stands U+001A in for bytes that form no character: like a control byte, it is
    // no text of a record.
    piece->text.removeIf([](QChar c) { return PlainText::isControl(c.unicode()); });
    // The line breaks at the end separate nothing; without them a piece of one line is that line.
    qsizetype size = piece->text.size();
    while (size > 0 && (piece->text.at(size - 1) == u'\r' || piece->text.at(size - 1) == u'\n'))
        --size;
    piece->text.truncate(size);
    piece->longLine = insideLongLine;
    if (insideLongLine)
        piece->text.squeeze();
    collectValueLines(*piece);
    return piece;
}

void LineStream::runProducer()
{
    for (;;) {
        std::unique_ptr<TextPiece> piece;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || m_ready.size() < kPiecesAhead; });
            if (m_stopping)
                return;
            if (!m_spare.empty()) {
                piece = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        if (!piece)
            piece = std::make_unique<TextPiece>();
        piece = producePiece(std::move(piece));
        {
            const std::lock_guard lock(m_mutex);
            if (piece)
                m_ready.push_back(std::move(piece));
            else
                m_produced = true;
        }
        m_changed.notify_all();
        if (!piece && m_produced)
            return;
    }
}

std::unique_ptr<TextPiece> LineStream::nextPiece()
{
    if (!m_producer.joinable()) {
        std::unique_ptr<TextPiece> piece;
        if (!m_spare.empty()) {
            piece = std::move(m_spare.back());
            m_spare.pop_back();
        }
        return producePiece(piece ? std::move(piece) : std::make_unique<TextPiece>());
    }
    std::unique_ptr<TextPiece> piece;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_produced; });
        if (m_ready.empty())
            return nullptr;
        piece = std::move(m_ready.front());
        m_ready.pop_front();
    }
    m_changed.notify_all();
    return piece;
}

bool LineStream::has(qsizetype index)
{
    while (index >= m_lineCount && !m_ended) {
        std::unique_ptr<TextPiece> piece = nextPiece();
        if (!piece) {
            m_ended = true;
            break;
        }
        const qsizetype count = qsizetype(piece->spans.size());
        if (count == 0)
            continue; // a piece of blank lines
        m_newest = {piece->text.constData(), piece->spans.data(), m_lineCount};
        m_live.push_back({std::move(piece), m_lineCount});
        m_lineCount += count;
    }
    return index < m_lineCount;
}

QString LineStream::wholeLine(qsizetype index) const
{
    for (auto live = m_live.rbegin(); live != m_live.rend(); ++live) {
        if (index >= live->firstLine) {
            const TextPiece &piece = *live->piece;
            const TextPiece::Span &span = piece.spans[size_t(index - live->firstLine)];
            const bool whole = piece.longLine && span.start == 0 && qsizetype(span.length) == piece.text.size();
            return whole ? piece.text : QString();
        }
    }
    return QString();
}

QStringView LineStream::olderLine(qsizetype index) const
{
    for (auto live = m_live.rbegin(); live != m_live.rend(); ++live) {
        if (index >= live->firstLine) {
            return live->piece->spans[size_t(index - live->firstLine)].in(live->piece->text.constData());
        }
    }
    return {};
}

void LineStream::releaseBefore(qsizetype index)
{
    while (!m_live.empty() && m_live.front().firstLine + qsizetype(m_live.front().piece->spans.size()) <= index) {
        std::unique_ptr<TextPiece> spent = std::move(m_live.front().piece);
        m_live.pop_front();
        const std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(spent));
    }
    if (m_live.empty())
        m_newest = {};
}

} // namespace ScheduleReading

#include "file/pieceencoder.h"

namespace ScheduleWriting {

namespace {
// Pieces built ahead of the encoder: enough to keep both threads busy, few enough that the text
// never stands whole in memory beside its bytes.
constexpr size_t kMaxWaiting = 4;
} // namespace

PieceEncoder::PieceEncoder(TextCodec::Encoding encoding, Sink sink)
    : m_encoding(encoding), m_sink(std::move(sink))
{}

PieceEncoder::~PieceEncoder()
{
    stopWorker();
}

void PieceEncoder::add(QString piece)
{
    if (!m_worker.joinable())
        m_worker = std::thread([this] { encodeWaiting(); });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.size() < kMaxWaiting; });
    m_waiting.push_back(std::move(piece));
    m_changed.notify_all();
}

QByteArray PieceEncoder::finish(QString last, bool *lossy)
{
    stopWorker();
    bool lastLossy = false;
    QByteArray lastBytes = TextCodec::encode(last, m_encoding, &lastLossy);
    if (lossy)
        *lossy = m_lossy || lastLossy;
    if (m_sink) {
        m_sink(lastBytes);
        return {};
    }
    if (m_encoded.empty())
        return lastBytes;

    qsizetype total = lastBytes.size();
    for (const QByteArray &bytes : m_encoded)
        total += bytes.size();
    QByteArray all;
    all.reserve(total);
    for (QByteArray &bytes : m_encoded) {
        all += bytes;
        bytes = QByteArray(); // each piece goes as soon as it is copied
    }
    m_encoded.clear();
    all += lastBytes;
    return all;
}

void PieceEncoder::encodeWaiting()
{
    for (;;) {
        QString piece;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closed; });
            if (m_waiting.empty())
                return;
            piece = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_changed.notify_all();
        }
        bool lossy = false;
        QByteArray bytes = TextCodec::encode(piece, m_encoding, &lossy);
        piece = QString(); // the text goes before the bytes are written out
        if (m_sink)
            m_sink(bytes);
        else
            m_encoded.push_back(std::move(bytes));
        m_lossy = m_lossy || lossy;
    }
}

void PieceEncoder::stopWorker()
{
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

} // namespace ScheduleWriting

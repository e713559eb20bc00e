#pragma once

#include "platform/textcodec.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ScheduleWriting {

// Encodes a text handed over piece by piece, in order, on a second thread while the caller builds
// the next piece: a large schedule's save then costs little more than building its text. The
// bytes are those of the whole text encoded at once, provided no piece ends inside a surrogate
// pair (the writer cuts after a line end). A text of one piece is encoded on the calling thread.
class PieceEncoder
{
public:
    // Takes the bytes of each piece, in order, as soon as they are encoded: on the second thread
    // for the pieces handed over by add(), on the calling thread for the last one.
    using Sink = std::function<void(const QByteArray &bytes)>;

    // Without a sink, finish() gives the bytes of the whole text; with one, every piece's bytes go
    // to it instead and are not kept.
    explicit PieceEncoder(TextCodec::Encoding encoding, Sink sink = {});
    ~PieceEncoder();
    PieceEncoder(const PieceEncoder &) = delete;
    PieceEncoder &operator=(const PieceEncoder &) = delete;

    // Hands over the next piece; waits while several pieces are still waiting to be encoded.
    void add(QString piece);
    // The bytes of every piece handed over and of `last`. `lossy` (when given) tells whether a
    // character had no form in the encoding (see TextCodec::encode).
    QByteArray finish(QString last, bool *lossy);

private:
    void encodeWaiting();
    void stopWorker();

    const TextCodec::Encoding m_encoding;
    const Sink m_sink;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QString> m_waiting; // guarded by m_mutex
    bool m_closed = false;         // guarded by m_mutex
    // Written by the worker only, read after it has ended; empty with a sink.
    std::vector<QByteArray> m_encoded;
    bool m_lossy = false;
    std::thread m_worker;
};

} // namespace ScheduleWriting

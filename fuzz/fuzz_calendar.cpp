// Feeds arbitrary bytes to the holiday calendar file's reading and checks the holidays kept by
// the rules of the corpus replay test (tst_readercorpus).

#include "support/calendarconsistency.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir scratch;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString problem = CalendarConsistency::problemReading(bytes, scratch.path());
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "holidays read wrongly: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}

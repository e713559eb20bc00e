// Feeds arbitrary bytes to the schedule reader; whatever it accepts must hold no control
// character, and a save of it must read back to the same records, by the same rule as the corpus
// replay test (tst_readercorpus). The first byte chooses the encoding of the save (odd: Shift_JIS
// when every character fits, even: UTF-8).

#include "support/roundtripconsistency.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool shiftJis = (data[0] & 1) != 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QString problem = RoundTripConsistency::problemRoundTrip(bytes, shiftJis);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "the save does not read back as held: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}

// Feeds arbitrary bytes to the chart template file's reading and checks the templates kept by
// the rules of the corpus replay test (tst_readercorpus). The first byte chooses the working
// hours per day (1 to 24), the rest is the file.

#include "support/templateconsistency.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int hoursPerDay = 1 + data[0] % 24;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString problem = TemplateConsistency::problemReading(bytes, hoursPerDay);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "templates read wrongly: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}

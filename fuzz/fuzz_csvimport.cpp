// Feeds arbitrary bytes to the CSV import as a file (in the encoding its bytes show) and checks
// the schedule by the rules of the corpus replay test (tst_readercorpus).

#include "support/csvimportconsistency.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString problem =
        CsvImportConsistency::problemImporting(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "import went wrong: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}

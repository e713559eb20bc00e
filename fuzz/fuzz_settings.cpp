// Feeds arbitrary bytes to the settings file's reading: the ini codec, then the settings read
// rules, then a save and a second read. The rules are those of the corpus replay test
// (tst_readercorpus).

#include "support/settingsconsistency.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir scratch;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString problem = SettingsConsistency::problemReading(bytes, scratch.path());
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "settings read wrongly: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}

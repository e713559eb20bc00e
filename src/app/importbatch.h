#pragma once

#include <QStringList>

#include <cstdio>

// The batch command that imports a CSV file into a schedule, without a window:
//
//   kelvaro2 --import-csv FILE.xml DATA.csv OUT.xml [--ini FILE]
//
// Loads FILE.xml as the editor does, imports DATA.csv as "CSVファイルからインポート" would, prints
// each dropped row with its message to standard error and saves the result as OUT.xml. Exit 0 when
// the import ran (even with dropped rows), 1 when the load, the read of the CSV file or the save
// failed, 2 for a wrong command line.
namespace ImportBatch {

constexpr const char *kCommand = "--import-csv";

int run(const QStringList &arguments, FILE *err);

} // namespace ImportBatch

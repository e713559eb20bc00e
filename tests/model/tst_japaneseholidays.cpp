/*
 * Checks JapaneseHolidays against two fixture files of "yyyy/M/d" dates, one year per data row
 * from 1955 to 2050. Years past the fixtures are checked only for the fixed dates and for sorted
 * order. Equinox days are checked for three sample years, and years outside the covered range must
 * give no days. The fixture list is read once and shared by every row of the year-by-year test.
 */
#include "model/japaneseholidays.h"

#include <QFile>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int kFixtureFirstYear = 1955;
constexpr int kFixtureLastYear = 2050;

// The published list (1955 to 2027) and the years after it worked out from the law: one
// "yyyy/M/d" date a line.
QList<QDate> publishedHolidays()
{
    QList<QDate> days;
    for (const char *name : {"syukujitsu-1955.csv", "law-2028.csv"}) {
        QFile file(QStringLiteral(KELVARO_TEST_DATA "/holidays/") + QLatin1String(name));
        // If either file fails to open, the whole list comes back empty, so the size check in
        // matchesPublishedList fails in every row.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        while (!file.atEnd()) {
            // The line end and any blanks are trimmed away, and blank lines are skipped. Latin-1
            // decoding is enough for digits and slashes.
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (!line.isEmpty())
                days.append(QDate::fromString(line, QStringLiteral("yyyy/M/d")));
        }
    }
    return days;
}

} // namespace

class TestJapaneseHolidays : public QObject
{
    Q_OBJECT
private slots:
    void matchesPublishedList_data();
    void matchesPublishedList();
    void laterYearsKeepFixedDays_data();
    void laterYearsKeepFixedDays();
    void equinoxDays_data();
    void equinoxDays();
    void outsideCoveredYearsIsEmpty();
};

void TestJapaneseHolidays::matchesPublishedList_data()
{
    QTest::addColumn<int>("year");
    for (int year = kFixtureFirstYear; year <= kFixtureLastYear; ++year)
        QTest::newRow(qPrintable(QString::number(year))) << year;
}

// Year by year, so a failure names the year.
void TestJapaneseHolidays::matchesPublishedList()
{
    QFETCH(int, year);
    // Being static, the files are read on the first row only, and every later row reuses the list.
    static const QList<QDate> published = publishedHolidays();
    QVERIFY(published.size() > 1400);
    QList<QDate> expected;
    for (const QDate &day : published) {
        // An invalid date means a fixture line did not parse in "yyyy/M/d" form.
        QVERIFY(day.isValid());
        if (day.year() == year)
            expected.append(day);
    }
    // The expected days keep the file's order, so this also requires ofYear to return them in that
    // order.
    QCOMPARE(JapaneseHolidays::ofYear(year), expected);
}

// Beyond the published list only the days fixed by the law can be checked: they are always there.
void TestJapaneseHolidays::laterYearsKeepFixedDays_data()
{
    QTest::addColumn<int>("year");
    for (int year : {2028, 2030, 2045, 2099})
        QTest::newRow(qPrintable(QString::number(year))) << year;
}

void TestJapaneseHolidays::laterYearsKeepFixedDays()
{
    QFETCH(int, year);
    const QList<QDate> days = JapaneseHolidays::ofYear(year);
    const int fixed[][2] = {{1, 1}, {2, 11}, {2, 23}, {4, 29}, {5, 3},
                            {5, 4}, {5, 5},  {8, 11}, {11, 3}, {11, 23}};
    for (const auto &monthDay : fixed)
        QVERIFY2(days.contains(QDate(year, monthDay[0], monthDay[1])),
                 qPrintable(QString::number(monthDay[0])));
    QVERIFY(std::is_sorted(days.begin(), days.end()));
}

// Equinox days of the published list, including years before the Monday holidays.
void TestJapaneseHolidays::equinoxDays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("vernal");
    QTest::addColumn<int>("autumnal");
    QTest::newRow("1960") << 1960 << 20 << 23;
    QTest::newRow("1979") << 1979 << 21 << 24;
    QTest::newRow("2012") << 2012 << 20 << 22;
}

void TestJapaneseHolidays::equinoxDays()
{
    QFETCH(int, year);
    QFETCH(int, vernal);
    QFETCH(int, autumnal);
    QCOMPARE(JapaneseHolidays::vernalEquinoxDay(year), vernal);
    QCOMPARE(JapaneseHolidays::autumnalEquinoxDay(year), autumnal);
}

void TestJapaneseHolidays::outsideCoveredYearsIsEmpty()
{
    QVERIFY(JapaneseHolidays::ofYear(1948).isEmpty());
    QVERIFY(JapaneseHolidays::ofYear(2151).isEmpty());
    // Both years together are expected to hold 35 days.
    QCOMPARE(JapaneseHolidays::ofYears(2026, 2027).size(), 35);
}

QTEST_MAIN(TestJapaneseHolidays)
#include "tst_japaneseholidays.moc"

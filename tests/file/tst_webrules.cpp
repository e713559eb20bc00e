// What the web load and the update check decide without the network: the version an update
// notice names, whether it is newer than ours, the address history and the addresses loaded.

#include "file/webload.h"

#include <QtTest>

class TestWebRules : public QObject
{
    Q_OBJECT
private slots:
    void noticeVersion_data();
    void noticeVersion();
    void newerVersionQuestion();
    void history_data();
    void history();
    void loadableAddresses_data();
    void loadableAddresses();
};

void TestWebRules::noticeVersion_data()
{
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("versionText");
    QTest::addColumn<double>("version");
    QTest::addColumn<bool>("newer");

    QTest::newRow("version 2.85") << "version 2.85"
                                  << "2.85" << 2.85 << true;
    QTest::newRow("2.80") << "2.80"
                          << "2.80" << 2.8 << false;
    QTest::newRow("2.8") << "2.8"
                         << "2.8" << 2.8 << false;
    QTest::newRow("no digits") << "version unknown"
                               << "" << 0.0 << false;
    QTest::newRow("empty") << ""
                           << "" << 0.0 << false;
    QTest::newRow("older") << "最新版 2.79 です"
                           << "2.79" << 2.79 << false;
    QTest::newRow("dot before the first digit") << "Ver.3"
                                                << "3" << 3.0 << true;
    QTest::newRow("second dot ends the run") << "2.81.4"
                                             << "2.81" << 2.81 << true;
    QTest::newRow("trailing dot") << "version 3."
                                  << "3." << 3.0 << true;
    QTest::newRow("first run only") << "2.7 (was 9.9)"
                                    << "2.7" << 2.7 << false;
    QTest::newRow("closer than 0.00001 is equal") << "2.800001"
                                                  << "2.800001" << 2.800001 << false;
    QTest::newRow("full-width digits are no digits") << "２.９ 2.9"
                                                     << "2.9" << 2.9 << true;
}

void TestWebRules::noticeVersion()
{
    QFETCH(QString, notice);
    QFETCH(QString, versionText);
    QFETCH(double, version);
    QFETCH(bool, newer);

    QCOMPARE(WebLoad::NoticeVersionText(notice), versionText);
    QCOMPARE(WebLoad::NoticeVersion(notice), version);
    QCOMPARE(WebLoad::IsNewerVersion(WebLoad::NoticeVersion(notice), 2.8), newer);
}

void TestWebRules::newerVersionQuestion()
{
    QCOMPARE(
        WebLoad::NewerVersionQuestion(QStringLiteral("2.85"), 2.8),
        QStringLiteral(
            "現在のバージョン2.80よりも新しいバージョン2.85が公開されています。\nWEBサイトを開きますか？"));
}

void TestWebRules::history_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("after");

    const QString a = QStringLiteral("http://a.example/a.xml");
    const QString b = QStringLiteral("http://b.example/b.xml");
    const QString c = QStringLiteral("https://c.example/c.xml");
    QTest::newRow("into an empty history")
        << QStringList{"", "", "", "", "", ""} << a << QStringList{a, "", "", "", "", ""};
    QTest::newRow("already first") << QStringList{a, b, "", "", "", ""} << a
                                   << QStringList{a, b, "", "", "", ""};
    QTest::newRow("moves up, once") << QStringList{a, b, c, "", "", ""} << c
                                    << QStringList{c, a, b, "", "", ""};
    QTest::newRow("at most six") << QStringList{"1", "2", "3", "4", "5", "6"} << a
                                 << QStringList{a, "1", "2", "3", "4", "5"};
    QTest::newRow("gaps close") << QStringList{a, "", b, "", "", ""} << c << QStringList{c, a, b, "", "", ""};
    QTest::newRow("no password is kept")
        << QStringList{a, "", "", "", "", ""} << "http://user:secret@b.example/b.xml"
        << QStringList{b, a, "", "", "", ""};
}

void TestWebRules::history()
{
    QFETCH(QStringList, before);
    QFETCH(QString, address);
    QFETCH(QStringList, after);

    std::array<QString, 6> history;
    std::copy(before.cbegin(), before.cend(), history.begin());
    WebLoad::AddToHistory(history, address);
    QCOMPARE(QStringList(history.cbegin(), history.cend()), after);
}

void TestWebRules::loadableAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loadable");

    QTest::newRow("http") << "http://example.org/s.xml" << true;
    QTest::newRow("https, any case") << "HTTPS://example.org/s.xml" << true;
    QTest::newRow("ftp") << "ftp://example.org/s.xml" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("no host") << "http://" << false;
    QTest::newRow("no scheme") << "example.org/s.xml" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
}

void TestWebRules::loadableAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, loadable);
    QCOMPARE(WebLoad::IsLoadableAddress(address), loadable);
}

QTEST_GUILESS_MAIN(TestWebRules)
#include "tst_webrules.moc"

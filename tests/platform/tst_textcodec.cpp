#include "platform/textcodec.h"

#include <QtTest>

class TestTextCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cp932RoundTrip_data();
    void cp932RoundTrip();
    void unencodableBecomesQuestionMark();
    void utf8KeepsEverything();
};

void TestTextCodec::cp932RoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("circled one (NEC extension)") << QStringLiteral("①") << QByteArray("\x87\x40");
    QTest::newRow("wave dash as fullwidth tilde") << QStringLiteral("\uFF5E") << QByteArray("\x81\x60");
    QTest::newRow("second byte 0x5C") << QStringLiteral("表") << QByteArray("\x95\x5C");
    QTest::newRow("halfwidth corner brackets") << QStringLiteral("｢｣") << QByteArray("\xA2\xA3");
    QTest::newRow("halfwidth katakana") << QStringLiteral("ｱ") << QByteArray("\xB1");
    QTest::newRow("ascii and backslash") << QStringLiteral("a\\b") << QByteArray("a\\b");
    QTest::newRow("IBM extension") << QStringLiteral("髙") << QByteArray("\xFB\xFC");
}

void TestTextCodec::cp932RoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    bool lossy = true;
    QCOMPARE(TextCodec::toCp932(text, &lossy), bytes);
    QVERIFY(!lossy);
    QCOMPARE(TextCodec::fromCp932(bytes), text);
    QVERIFY(TextCodec::fitsCp932(text));
}

void TestTextCodec::unencodableBecomesQuestionMark()
{
    bool lossy = false;
    QCOMPARE(TextCodec::toCp932(QStringLiteral("a\u00E9表\U0001F600"), &lossy), QByteArray("a?\x95\x5C?"));
    QVERIFY(lossy);
    QVERIFY(!TextCodec::fitsCp932(QStringLiteral("\u00E9")));
}

void TestTextCodec::utf8KeepsEverything()
{
    const QString text = QStringLiteral("①～表｢ｱ\u00E9\U0001F600");
    const QByteArray bytes = TextCodec::encode(text, TextCodec::Encoding::Utf8);
    QCOMPARE(TextCodec::decode(bytes, TextCodec::Encoding::Utf8), text);
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"

/*
 * Checks TextCodec's code page 932 and UTF-8 conversions against Qt's own converters. The
 * round-trip rows cover vendor extensions, halfwidth forms and double-byte codes whose second byte
 * falls in the ASCII range; an unencodable character becomes "?" and sets the lossy flag. Decoder
 * gets each byte stream split in two at every cut and must match a QStringDecoder given the same
 * pieces, and random texts must encode as the windows-31j encoder does. Fixed seeds give the same
 * random rows on every run.
 */
#include "platform/textcodec.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

class TestTextCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cp932RoundTrip_data();
    void cp932RoundTrip();
    void unencodableBecomesQuestionMark();
    void utf8KeepsEverything();
    void piecesDecodeAsTheWhole_data();
    void piecesDecodeAsTheWhole();
    void encodesAsTheConverter();
};

void TestTextCodec::cp932RoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("circled one (NEC extension)") << QStringLiteral("①") << QByteArray("\x87\x40");
    QTest::newRow("wave dash as fullwidth tilde") << QStringLiteral("\uFF5E") << QByteArray("\x81\x60");
    // The second byte equals the ASCII backslash value, yet the pair must still come back as one
    // character.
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
    // The flag starts true, so the test sees toCp932 clear it on a lossless text.
    bool lossy = true;
    QCOMPARE(TextCodec::toCp932(text, &lossy), bytes);
    QVERIFY(!lossy);
    QCOMPARE(TextCodec::fromCp932(bytes), text);
    QVERIFY(TextCodec::fitsCp932(text));
}

void TestTextCodec::unencodableBecomesQuestionMark()
{
    bool lossy = false;
    // Each unencodable character gives one "?", even the emoji stored as a surrogate pair: "a",
    // "?", the two bytes of 表, "?".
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

void TestTextCodec::piecesDecodeAsTheWhole_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    const auto sjis = int(TextCodec::Encoding::ShiftJis);
    const auto utf8 = int(TextCodec::Encoding::Utf8);
    // Code page 932 turns 0x1A, 0x1C and 0x7F into U+001C, U+007F and U+001A.
    QTest::newRow("control codes") << sjis << QByteArray("a\x1a\x1c\x7f<b>\r\n", 9);
    // 0x81 0x40 is the ideographic space: its second byte alone would be "@".
    QTest::newRow("second byte in ASCII") << sjis << QByteArray("\x81\x40\x81\x40x\x82\xa0@", 8);
    QTest::newRow("first byte before <") << sjis << QByteArray("\x81<item >\x88\x9f", 11);
    QTest::newRow("half-width katakana") << sjis << QByteArray("\xb1\xb2<a>\xdf", 7);
    QTest::newRow("utf-8 with mark") << utf8 << QByteArray("\xef\xbb\xbf<a>\xe8\xa8\xad@\xe3<", 12);

    // Random bytes weighted towards what schedule files hold.
    QRandomGenerator random(20);
    const QByteArray alphabet("<> \r\n\"0123456789@AZaz\x81\x82\x88\x9f\xe0\xfc\x40\x7e\x80\xa0\xb1\xfd\xe3\xef\xbf", 36);
    for (int row = 0; row < 40; ++row) {
        QByteArray bytes;
        for (int i = 0; i < 200; ++i)
            bytes += alphabet[random.bounded(alphabet.size())];
        // Odd rows decode as UTF-8 and even rows as Shift JIS, 20 rows of 200 bytes each.
        QTest::addRow("random %d", row) << (row % 2 ? utf8 : sjis) << bytes;
    }
}

// Whatever the cut, the pieces decode to what the converter gives for the same pieces: the
// single bytes widened directly change nothing (a valid character across the cut is kept whole).
void TestTextCodec::piecesDecodeAsTheWhole()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    const auto which = TextCodec::Encoding(encoding);
    const auto converter = [which] {
        // ConvertInitialBom makes the reference keep a leading byte order mark as a character, so
        // Decoder must not drop it either.
        return which == TextCodec::Encoding::Utf8
                   ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
                   : QStringDecoder("windows-31j");
    };
    // The cut runs from 0 to the full size, so an empty first and an empty second piece are both
    // tried.
    for (int cut = 0; cut <= bytes.size(); ++cut) {
        const QByteArrayView first = QByteArrayView(bytes).first(cut);
        const QByteArrayView second = QByteArrayView(bytes).sliced(cut);
        // A new reference for each cut keeps state from the previous cut out of the comparison.
        QStringDecoder reference = converter();
        QString expected = reference.decode(first);
        expected += reference.decode(second);
        TextCodec::Decoder decoder(which);
        QString text;
        decoder.append(text, first);
        decoder.append(text, second);
        // Both texts are printed as UTF-8 hex, so control codes and invisible characters can be
        // told apart.
        if (text != expected)
            QFAIL(qPrintable(QStringLiteral("cut at %1: %2 instead of %3")
                                 .arg(cut)
                                 .arg(QString::fromLatin1(text.toUtf8().toHex()),
                                      QString::fromLatin1(expected.toUtf8().toHex()))));
    }
    // Last, the whole array in one append must match the converter on the whole array.
    QStringDecoder whole = converter();
    QString text;
    TextCodec::Decoder(which).append(text, bytes);
    QCOMPARE(text, QString(whole.decode(bytes)));
}

// Texts of single-byte, double-byte and unencodable characters, lone surrogates and the swapped
// control codes encode as the converter alone encodes them.
void TestTextCodec::encodesAsTheConverter()
{
    // 0xD83D and 0xDE00 form one surrogate pair and 0xDC00 is a lone low surrogate; picking code
    // units at random also makes lone and reversed surrogates.
    const QString alphabet = QStringLiteral("<> \r\n\"09@Az~\\\u001a\u001c\u007f\u00a5\u203e設計ｱ①\u00e9")
                             + QChar(0xD83D) + QChar(0xDE00) + QChar(0xDC00);
    QRandomGenerator random(21);
    for (int row = 0; row < 300; ++row) {
        QString text;
        // Lengths run from 0 to 39, so empty texts are included.
        const int length = random.bounded(40);
        for (int i = 0; i < length; ++i)
            text += alphabet[random.bounded(alphabet.size())];
        QStringEncoder whole("windows-31j");
        const QByteArray expected = whole.encode(text);
        bool lossy = false;
        const QByteArray bytes = TextCodec::toCp932(text, &lossy);
        // toCp932 must report loss exactly when the reference encoder reports an error.
        QCOMPARE(lossy, whole.hasError());
        // Bytes are compared only on lossless texts, since the replacement bytes for lost
        // characters need not agree.
        if (!lossy && bytes != expected)
            QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                 .arg(QString::fromLatin1(text.toUtf8().toHex()), QString::fromLatin1(bytes.toHex()),
                                      QString::fromLatin1(expected.toHex()))));
    }
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"

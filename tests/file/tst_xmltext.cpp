#include "file/xmltext.h"

#include <QTest>

class tst_XmlText : public QObject
{
    Q_OBJECT

private slots:
    void escape_data();
    void escape();
    void controlCharactersAreNeverWritten();
};

void tst_XmlText::escape_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("no tags") << QStringLiteral("工程 A") << QStringLiteral("工程 A");
    QTest::newRow("less") << QStringLiteral("a<b") << QStringLiteral("a\"<\"b");
    QTest::newRow("greater") << QStringLiteral("a>b") << QStringLiteral("a\">\"b");
    QTest::newRow("tag-like") << QStringLiteral("<item >") << QStringLiteral("\"<\"item \">\"");
    QTest::newRow("quotes kept") << QStringLiteral("\"x\"") << QStringLiteral("\"x\"");
    QTest::newRow("empty") << QString() << QString();
}

void tst_XmlText::escape()
{
    QFETCH(QString, plain);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeText(plain), escaped);
    QCOMPARE(UnescapeText(escaped), plain);
}

void tst_XmlText::controlCharactersAreNeverWritten()
{
    // A zero, a bell, an escape and a delete among the text; tab, CR and LF are text.
    const QString held = QStringLiteral("a") + QChar(0) + QStringLiteral("\x07<b\x1b>\tc\r\nd\x7f");
    QCOMPARE(EscapeText(held), QStringLiteral("a\"<\"b\">\"\tc\r\nd"));
    QString out = QStringLiteral("x");
    AppendEscaped(out, held);
    QCOMPARE(out, QStringLiteral("xa\"<\"b\">\"\tc\r\nd"));
}

QTEST_GUILESS_MAIN(tst_XmlText)
#include "tst_xmltext.moc"

/*
 * Checks the scripted prompts and the color conversions. While a ScopedScriptedPrompts exists,
 * prompts() answers from its queue, falls back to fixed answers once the queue is empty, and
 * records each message with its kind.
 */
#include "platform/colorvalue.h"
#include "platform/ui/colors.h"
#include "platform/ui/scriptedprompts.h"

#include <QtTest>

class TestPrompts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scriptedAnswersAndRecords();
    void colorConversion();
};

void TestPrompts::scriptedAnswersAndRecords()
{
    ScopedScriptedPrompts scripted;
    scripted->answers.enqueue(Prompts::Answer::Cancel);
    QCOMPARE(prompts().confirm(QStringLiteral("保存しますか？"), Prompts::Buttons::YesNoCancel),
             Prompts::Answer::Cancel);
    // Unscripted: Yes for Yes/No, Ok for Ok; dialogs are cancelled.
    QCOMPARE(prompts().confirm(QStringLiteral("削除しますか？")), Prompts::Answer::Yes);
    prompts().error(QStringLiteral("<b>エラー</b>"));
    // An unscripted open-file dialog returns an empty name and adds nothing to the message texts,
    // which hold three entries.
    QVERIFY(prompts().openFileName({}).isEmpty());
    QCOMPARE(scripted->messageTexts(),
             QStringList({QStringLiteral("保存しますか？"), QStringLiteral("削除しますか？"),
                          QStringLiteral("<b>エラー</b>")}));
    QCOMPARE(scripted->messages.at(2).kind, Prompts::Kind::Error);
}

void TestPrompts::colorConversion()
{
    // Colors are kept with red in the low byte: 0x0080FF has red 0xFF, green 0x80 and blue 0x00.
    QCOMPARE(Colors::toQColor(0x0080FF), QColor(255, 128, 0));
    QCOMPARE(Colors::toBgr(QColor(255, 128, 0)), 0x0080FF);
    // kNone maps to an invalid QColor, and kWindowText follows the application palette's text
    // color.
    QVERIFY(!Colors::toQColor(ColorValue::kNone).isValid());
    QCOMPARE(Colors::toQColor(ColorValue::kWindowText), QGuiApplication::palette().color(QPalette::Text));
}

// QTEST_MAIN creates a QGuiApplication, which the palette lookup in colorConversion needs.
QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"

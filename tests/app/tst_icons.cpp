// The program's pictures as a user sees them: every toolbar button shows one (found in the icon
// theme without a desktop), the file-mode and event-front buttons show their two states with two
// pictures, and the windows carry the application icon.

#include "settings/settings.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QToolButton>

class TestIcons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { WindowFixture::isolateHome(); }

    void everyToolbarButtonShowsAPicture_data();
    void everyToolbarButtonShowsAPicture();
    void modeButtonPictureFollowsTheMode();
    void eventFrontPictureFollowsTheSetting_data();
    void eventFrontPictureFollowsTheSetting();
    void windowsCarryTheApplicationIcon();
};

namespace {

constexpr int kSmall = 16;

// True when `image` has at least one pixel that is not fully transparent: a picture was drawn.
bool drawsSomething(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 0)
                return true;
    return false;
}

QImage pictureOf(const QIcon &icon, QIcon::State state = QIcon::Off)
{
    return icon.pixmap(QSize(kSmall, kSmall), QIcon::Normal, state).toImage();
}

} // namespace

void TestIcons::everyToolbarButtonShowsAPicture_data()
{
    QTest::addColumn<int>("buttons");
    // Buttons of each bar, the colour palettes included; the font boxes are no buttons.
    QTest::newRow("tlbFile") << 7;
    QTest::newRow("tlbEdit") << 16;
    QTest::newRow("tlbMove") << 10;
    QTest::newRow("tlbFont") << 5;
}

void TestIcons::everyToolbarButtonShowsAPicture()
{
    QFETCH(int, buttons);
    WindowFixture fixture;
    TfrmMain &window = fixture.start();
    auto *toolBar = window.findChild<QToolBar *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(toolBar);
    int seen = 0;
    for (QAction *action : toolBar->actions()) {
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        if (!button)
            continue;
        ++seen;
        const QString name = button->objectName().isEmpty() ? action->objectName() : button->objectName();
        QVERIFY2(!button->icon().isNull(), qPrintable(name));
        QVERIFY2(drawsSomething(pictureOf(button->icon())), qPrintable(name));
        // The button shows the picture alone; its hint still names the command.
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(name));
    }
    QCOMPARE(seen, buttons);
}

void TestIcons::modeButtonPictureFollowsTheMode()
{
    WindowFixture fixture;
    const QString path = fixture.copy(QStringLiteral("writer/small.xml"), QStringLiteral("small.xml"));
    TfrmMain &window = fixture.start({path});
    QAction *mode = window.action(QStringLiteral("btnOpenMode2"));
    const QImage inEditMode = pictureOf(mode->icon());
    QVERIFY(drawsSomething(inEditMode));

    mode->trigger();
    QVERIFY(window.isReferenceMode());
    const QImage inReferenceMode = pictureOf(mode->icon());
    QVERIFY(drawsSomething(inReferenceMode));
    QVERIFY(inReferenceMode != inEditMode);

    // Back in edit mode (no reload), the first picture returns.
    fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
    fixture.prompts().answers.enqueue(Prompts::Answer::No);
    mode->trigger();
    QVERIFY(!window.isReferenceMode());
    QCOMPARE(pictureOf(mode->icon()), inEditMode);

    // "/V" pins reference mode: the same picture, on a disabled button.
    WindowFixture pinned;
    TfrmMain &readOnly = pinned.start(
        {pinned.copy(QStringLiteral("writer/small.xml"), QStringLiteral("small.xml")), QStringLiteral("/V")});
    QAction *pinnedMode = readOnly.action(QStringLiteral("btnOpenMode2"));
    QVERIFY(!pinnedMode->isEnabled());
    QCOMPARE(pictureOf(pinnedMode->icon()), inReferenceMode);
}

void TestIcons::eventFrontPictureFollowsTheSetting_data()
{
    QTest::addColumn<bool>("eventFront");
    QTest::newRow("events in front") << true;
    QTest::newRow("charts in front") << false;
}

void TestIcons::eventFrontPictureFollowsTheSetting()
{
    QFETCH(bool, eventFront);
    WindowFixture fixture;
    Settings settings;
    settings.EventFront = eventFront;
    TfrmMain &window = fixture.start({fixture.writeSettings(settings)});

    QAction *command = window.action(QStringLiteral("actEventFront"));
    QCOMPARE(command->isChecked(), eventFront);
    // The menu entry follows the command.
    QCOMPARE(window.action(QStringLiteral("mitEventFront"))->isChecked(), eventFront);
    // One picture for each state of the setting.
    const QImage on = pictureOf(command->icon(), QIcon::On);
    const QImage off = pictureOf(command->icon(), QIcon::Off);
    QVERIFY(drawsSomething(on));
    QVERIFY(drawsSomething(off));
    QVERIFY(on != off);
    auto *button = qobject_cast<QToolButton *>(
        window.findChild<QToolBar *>(QStringLiteral("tlbEdit"))->widgetForAction(command));
    QVERIFY(button);
    QCOMPARE(button->isChecked(), eventFront);
}

void TestIcons::windowsCarryTheApplicationIcon()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.start();
    const QIcon icon = window.windowIcon();
    QVERIFY(drawsSomething(pictureOf(icon)));
    // The application's icon, so the dialogs and the about box carry it too.
    QCOMPARE(QApplication::windowIcon().cacheKey(), icon.cacheKey());
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"

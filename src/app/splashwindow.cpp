/*
 * Shows a small splash window for a fixed time before the main window appears. `ShowSplash` blocks
 * its caller and returns when a local event loop has run for 1200 ms. The widget lives on the
 * stack, so it disappears when the function returns. An environment variable or the offscreen
 * platform skips the splash entirely, so batch runs do not wait.
 */
#include "app/splashwindow.h"

#include "app/appicons.h"
#include "settings/settingsstore.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kSplashMilliseconds = 1200;
constexpr int kIconSize = 64;

} // namespace

bool SplashSkipped()
{
    // The variable only has to be set; its value is not read.
    return qEnvironmentVariableIsSet("KELVARO_NO_SPLASH") ||
           QGuiApplication::platformName() == QLatin1String("offscreen");
}

void ShowSplash()
{
    if (SplashSkipped())
        return;
    // A stack widget with no parent is destroyed, and so closed, when ShowSplash returns.
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.setObjectName(QStringLiteral("frmSplash"));
    splash.setFixedSize(249, 107);
    splash.setAutoFillBackground(true);
    QPalette palette = splash.palette();
    palette.setColor(QPalette::Window, QColor(0x2f, 0x5f, 0x9f));
    palette.setColor(QPalette::WindowText, Qt::white);
    splash.setPalette(palette);
    // The application icon at the left, the product name and version beside it.
    auto *layout = new QHBoxLayout(&splash);
    layout->setContentsMargins(16, 8, 16, 8);
    auto *picture = new QLabel(&splash);
    picture->setObjectName(QStringLiteral("imgSplashIcon"));
    picture->setPixmap(AppIcons::application().pixmap(kIconSize, kIconSize));
    layout->addWidget(picture);
    auto *texts = new QVBoxLayout;
    auto *name = new QLabel(QStringLiteral("けるばろ２"), &splash);
    name->setTextFormat(Qt::PlainText);
    QFont big = name->font();
    big.setPointSize(20);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto *version = new QLabel(QStringLiteral("Version %1").arg(QLatin1String(kSettingsVersion)), &splash);
    version->setTextFormat(Qt::PlainText);
    version->setAlignment(Qt::AlignCenter);
    texts->addWidget(name);
    texts->addWidget(version);
    // The stretch of 1 gives the name and version all the width left beside the icon.
    layout->addLayout(texts, 1);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        splash.move(screen->availableGeometry().center() - splash.rect().center());
    splash.show();

    QEventLoop loop;
    QTimer::singleShot(kSplashMilliseconds, &loop, &QEventLoop::quit);
    // Keeps the splash painted while waiting, but ignores clicks and keys. The timer is tied to
    // the loop, so its quit ends exec() after 1200 ms.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

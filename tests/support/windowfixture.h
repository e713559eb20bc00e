#pragma once

#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/ui/scriptedprompts.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A started main window for the window tests. Call `isolateHome()` once in initTestCase so the
// settings and data folders never reach the real user's; each fixture then has its own program,
// data and work folders in a temporary folder, the clock fixed at 2026-12-13 10:00 and every
// prompt answered by a script.
class WindowFixture
{
public:
    static void isolateHome()
    {
        static QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    }

    WindowFixture()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
        const QString root = m_dir.path() + QLatin1Char('/');
        folders.programFolder = root + QStringLiteral("program/");
        folders.dataFolder = root + QStringLiteral("data/");
        workFolder = root + QStringLiteral("work/");
        for (const QString &folder : {folders.programFolder, folders.dataFolder, workFolder})
            QDir().mkpath(folder);
        // A holiday file without holidays: the window starts as it does for a user who has run the
        // program before, so the first start's holiday question stays out of the tests' way.
        QFile calendar(folders.dataFolder + QStringLiteral("Date.ini"));
        if (!calendar.open(QIODevice::WriteOnly))
            qWarning("the holiday file was not written");
        m_prompts = std::make_unique<ScopedScriptedPrompts>();
    }

    ~WindowFixture()
    {
        window.reset();
        m_prompts.reset();
        Clock::setFixed(QDateTime());
        QDir::setCurrent(QDir::tempPath());
    }

    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    // Copies `source` (a path, or a name under the test data folder) into the work folder as
    // `name`, writable; the copy's path.
    QString copy(const QString &source, const QString &name)
    {
        const QString from = QFileInfo(source).isAbsolute() ? source : QStringLiteral(KELVARO_TEST_DATA "/") + source;
        const QString path = workFolder + name;
        QFile::remove(path);
        if (!QFile::copy(from, path))
            return QString();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // Writes `settings` as a settings file in the work folder; its path, to pass on the command
    // line.
    QString writeSettings(const Settings &settings, const QString &name = QStringLiteral("test.ini"))
    {
        const QString path = workFolder + name;
        if (!SaveSettings(path, settings))
            qWarning("the settings file was not written");
        return path;
    }

    // Starts the window with `arguments` after the program name, shows it and waits until it is
    // painted.
    TfrmMain &start(const QStringList &arguments = {})
    {
        window = CreateMainWindow(QStringList{QStringLiteral("kelvaro2")} + arguments, folders);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
        QCoreApplication::processEvents();
        return *window;
    }

    // Starts the window on a copy of the bundled sample schedule.
    TfrmMain &startOnSample()
    {
        return start({copy(QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml"), QStringLiteral("sample.xml"))});
    }

    ScriptedPrompts &prompts() { return **m_prompts; }

    StartupFolders folders;
    QString workFolder;
    std::unique_ptr<TfrmMain> window;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScopedScriptedPrompts> m_prompts;
};

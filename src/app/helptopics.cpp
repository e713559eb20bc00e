/*
 * Opens the program's help. A compiled help file in the program folder is opened through the
 * desktop when it exists and a viewer accepts it. Otherwise the help window shows the guide from
 * the "help" folder, or the built-in page when the guide is missing. ShowHelpWindow keeps one
 * window per owner and finds it again by its object name.
 */
#include "helptopics.h"

#include "app/helpwindow.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Its headings carry `<a name="...">` anchors in the form that HelpWindow::readSections looks for,
// so the contents list works without the guide too.
const char kHelpPage[] = R"(<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<title>けるばろ２ ヘルプ</title>
<style>
body { font-family: "Noto Sans CJK JP", sans-serif; margin: 2em; line-height: 1.6; }
h1 { font-size: 1.4em; border-bottom: 1px solid #888; }
h2 { font-size: 1.1em; margin-top: 1.5em; }
</style>
</head>
<body>
<h1>けるばろ２の概要</h1>
<p>けるばろ２は、稼働日カレンダーの上でガントチャート形式のスケジュールを作成・編集するソフトです。</p>
<h2><a name="screen"></a>画面の構成</h2>
<ul>
<li>左側の項目パネルに項目（行）が並び、右側のチャート領域に各項目のチャートやイベント、メモを配置します。</li>
<li>上部の日付欄には日付とタイムスケール切り替えボタンがあります。</li>
<li>下部の負荷グラフには、チャートの負荷が日ごとに表示されます。</li>
</ul>
<h2><a name="basics"></a>基本的な操作</h2>
<ul>
<li>スケジュールの作成・保存は「ファイル」メニューから行います。</li>
<li>項目やチャートの追加・削除は「編集」メニュー、ツールバー、または右クリックメニューから行います。</li>
<li>休日の設定は「設定」メニューの「カレンダー」で行います。</li>
<li>ツールバーやステータスバーの表示・非表示は「表示」メニューで切り替えます。</li>
</ul>
</body>
</html>
)";

} // namespace

QString BundledHelpHtml()
{
    return QString::fromUtf8(kHelpPage);
}

QString GuidePath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("help/index.html"));
}

void OpenHelpTopics(QWidget *owner, const QString &programFolder)
{
    const QString chm = QDir(programFolder).filePath(QStringLiteral("Kelvaro2.chm"));
    // The help file is used only when it is a regular file and the desktop accepts it; any other
    // case falls through to the help window.
    if (QFileInfo(chm).isFile() && prompts().openUrl(QUrl::fromLocalFile(chm)))
        return;
    ShowHelpWindow(owner, programFolder);
}

HelpWindow *ShowHelpWindow(QWidget *owner, const QString &programFolder, const QString &topic)
{
    // The lookup searches only direct children named "frmHelp", the name the HelpWindow
    // constructor sets. Without an owner a new window is made on every call.
    auto *window = owner ? owner->findChild<HelpWindow *>(QStringLiteral("frmHelp"), Qt::FindDirectChildrenOnly)
                         : nullptr;
    if (!window) {
        const QString guide = GuidePath(programFolder);
        // An empty path makes the window show the built-in page.
        window = new HelpWindow(QFileInfo(guide).isFile() ? guide : QString(), owner);
        // A window of its own beside its owner, also beside a modal dialog that asked for it.
        window->setWindowFlag(Qt::Window);
    }
    // An empty topic leaves the page where it is.
    if (!topic.isEmpty())
        window->showTopic(topic);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

#pragma once

#include <QString>

#include <array>

// What the web load and the update check decide without the network: which addresses may be
// loaded, the address history, and the version of an update notice.
namespace WebLoad {

inline const QString kCaption = QStringLiteral("WEB上のデータを読み込む");
inline const QString kConnecting = QStringLiteral("接続中．．．");
inline const QString kReading = QStringLiteral("読み込み中．．．");
inline const QString kOnlyHttp =
    QStringLiteral("http:// または https:// で始まるアドレスを指定してください。");
inline const QString kTimedOut = QStringLiteral("サーバーから応答がありません。");
inline const QString kDeadlinePassed = QStringLiteral("時間切れです。");
inline const QString kTooLarge = QStringLiteral("ファイルが大きすぎます。");
inline const QString kNoUpdateInfo = QStringLiteral("更新情報がありません。");
inline const QString kLatestVersion = QStringLiteral("お使いのバージョンは最新です。");

// The version of this program as the update check compares it.
constexpr double kCurrentVersion = 2.8;

// Only web addresses are loaded: http or https with a host.
bool IsLoadableAddress(const QString &address);

// Puts `address`, without any "user:password@" part, first in `history`, followed by the earlier
// entries in their order, skipping the same address and empty entries; the rest is emptied.
void AddToHistory(std::array<QString, 6> &history, const QString &address);

// The version an update notice names: the first run of digits anywhere in the text, which may
// carry one "." after its first digit. Empty when the text holds no digit.
QString NoticeVersionText(const QString &notice);
// That run read as a number; 0 when there is none.
double NoticeVersion(const QString &notice);
// Whether `published` is a later version than `current` (versions closer than 0.00001 are equal).
bool IsNewerVersion(double published, double current = kCurrentVersion);
// "現在のバージョン2.80よりも新しいバージョン…が公開されています。" and the question to open the
// web page.
QString NewerVersionQuestion(const QString &publishedText, double current = kCurrentVersion);

} // namespace WebLoad

// Every text the update path shows, in one place: window titles, labels, buttons and the
// details of its failure boxes.
#pragma once

#include <QString>

namespace vok::update::messages {

// The check.
inline const QString CHECK_TITLE = QStringLiteral("VOK 更新");
inline const QString UP_TO_DATE = QStringLiteral("已是最新版本 v%1");  // the running version
inline const QString CHECK_FAILED_TITLE = QStringLiteral("检查更新失败");
inline const QString CHECK_FAILED = QStringLiteral("无法连接更新服务器：\n%1");
inline const QString NOT_HTTPS =
    QStringLiteral("更新地址必须是以 https:// 开头的安全地址，现在是“%1”。");
inline const QString MISSING_ADDRESS = QStringLiteral("没有设置更新地址。");
inline const QString TIMED_OUT = QStringLiteral("服务器 %1 秒都没有回应，已超时。");
inline const QString TOO_LARGE = QStringLiteral("服务器发来的内容太大了（超过 %1 KB）。");
inline const QString NOT_UTF8 = QStringLiteral("更新信息不是 UTF-8 文本。");
inline const QString NOT_JSON = QStringLiteral("更新信息不是有效的 JSON。");
inline const QString NOT_OBJECT = QStringLiteral("更新信息不是 JSON 对象。");

// The "new version" window.
inline const QString AVAILABLE_TITLE = QStringLiteral("发现新版本");
inline const QString AVAILABLE_HEADING = QStringLiteral("🎉 发现新版本 v%1");
inline const QString CURRENT_VERSION = QStringLiteral("当前版本 v%1");
inline const QString NO_NOTES = QStringLiteral("（无更新说明）");
inline const QString UNKNOWN_VERSION = QStringLiteral("?");
inline const QString UPDATE_NOW = QStringLiteral("立即更新");
inline const QString LATER = QStringLiteral("稍后提醒");

// The download.
inline const QString FAILED_TITLE = QStringLiteral("更新失败");
inline const QString NO_SETUP_URL = QStringLiteral("未获取到更新下载地址，请前往官网手动下载。");
inline const QString DOWNLOAD_FAILED = QStringLiteral("下载出错：\n%1");
inline const QString PROGRESS_TITLE = QStringLiteral("VOK 更新");
inline const QString PROGRESS_HEADING = QStringLiteral("正在下载 VOK 更新...");
inline const QString PREPARING = QStringLiteral("准备中...");
inline const QString PERCENT = QStringLiteral("正在下载更新... %1%");
inline const QString SETUP_NOT_HTTPS =
    QStringLiteral("安装程序的下载地址必须是以 https:// 开头的安全地址，现在是“%1”。");
inline const QString WRITE_FAILED = QStringLiteral("无法写入安装程序文件：%1");

// The check of what was downloaded: nothing is started unless it passes.
inline const QString NOT_STARTED = QStringLiteral("为了安全，没有启动它，请前往官网手动下载。");
inline const QString NO_KEY = QStringLiteral(
    "这个 VOK 没有配置安装程序的签名公钥，无法确认下载的安装程序是真的。\n"
    "请前往官网手动下载。");
inline const QString BAD_KEY = QStringLiteral(
    "这个 VOK 配置的签名公钥不是有效的 Ed25519 公钥，无法确认下载的安装程序是真的。\n"
    "请前往官网手动下载。");
inline const QString NO_SIGNATURE = QStringLiteral("没有取到安装程序的签名：\n%1\n");
inline const QString MALFORMED_SIGNATURE = QStringLiteral("安装程序的签名文件格式不对。\n");
inline const QString WRONG_SIGNATURE =
    QStringLiteral("安装程序的签名对不上，文件可能下载坏了，或者被人改过。\n");
inline const QString CANNOT_CHECK = QStringLiteral("这台电脑上无法检查安装程序的签名。\n");
inline const QString UNREADABLE_INSTALLER = QStringLiteral("无法读取下载的安装程序：%1\n");
inline const QString NOT_CODE_SIGNED =
    QStringLiteral("安装程序没有有效的数字签名（错误码 0x%1）。\n");

// The launch.
inline const QString LAUNCH_FAILED = QStringLiteral("无法启动安装程序：\n%1");

// The changelog window.
inline const QString CHANGELOG_TITLE = QStringLiteral("VOK v%1 更新日志");
inline const QString CHANGELOG_HEADING = QStringLiteral("📜 更新日志");
inline const QString CHANGELOG_HEADER = QStringLiteral("版本      日期      更新内容");

}  // namespace vok::update::messages

/*
 * Builds the texts the update window shows, each through QCoreApplication::translate under the
 * "UpdateTexts" context, so an installed translator can replace any of them. statusLine and
 * failureReason turn the downloader's status numbers and outcomes into text. The remaining
 * functions return a fixed text or fill one %1 placeholder with their argument. progressBlock
 * hands its work to ProgressBlockFormatter.
 */
#include "update/UpdateTexts.h"

#include "update/ProgressBlockFormatter.h"

#include <QCoreApplication>

namespace UpdateTexts {

// Each number from 1 to 11 has its own text; any other number, including 0 and negatives, falls to
// the default branch. The chosen text is always appended to the same translated prefix.
QString statusLine(int status) {
    QString text;
    switch (status) {
    case 1:
        text = QCoreApplication::translate("UpdateTexts", "连接服务器...");
        break;
    case 2:
        text = QCoreApplication::translate("UpdateTexts", "发送请求...");
        break;
    case 3:
        text = QCoreApplication::translate("UpdateTexts", "获取远程文件信息...");
        break;
    case 4:
        text = QCoreApplication::translate("UpdateTexts", "下载数据...");
        break;
    case 5:
        text = QCoreApplication::translate("UpdateTexts", "停止下载");
        break;
    case 6:
        text = QCoreApplication::translate("UpdateTexts", "下载完成");
        break;
    case 7:
        text = QCoreApplication::translate("UpdateTexts", "连接服务器失败");
        break;
    case 8:
        text = QCoreApplication::translate("UpdateTexts", "发送请求失败");
        break;
    case 9:
        text = QCoreApplication::translate("UpdateTexts", "连接服务器");
        break;
    case 10:
        text = QCoreApplication::translate("UpdateTexts", "无法保存文件");
        break;
    case 11:
        text = QCoreApplication::translate("UpdateTexts", "文件签名无法验证");
        break;
    default:
        text = QCoreApplication::translate("UpdateTexts", "更新被中止");
        break;
    }
    return QCoreApplication::translate("UpdateTexts", "连接状态： ") + text;
}

// Completed, Stopped and Unverified give an empty reason, and LocalFileError gives a fixed reason.
// Only Failed reaches the HTTP checks below.
QString failureReason(Downloader::Outcome outcome, int httpStatus) {
    switch (outcome) {
    case Downloader::Outcome::Completed:
    case Downloader::Outcome::Stopped:
    case Downloader::Outcome::Unverified: // told by its own status and message, naming the file
        return {};
    case Downloader::Outcome::LocalFileError:
        return QCoreApplication::translate("UpdateTexts", "无法写入程序目录");
    case Downloader::Outcome::Failed:
        break;
    }
    // A status of 0 means no HTTP answer was received, so the connection text is chosen before any
    // range check.
    if (httpStatus == 0)
        return QCoreApplication::translate("UpdateTexts", "无法连接服务器");
    // 404 and 410 share the missing-file text. Other codes outside 200 to 299 show their number;
    // for example, 503 fills %1 with "503".
    if (httpStatus == 404 || httpStatus == 410)
        return QCoreApplication::translate("UpdateTexts", "服务器上没有该文件");
    if (httpStatus < 200 || httpStatus > 299)
        return QCoreApplication::translate("UpdateTexts", "服务器返回错误（%1）").arg(httpStatus);
    // A Failed outcome with a 2xx status means the server answered but the body did not arrive
    // whole.
    return QCoreApplication::translate("UpdateTexts", "传输中断");
}

// Spells the prefix with the space after the colon, as statusLine does, unlike the lists texts
// below.
QString transferFailed(const QString& reason) {
    return QCoreApplication::translate("UpdateTexts", "连接状态： 下载失败：%1").arg(reason);
}

QString runStopped() {
    return QCoreApplication::translate("UpdateTexts", "连接状态： 更新被中止");
}

QString shortestDecimal(double value) {
    // 'g' drops trailing zeros and switches to an exponent only far outside the range of
    // sizes and speeds shown here.
    return QString::number(value, 'g', 15);
}

// A fresh formatter on every call, so nothing carries over from one progress report to the next.
QString progressBlock(int received, int fileSize, int speed) {
    ProgressBlockFormatter formatter;
    return formatter.format(received, fileSize, speed);
}

QString listsDownloading() {
    return QCoreApplication::translate("UpdateTexts", "链接状态：下载更新列表...");
}
QString listsDownloaded() {
    return QCoreApplication::translate("UpdateTexts", "链接状态：更新列表下载完成...");
}
QString listsFailed(const QString& reason) {
    return QCoreApplication::translate("UpdateTexts", "链接状态：更新列表下载失败：%1").arg(reason);
}
QString mainProgramDownloading() {
    return QCoreApplication::translate("UpdateTexts", "连接状态：下载主程序");
}
QString databaseDownloading() {
    return QCoreApplication::translate("UpdateTexts", "连接状态：下载黑名单网址数据库");
}

// %1 takes the file name exactly as the caller passes it, without adding a path.
QString signatureFailed(const QString& fileName) {
    return QCoreApplication::translate("UpdateTexts",
                                       "文件“%1”的签名无法验证：它没有被安装，也没有被启动。")
        .arg(fileName);
}

// These four return only the label prefixes; the caller appends the version text.
QString installedProgramPrefix() {
    return QCoreApplication::translate("UpdateTexts", "Orvalin程序版本：");
}
QString installedDatabasePrefix() {
    return QCoreApplication::translate("UpdateTexts", "词库版本：");
}
QString serverProgramPrefix() {
    return QCoreApplication::translate("UpdateTexts", "Orvalin主程序版本：");
}
QString serverDatabasePrefix() {
    return QCoreApplication::translate("UpdateTexts", "黑名单网址数据库版本：");
}

} // namespace UpdateTexts

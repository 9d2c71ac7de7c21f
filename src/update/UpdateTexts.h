#pragma once

#include "update/Downloader.h"

#include <QString>

// What the update window writes into its status line and progress block.
namespace UpdateTexts {

// "连接状态： " followed by the text for one of the downloader's status numbers.
QString statusLine(int status);

// Why a transfer failed, in a few words a user can act on: the server could not be reached,
// it has no such file, it answered with an error, the transfer broke off (or stalled), or
// the file could not be written here. Empty for a transfer that did not fail (completed or
// stopped by the user). httpStatus is that of the answer, 0 when none arrived.
QString failureReason(Downloader::Outcome outcome, int httpStatus);
// The status line after a failed transfer ("连接状态： 下载失败：无法连接服务器").
QString transferFailed(const QString& reason);
// The status line at the end of a run the user stopped.
QString runStopped();

// The three-line progress block (lines joined by CR LF) for one progress report:
// the percent of the announced size, rounded half to even and written as "45.0", the
// kilobytes received and the speed in kilobytes per second, each in the shortest decimal
// form. A speed of 0 shows as 10 bytes per second; an unknown size shows 0.0 %.
QString progressBlock(int received, int fileSize, int speed);

// A number as the shortest general decimal text of up to 15 significant digits
// (0.9765625, 2, 1.0009765625).
QString shortestDecimal(double value);

// The window's own status texts, spelt as the window has always spelt them (without the
// space the downloader's texts have after the colon).
QString listsDownloading();
QString listsDownloaded();
// In place of listsDownloaded() when a version list could not be fetched this time.
QString listsFailed(const QString& reason);
QString mainProgramDownloading();
QString databaseDownloading();

// Tells that a fetched file ("ProgramNew.exe") was refused for its signature.
QString signatureFailed(const QString& fileName);

// The prefixes of the four version labels.
QString installedProgramPrefix();
QString installedDatabasePrefix();
QString serverProgramPrefix();
QString serverDatabasePrefix();

} // namespace UpdateTexts

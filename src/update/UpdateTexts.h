#pragma once

#include <QString>

// What the update window writes into its status line and progress block.
namespace UpdateTexts {

// "连接状态： " followed by the text for one of the downloader's status numbers.
QString statusLine(int status);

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

#pragma once

#include <QByteArray>
#include <QString>

// The small text files the update compares: the installed versions ("\programversion.lst",
// "\keywordversion.lst"), the server's ("\webprogramversion.lst", "\webkeywordversion.lst")
// and the important-update notice ("\importantinfo.lst").
namespace VersionList {

// The largest list read, far beyond any version list or notice: a larger file is not one of
// ours, and the update stops fetching a list at this size.
constexpr qint64 kMaxBytes = 1024 * 1024;

// The content of a list: its GBK text split into lines (CR LF and a lone CR end a line, a
// lone LF stays inside it) and joined again without any separator. Never fails: any bytes
// give some text, none give the empty text.
QString contentOf(const QByteArray& bytes);

// The content of the list at `relativeName` in the application folder ("\keywordversion.lst");
// a list that is missing, unreadable or unreasonably large reads as empty.
QString read(const QString& relativeName);

// Whether the server's version text is newer than the local one: greater in plain UTF-16
// code-unit order, so versions are expected in a fixed layout ("2.00.0074"). An empty server
// text is never newer; an empty local text makes any other text newer.
bool isNewer(const QString& serverVersion, const QString& localVersion);

} // namespace VersionList

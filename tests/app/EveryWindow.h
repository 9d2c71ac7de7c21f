#pragma once

#include "access/ui/LoginWindow.h"
#include "access/ui/PasswordWindow.h"
#include "keywords/ui/HistoryWindow.h"
#include "keywords/ui/KeywordWindow.h"
#include "protect/ui/ProtectionWindow.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/WindowRegistry.h"
#include "update/ui/AboutWindow.h"
#include "update/ui/AnnouncementWindow.h"
#include "update/ui/DownloadNotification.h"
#include "update/ui/UpdateWindow.h"

#include <QtTest>

#include <functional>

// One data row per window a user reaches from the main window, each a function that opens it
// (the download notification showing `notification`); the caller adds the column
// std::function<QWidget*()> "open" and any rows of its own.
inline void addEveryWindowRow(const QString& notification) {
    using Open = std::function<QWidget*()>;
    QTest::newRow("main") << Open([] { return &WindowRegistry::show<MainWindow>(); });
    QTest::newRow("login") << Open([] { return &WindowRegistry::show<LoginWindow>(); });
    QTest::newRow("password") << Open([] { return &WindowRegistry::show<PasswordWindow>(); });
    QTest::newRow("protection") << Open([] { return &WindowRegistry::show<ProtectionWindow>(); });
    QTest::newRow("keywords") << Open([] { return &WindowRegistry::show<KeywordWindow>(); });
    QTest::newRow("history") << Open([] { return &WindowRegistry::show<HistoryWindow>(); });
    QTest::newRow("update") << Open([] { return &WindowRegistry::show<UpdateWindow>(); });
    QTest::newRow("download notification") << Open([notification] {
        showDownloadNotification(notification);
        return &WindowRegistry::get<DownloadNotification>();
    });
    QTest::newRow("announcement") << Open(
        [] { return &WindowRegistry::show<AnnouncementWindow>(); });
    QTest::newRow("about") << Open([] { return &WindowRegistry::show<AboutWindow>(); });
}

#include "UpdateServer.h"
#include "platform/EventPump.h"
#include "update/Downloader.h"
#include "update/UpdateProcedure.h"
#include "update/VersionList.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Everything the procedure showed, in order, and the downloader's statuses per transfer.
struct RecordingView : UpdateView {
    QStringList statusLines;
    QString important;
    QStringList importantShown;
    QString serverProgram = QStringLiteral("<unset>");
    QString serverDatabase = QStringLiteral("<unset>");
    QStringList announced;

    void setStatusLine(const QString& text) override { statusLines << text; }
    void setImportantUpdate(const QString& text) override { important = text; }
    void showImportantUpdate(const QString& text) override { importantShown << text; }
    void setServerProgramVersion(const QString& v) override { serverProgram = v; }
    void setServerDatabaseVersion(const QString& v) override { serverDatabase = v; }
    void announce(const QString& message) override { announced << message; }
    void tellSignatureFailed(const QString& fileName) override { unverified << fileName; }
    QStringList unverified;
};

const QString kImportantDone = QStringLiteral("下载重大更新列表完成");
const QString kSetupDone = QStringLiteral("Orvalin安装包下载完成");
const QString kKeywordListDone = QStringLiteral("关键词列表更新信息下载成功");
const QString kProgramListDone = QStringLiteral("Orvalin服务器版本获取成功");
const QString kProgramDone = QStringLiteral("Orvalin主程序下载成功");
const QString kDatabaseDone = QStringLiteral("Orvalin词库下载成功");

const QString kImportantPath = QStringLiteral("/tessal/importantinfo.lst");
const QString kSetupPath = QStringLiteral("/tessalsetup.exe");
const QString kKeywordListPath = QStringLiteral("/update/tessal/keywordversion.lst");
const QString kProgramListPath = QStringLiteral("/update/tessal/programversion.lst");
const QString kProgramPath = QStringLiteral("/tessal/ProgramNew.exe");
const QString kDatabasePath = QStringLiteral("/tessal/keyword.exe");

} // namespace

class TestUpdateProcedure : public QObject {
    Q_OBJECT
    // The runs yield here as they would under the update window's long operation.
    platform::YieldPermit yielding_;

private slots:
    // What a run fetches, announces and starts, for the versions on both sides.
    void run_data() {
        QTest::addColumn<QByteArray>("important");
        QTest::addColumn<QByteArray>("serverProgram");
        QTest::addColumn<QByteArray>("serverDatabase");
        QTest::addColumn<QStringList>("fetched");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QStringList>("started");

        const QStringList lists{kImportantPath, kKeywordListPath, kProgramListPath};
        const QStringList listsDone{kKeywordListDone, kProgramListDone};
        QTest::newRow("both newer")
            << QByteArray() << QByteArray("2.00.0100\r\n") << QByteArray("2026.12.12\r\n")
            << lists + QStringList{kProgramPath, kDatabasePath}
            << listsDone + QStringList{kProgramDone, kDatabaseDone}
            << QStringList{"ProgramNew.exe", "keyword.exe"};
        QTest::newRow("identical versions")
            << QByteArray() << QByteArray("2.00.0074\r\n") << QByteArray("2026.12.01\r\n") << lists
            << listsDone << QStringList{};
        QTest::newRow("database newer only")
            << QByteArray() << QByteArray("2.00.0074") << QByteArray("2026.12.02")
            << lists + QStringList{kDatabasePath} << listsDone + QStringList{kDatabaseDone}
            << QStringList{"keyword.exe"};
        QTest::newRow("server version older")
            << QByteArray() << QByteArray("2.00.0070") << QByteArray("2026.11.30") << lists
            << listsDone << QStringList{};
        // "请立即升级" in GBK: the notice is shown and the package fetched, never started.
        QTest::newRow("important update")
            << QByteArray("\xc7\xeb\xc1\xa2\xbc\xb4\xc9\xfd\xbc\xb6\r\n") << QByteArray("2.00.0074")
            << QByteArray("2026.12.01")
            << QStringList{kImportantPath, kSetupPath, kKeywordListPath, kProgramListPath}
            << QStringList{kImportantDone, kSetupDone} + listsDone << QStringList{};
    }
    void run() {
        QFETCH(QByteArray, important);
        QFETCH(QByteArray, serverProgram);
        QFETCH(QByteArray, serverDatabase);
        QFETCH(QStringList, fetched);
        QFETCH(QStringList, announced);
        QFETCH(QStringList, started);

        UpdateServer s;
        s.layOut(serverProgram, serverDatabase, important);
        s.install("2.00.0074\r\n", "2026.12.01\r\n");
        QVERIFY(s.start());
        Downloader downloader;
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.01")));

        QCOMPARE(s.fetched(), fetched);
        QCOMPARE(view.announced, announced);
        QCOMPARE(view.serverProgram, VersionList::contentOf(serverProgram));
        QCOMPARE(view.serverDatabase, VersionList::contentOf(serverDatabase));
        QCOMPARE(view.important, VersionList::contentOf(important));
        QCOMPARE(view.importantShown,
                 important.isEmpty() ? QStringList{} : QStringList{view.important});
        for (const QString& program : started)
            QTRY_VERIFY2(s.ran(program), qPrintable(program));
        for (const QString& program :
             {QStringLiteral("ProgramNew.exe"), QStringLiteral("keyword.exe")})
            if (!started.contains(program))
                QVERIFY2(!s.ran(program), qPrintable(program));
        QVERIFY(!s.ran(QStringLiteral("tessalsetup.exe")));
        QCOMPARE(view.statusLines.first(), QStringLiteral("链接状态：下载更新列表..."));
        QCOMPARE(view.statusLines.at(1), QStringLiteral("链接状态：更新列表下载完成..."));
    }

    void serversUnreachable() {
        UpdateServer s;
        UpdateServer::useHost(QStringLiteral("127.0.0.1:1")); // nothing listens there
        platform::setAppDir(s.app.path());
        writeFileBytes(s.appFile(QStringLiteral("programversion.lst")), "2.00.0074");
        Downloader downloader;
        QList<int> statuses;
        connect(&downloader, &Downloader::statusChanged, [&](int st) { statuses << st; });
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QString()));

        QCOMPARE(statuses, (QList<int>{1, 2, 8, 6, 1, 2, 8, 6, 1, 2, 8, 6}));
        QVERIFY(view.announced.isEmpty());
        QCOMPARE(view.serverProgram, QString());
        QCOMPARE(view.serverDatabase, QString());
        QVERIFY(view.importantShown.isEmpty());
        const QStringList left = QDir(s.app.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{"programversion.lst"});
        // Each failed transfer is told as failed, and the run ends saying the lists were not
        // fetched, never "下载完成".
        const QString failed = QStringLiteral("连接状态： 下载失败：无法连接服务器");
        QCOMPARE(view.statusLines,
                 (QStringList{failed, QStringLiteral("链接状态：下载更新列表..."), failed, failed,
                              QStringLiteral("链接状态：更新列表下载失败：无法连接服务器")}));
    }

    // A transfer that fails in any way is told on the status line with its reason; the lists'
    // closing line says they were not fetched; nothing of the failed list is announced.
    void failedListTransferIsTold_data() {
        QTest::addColumn<QString>("path"); // where the keyword list is fetched from
        QTest::addColumn<QString>("reason");
        QTest::newRow("file missing") << "/update/tessal/nothing.lst"
                                      << "服务器上没有该文件";
        QTest::newRow("server error") << "/_/status/500"
                                      << "服务器返回错误（500）";
        QTest::newRow("body cut off") << "/_/cut/2000/700"
                                      << "传输中断";
        QTest::newRow("stalled") << "/_/stall/2000/700"
                                 << "传输中断";
        QTest::newRow("folder where the list goes") << ""
                                                    << "无法写入程序目录";
    }
    void failedListTransferIsTold() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        UpdateServer s;
        s.layOut("2.00.0074", "2026.12.01");
        s.install("2.00.0074", "2026.12.01");
        QVERIFY(s.start());
        Downloader downloader;
        platform::HttpReader::Options options;
        options.stallTimeoutMs = 400;
        downloader.setTransferOptions(options);
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        if (path.isEmpty()) {
            QVERIFY(QDir(s.app.path()).mkdir(QStringLiteral("webkeywordversion.lst")));
        } else {
            UpdateAddresses addresses = UpdateAddresses::fromConfig(platform::config());
            addresses.keywordList = s.server.url(path);
            procedure.setAddresses(addresses);
        }
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.01")));

        QCOMPARE(view.statusLines,
                 (QStringList{QStringLiteral("链接状态：下载更新列表..."),
                              QStringLiteral("连接状态： 下载失败：") + reason,
                              QStringLiteral("链接状态：更新列表下载失败：") + reason}));
        QCOMPARE(view.announced, QStringList{kProgramListDone});
    }

    // An error page in place of a list is not taken for the list: no version is read from
    // it, so nothing is fetched on its strength; a list an earlier run left is read again.
    void errorPageInPlaceOfList() {
        UpdateServer s;
        s.layOut("2.00.0100", "2026.12.12");
        s.withdraw(kProgramListPath);
        s.install("2.00.0074", "2026.12.12");
        QVERIFY(s.start());
        Downloader downloader;
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.12")));
        QCOMPARE(view.serverProgram, QString());
        QCOMPARE(view.announced, QStringList{kKeywordListDone});
        QVERIFY(!s.fetched().contains(kProgramPath));
        QVERIFY(!QFile::exists(s.appFile(QStringLiteral("webprogramversion.lst"))));

        writeFileBytes(s.appFile(QStringLiteral("webprogramversion.lst")), "2.00.0100\r\n");
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.12")));
        QCOMPARE(view.serverProgram, QStringLiteral("2.00.0100"));
        QTRY_VERIFY(s.ran(QStringLiteral("ProgramNew.exe")));
    }

    // A list is taken up to the size its reader accepts: a larger one, announced or not, is
    // cut off there, neither kept nor announced, and the run goes on.
    void oversizedList_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("announced 3 MB") << "/_/bytes/3000000";
        QTest::newRow("unannounced 20 MB") << "/_/nolength/20000000";
    }
    void oversizedList() {
        QFETCH(QString, path);
        UpdateServer s;
        s.layOut("2.00.0074", "2026.12.12");
        s.install("2.00.0074", "2026.12.01");
        QVERIFY(s.start());
        Downloader downloader;
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        UpdateAddresses addresses = UpdateAddresses::fromConfig(platform::config());
        addresses.programList = s.server.url(path);
        procedure.setAddresses(addresses);
        QElapsedTimer took;
        took.start();
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.01")));
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(view.announced, (QStringList{kKeywordListDone, kDatabaseDone}));
        QCOMPARE(QDir(s.app.path()).entryList({"*webprogram*"}, QDir::Files | QDir::Hidden),
                 QStringList{});
        QTRY_VERIFY(s.ran(QStringLiteral("keyword.exe"))); // the run went on
    }

    // A program that cannot be written (a folder where it goes) ends its transfer at once
    // and is told; nothing is announced or started for it, and the run goes on.
    void unwritableProgramIsToldAndSkipped() {
        UpdateServer s;
        s.layOut("2.00.0100", "2026.12.12");
        s.install("2.00.0074", "2026.12.01");
        QVERIFY(QDir(s.app.path()).mkdir(QStringLiteral("ProgramNew.exe")));
        QVERIFY(s.start());
        Downloader downloader;
        QList<int> statuses;
        connect(&downloader, &Downloader::statusChanged, [&](int st) { statuses << st; });
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.01")));
        QVERIFY(statuses.contains(int(Downloader::WriteFailed)));
        QVERIFY(!view.announced.contains(kProgramDone));
        QVERIFY(view.announced.contains(kDatabaseDone));
        QTRY_VERIFY(s.ran(QStringLiteral("keyword.exe")));
        QVERIFY(!s.ran(QStringLiteral("ProgramNew.exe")));
    }

    // Cancelling ("停止更新", or the window going away) during the program's transfer ends the
    // whole run: that program is neither announced nor started, no part of it is left, and
    // the database installer after it is not fetched either.
    void cancelDuringProgramTransfer() {
        UpdateServer s;
        s.layOut("2.00.0100", "2026.12.12");
        s.install("2.00.0074", "2026.12.01");
        QVERIFY(s.start());
        Downloader downloader;
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        UpdateAddresses addresses = UpdateAddresses::fromConfig(platform::config());
        addresses.mainProgram = s.server.url(QStringLiteral("/_/slow/20000?chunk=512&delay_ms=20"));
        procedure.setAddresses(addresses);
        connect(&downloader, &Downloader::progressed, [&](const QString& url, int received) {
            if (url == addresses.mainProgram && received >= 1024)
                procedure.cancel();
        });
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.01")));

        QCOMPARE(view.announced, (QStringList{kKeywordListDone, kProgramListDone}));
        QVERIFY(!s.fetched().contains(kDatabasePath));
        QCOMPARE(view.statusLines.last(), QStringLiteral("连接状态： 更新被中止"));
        QVERIFY(!QFile::exists(s.appFile(QStringLiteral("ProgramNew.exe"))));
        QTest::qWait(300); // a started program would have left its mark by now
        QVERIFY(!s.ran(QStringLiteral("ProgramNew.exe")));
        QVERIFY(!s.ran(QStringLiteral("keyword.exe")));
        const QStringList stray =
            QDir(s.app.path()).entryList({"*ProgramNew*"}, QDir::Files | QDir::Hidden);
        QVERIFY2(stray.isEmpty(), qPrintable(stray.join(' ')));

        // The next run is whole again: the stop was spent on the run it ended.
        procedure.setAddresses(UpdateAddresses::fromConfig(platform::config()));
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.01")));
        QTRY_VERIFY(s.ran(QStringLiteral("ProgramNew.exe")));
        QTRY_VERIFY(s.ran(QStringLiteral("keyword.exe")));
    }

    // Cancelling (the window going away) ends the transfer and every step after it; a second
    // start while a run is in progress does nothing.
    void cancelAndRestartDuringRun() {
        UpdateServer s;
        s.layOut("2.00.0100", "2026.12.12");
        s.install("2.00.0074", "2026.12.01");
        QVERIFY(s.start());
        Downloader downloader;
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        UpdateAddresses addresses = UpdateAddresses::fromConfig(platform::config());
        addresses.keywordList = s.server.url(QStringLiteral("/_/slow/20000?chunk=512&delay_ms=20"));
        procedure.setAddresses(addresses);
        bool nestedRunStarted = true;
        connect(&downloader, &Downloader::progressed, [&](const QString& url) {
            if (url != addresses.keywordList)
                return;
            QVERIFY(procedure.isRunning());
            nestedRunStarted = procedure.run(QString(), QString());
            procedure.cancel();
        });
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.01")));

        QVERIFY(!nestedRunStarted);
        QVERIFY(!procedure.isRunning());
        QCOMPARE(s.server.requestedPaths().size(), 2); // the important list and the cut one
        QVERIFY(view.announced.isEmpty());
        QCOMPARE(view.serverProgram, QStringLiteral("<unset>"));
        QVERIFY(!s.ran(QStringLiteral("ProgramNew.exe")));
        QVERIFY(!s.ran(QStringLiteral("keyword.exe")));
    }
};

QTEST_GUILESS_MAIN(TestUpdateProcedure)
#include "test_updateprocedure.moc"

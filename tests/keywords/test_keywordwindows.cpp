/*
 * Qt Test cases that drive the keyword-list window and the history window through their buttons
 * and edits. Each case runs against a fresh application folder made current in init, a local SMTP
 * server process started once for the whole run, and a recorder that captures message boxes so
 * their title, text and detail can be checked. init sets up the folder, the recorder and the mail
 * settings; cleanup destroys every window before the recorder and the folder go. The keyword file
 * user.mv and the history file jl.wvh are checked byte for byte, with CRLF line ends and text
 * encoded through gbk.
 */
#include "keywords/KeywordFile.h"
#include "keywords/ui/HistoryWindow.h"
#include "keywords/ui/KeywordWindow.h"
#include "platform/AnsiText.h"
#include "platform/Config.h"
#include "shell/Navigator.h"
#include "shell/ui/NoticePopup.h"
#include "shell/ui/WindowRegistry.h"
#include "support/FileSizeLimit.h"
#include "support/HubAppFolder.h"
#include "support/Recorders.h"
#include "support/SmtpServerProcess.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Password the mail server is started with in initTestCase for the account "reporter"; each report
// is expected to log in with it.
const QString kPassword = QStringLiteral("418206kHtrMQWE905317bNX");

// Builds expected file bytes through platform::toAnsi, so non-ASCII keywords are compared in the
// same encoding the windows write and read.
QByteArray gbk(const QString& text) {
    return platform::toAnsi(text);
}

// Display text of each row of the history model, top to bottom; for a very long record this is the
// cut text with its mark, not the bytes in the file.
QStringList shownRecords(const HistoryWindow& window) {
    QStringList shown;
    for (int row = 0; row < window.records->rowCount(); ++row)
        shown << window.records->data(window.records->index(row)).toString();
    return shown;
}

// Widgets named in `names` stand one below the other, in that order.
void verifyTopToBottom(QWidget* window, const QStringList& names) {
    // Starting at -1 lets the first widget pass even at top 0. The >= check allows equal tops, so
    // two widgets on the same row still pass.
    int lastTop = -1;
    for (const QString& name : names) {
        // Looks the widget up by objectName. A QVERIFY2 failure returns from this helper only, and
        // its message names the widget.
        auto* w = window->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QVERIFY2(w->geometry().top() >= lastTop, qPrintable(name));
        QVERIFY2(window->rect().contains(w->geometry()), qPrintable(name));
        lastTop = w->geometry().top();
    }
}

// While alive, the process acts as another account for files (root: the account "nobody"),
// so that a file of its own with mode 0600 stands for one of another owner.
class ActingAsAnotherAccount {
public:
    // Only root can switch its effective user, here to 65534. If the process is not root, or
    // seteuid fails, m_acting stays false and nothing changes.
    ActingAsAnotherAccount() {
        if (::geteuid() == 0)
            m_acting = ::seteuid(65534) == 0;
    }
    // Switches back to root only if the switch in the constructor worked. Copying is deleted so
    // the switch back happens once.
    ~ActingAsAnotherAccount() {
        if (m_acting)
            (void)::seteuid(0);
    }
    ActingAsAnotherAccount(const ActingAsAnotherAccount&) = delete;
    ActingAsAnotherAccount& operator=(const ActingAsAnotherAccount&) = delete;
    bool acting() const { return m_acting; }

private:
    bool m_acting = false;
};

// Runs the program's event loop until the program ends (or `limitMs` passes); how long that
// took, or -1 when it did not end.
qint64 msUntilTheProgramEnds(int limitMs) {
    // Measures from before the event loop starts. An early quit by the program returns the elapsed
    // time; if the timer fires first, timedOut makes the result -1. For example, a quit after 1500
    // ms gives about 1500.
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    // The timer stops a program that never quits by ending exec with code 1, so a hung case fails
    // instead of blocking the run.
    QTimer::singleShot(limitMs, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    QCoreApplication::exec();
    return timedOut ? -1 : clock.elapsed();
}

} // namespace

// The keyword and history windows on a real application folder, a real mail server and the
// real files, driven through their controls.
class TestKeywordWindows : public QObject {
    Q_OBJECT

    SmtpServerProcess mail_;
    // Replaced in init for every case, so each case starts with its own empty folder.
    std::unique_ptr<HubAppFolder> app_;
    // Collects every message box a window raises, as entries with title, text and detail, in the
    // order they were shown.
    std::unique_ptr<MessageBoxRecorder> boxes_;
    // Counts calls to the Navigator action for Destination::Main, which is set in initTestCase;
    // init resets it to 0.
    int mainShown_ = 0;

    void useMailPort(int port) {
        platform::Config config;
        config.mailServer = QStringLiteral("127.0.0.1");
        config.mailPort = port;
        config.mailFrom = QStringLiteral("reporter@orvalin.test");
        config.mailTo = QStringLiteral("collect@orvalin.test");
        config.networkTimeoutMs = 3000;
        platform::setConfig(config);
    }

    // The registry owns the window. After unloadAll and flushUnloaded, the next call builds a new
    // instance.
    KeywordWindow& openKeywords() { return WindowRegistry::show<KeywordWindow>(); }

    // The history window may still be loading when shown. When busy, this waits up to 10 s for
    // settled, so callers see the loaded rows.
    HistoryWindow& openHistory() {
        HistoryWindow& window = WindowRegistry::show<HistoryWindow>();
        if (window.isBusy()) {
            QSignalSpy settled(&window, &HistoryWindow::settled);
            settled.wait(10000);
        }
        return window;
    }

    // Deletions finish in the background. Each case polls busy until it clears, up to 10 s, before
    // it checks the file or the rows.
    void settle(HistoryWindow& window) { QTRY_VERIFY_WITH_TIMEOUT(!window.isBusy(), 10000); }

    // After Add, the edit must be empty in every case, including empty text that the list refuses.
    void add(KeywordWindow& window, const QString& text) {
        window.keywordEdit->setText(text);
        window.addButton->click();
        QCOMPARE(window.keywordEdit->text(), QString());
    }

private slots:
    void initTestCase() {
        // The account name and the built-in password are what the server accepts.
        QVERIFY2(mail_.start(
                     SmtpServerProcess::Options::accepting(QStringLiteral("reporter"), kPassword)),
                 qPrintable(mail_.errorString()));
        // Back buttons run this counter instead of opening a real main window, so cases can count
        // navigations.
        Navigator::setAction(Destination::Main, [this] { ++mainShown_; });
    }

    // The folder is made current before the mail settings and before any window opens, so windows
    // read and write inside it.
    void init() {
        app_ = std::make_unique<HubAppFolder>();
        app_->makeCurrent();
        boxes_ = std::make_unique<MessageBoxRecorder>();
        useMailPort(mail_.port());
        mainShown_ = 0;
    }

    // Windows are unloaded and flushed first, so none is destroyed after the folder it reads has
    // been removed.
    void cleanup() {
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
        boxes_.reset();
        app_.reset();
    }

    // Checks the fixed 349×349 size and the vertical order of the controls by object name. Add
    // sits on the row of the edit, and Delete and Back sit to the right of their neighbours.
    void keywordWindowLayout() {
        KeywordWindow& window = openKeywords();
        QCOMPARE(window.size(), QSize(349, 349));
        QCOMPARE(window.windowTitle(), QStringLiteral("用户敏感词管理"));
        verifyTopToBottom(&window, {"SkinLabel1", "SkiAdd", "txtText1", "SkiAll", "List1", "chk",
                                    "SkinLabel2", "cmdApply"});
        QVERIFY(window.addButton->x() > window.keywordEdit->geometry().right());
        QCOMPARE(window.addButton->y(), window.keywordEdit->y());
        QVERIFY(window.deleteButton->x() > window.shareBox->geometry().right());
        QVERIFY(window.backButton->x() > window.saveButton->geometry().right());
        QVERIFY(window.tipLabel->text().startsWith(
            QStringLiteral("提示：如果是过滤某个网址，您只需填写")));
        QVERIFY(!window.shareBox->isChecked());
    }

    // The file loads as is, with blank lines and duplicates: 5 entries, and 7 after the two adds.
    // Deleting row 3 removes the first "dup", leaving 赌博, "", "", dup, "  ", " site ". Saving then
    // drops the empty lines but keeps the duplicate, the spaces-only word and the untrimmed " site
    // ".
    void keywordsLoadEditSave() {
        QVERIFY(app_->writeFile(QStringLiteral("\\user.mv"),
                                gbk(QStringLiteral("赌博\r\n\r\n\r\ndup\r\ndup\r\n"))));
        KeywordWindow& window = openKeywords();
        QCOMPARE(window.entries(), (QStringList{QStringLiteral("赌博"), "", "", "dup", "dup"}));

        add(window, QStringLiteral("  ")); // spaces are a keyword
        add(window, QStringLiteral(" site "));
        // With no row selected, Delete changes nothing, so the count stays 7.
        window.deleteButton->click(); // nothing selected: nothing happens
        QCOMPARE(window.entries().size(), 7);
        window.keywordList->setCurrentIndex(window.keywordModel->index(3));
        window.deleteButton->click();
        window.saveButton->click();
        QCOMPARE(window.entries(), (QStringList{QStringLiteral("赌博"), "dup", "  ", " site "}));
        QCOMPARE(app_->readFile(QStringLiteral("\\user.mv")),
                 gbk(QStringLiteral("赌博\r\ndup\r\n  \r\n site \r\n")));
        QVERIFY(boxes_->shown.isEmpty());
    }

    // Back leaves without saving. The deletion of "a" and the added "c" never reach the file, and
    // the window is unloaded.
    void keywordsBackDropsUnsavedChanges() {
        QVERIFY(app_->writeFile(QStringLiteral("\\user.mv"), "a\r\nb\r\n"));
        KeywordWindow& window = openKeywords();
        window.keywordList->setCurrentIndex(window.keywordModel->index(0));
        window.deleteButton->click();
        add(window, QStringLiteral("c"));
        window.backButton->click();
        QCOMPARE(mainShown_, 1);
        QVERIFY(!WindowRegistry::isLoaded<KeywordWindow>());
        QCOMPARE(app_->readFile(QStringLiteral("\\user.mv")), QByteArray("a\r\nb\r\n"));
        // After the flush, the next open builds a new window that reads the file again, so it
        // lists a and b rather than the edited b and c.
        WindowRegistry::flushUnloaded();
        QCOMPARE(openKeywords().entries(), (QStringList{"a", "b"}));
    }

    // Empty input adds nothing. A NoticePopup opens, and its headline and body give the reason.
    void emptyInputShowsThePopupAndAddsNothing() {
        KeywordWindow& window = openKeywords();
        add(window, QString());
        QCOMPARE(window.entries(), QStringList());
        QVERIFY(WindowRegistry::isLoaded<NoticePopup>());
        NoticePopup& popup = WindowRegistry::get<NoticePopup>();
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.headlineLabel->text(), QStringLiteral("输入内容不能为空"));
        QCOMPARE(popup.bodyLabel->text(),
                 QStringLiteral("您刚刚输入的内容为空内容，空内容的输入可能导致程序出错。"
                                "请认真填写关键词。"));
    }

    // A save that fails tells why in the user's words, with the technical reason in the
    // box's details; list and file stay as they were.
    void failedSaveTellsAndKeepsListAndFile_data() {
        // Each row gives a keyword, a size limit in bytes for the file during the save, and the
        // text the box must show.
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("fileLimit"); // bytes the file may grow to, 0 for no limit
        QTest::addColumn<QString>("text");
        // The old file is 7 bytes. Saving "old", the blank line and 64 k's needs more than the 8
        // allowed, so the write fails partway.
        QTest::newRow("disk full") << QString(64, u'k') << 8
                                   << QStringLiteral("无法写入词库文件。\r\n"
                                                     "关键词没有保存，原来的词库文件保持不变。");
        // No size limit here; the save fails because the emoji cannot be encoded for the file.
        QTest::newRow("character GBK cannot store")
            << QStringLiteral("ok😀") << 0
            << QStringLiteral("关键词“ok😀”含有无法保存的字符。\r\n"
                              "关键词没有保存，原来的词库文件保持不变。");
    }
    // After a failed save the list still holds the blank entry and the new word, because empty
    // lines are dropped only when a save succeeds. The file keeps its original 7 bytes.
    void failedSaveTellsAndKeepsListAndFile() {
        QFETCH(QString, keyword);
        QFETCH(int, fileLimit);
        QFETCH(QString, text);
        QVERIFY(app_->writeFile(QStringLiteral("\\user.mv"), "old\r\n\r\n"));
        KeywordWindow& window = openKeywords();
        add(window, keyword);
        {
            // The limit applies only inside this block, so the readFile below is not affected by
            // it.
            std::optional<FileSizeLimit> full;
            if (fileLimit > 0)
                full.emplace(fileLimit);
            window.saveButton->click();
        }
        QCOMPARE(boxes_->shown.size(), 1);
        QCOMPARE(boxes_->shown.first().title, QStringLiteral("保存失败"));
        QCOMPARE(boxes_->shown.first().text, text);
        QVERIFY(!boxes_->shown.first().detail.isEmpty());
        QCOMPARE(window.entries(), (QStringList{"old", "", keyword}));
        QCOMPARE(app_->readFile(QStringLiteral("\\user.mv")), QByteArray("old\r\n\r\n"));
    }

    // The server keeps messages across cases, so only those after before are counted. "unshared"
    // goes in before the box is ticked and is not mailed. The empty input is mailed but not
    // listed. That makes 3 mails, and pendingCount reaching 0 shows every send has ended.
    void tickedShareBoxMailsEachAddedKeyword() {
        const int before = int(mail_.messages().size());
        KeywordWindow& window = openKeywords();
        add(window, QStringLiteral("unshared"));
        window.shareBox->setChecked(true);
        add(window, QStringLiteral("abc"));
        add(window, QString()); // refused for the list, still reported
        add(window, QStringLiteral("赌博"));
        QTRY_COMPARE_WITH_TIMEOUT(int(mail_.messages().size()), before + 3, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(window.report->pendingCount(), 0, 15000);
        QStringList bodies;
        for (const SmtpServerProcess::Message& m : mail_.messages().mid(before)) {
            QCOMPARE(m.login, QStringLiteral("reporter"));
            QCOMPARE(m.subject, QStringLiteral("Orvalin关键词上报"));
            bodies << QString::fromUtf8(m.body);
        }
        // Sorted order puts the empty body first, then abc, then 赌博.
        bodies.sort(); // the sends run side by side
        QCOMPARE(bodies, (QStringList{"", "abc", QStringLiteral("赌博")}));
        QCOMPARE(window.entries(), (QStringList{"unshared", "abc", QStringLiteral("赌博")}));
        QVERIFY(boxes_->shown.isEmpty());
    }

    void failedSendTellsTheUserAndKeepsTheWord() {
        // Listening and then closing gives a local port with nothing on it, so connecting fails at
        // once instead of timing out.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const int port = closed.serverPort();
        closed.close();
        useMailPort(port);
        KeywordWindow& window = openKeywords();
        window.shareBox->setChecked(true);
        add(window, QStringLiteral("abc"));
        // The word is listed before the send fails. The box comes later, from the failed
        // background send.
        QCOMPARE(window.entries(), QStringList{"abc"});
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->shown.size(), 1, 15000);
        // One language: the mail library's English goes to the details only.
        QCOMPARE(boxes_->shown.first().text,
                 QStringLiteral("关键词“abc”已保留在列表中，但未能上报：无法连接邮件服务器。"));
        QVERIFY(!boxes_->shown.first().detail.isEmpty());
        QCOMPARE(boxes_->shown.first().title, QStringLiteral("关键词上报失败"));
    }

    // Back while a report is on its way: the window goes at once, the mail still leaves, and
    // the window object lives until the send has ended.
    void closingWhileSendingIsSafe() {
        // The QPointer becomes null when the window is deleted. This shows that after Back the
        // window is unloaded and hidden but still alive until its send ends.
        const int before = int(mail_.messages().size());
        QPointer<KeywordWindow> window = &openKeywords();
        window->shareBox->setChecked(true);
        add(*window, QStringLiteral("late"));
        window->backButton->click();
        QVERIFY(!WindowRegistry::isLoaded<KeywordWindow>());
        QVERIFY(!window->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(int(mail_.messages().size()), before + 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 15000);
    }

    // A list the window could not read (a file of another account, mode 0600, in a folder the
    // user may write) is said to be unreadable and never replaced; the same for the history.
    void unreadableListsAreToldAndNeverReplaced() {
        // Both files get mode 0600 in a folder mode 0777. As "nobody", the process can write the
        // folder but read neither file. Without root, only user.mv loses its permissions, and the
        // history half is skipped.
        const QByteArray keywords = "mine\r\nyours\r\ntheirs\r\n";
        const QByteArray history = "r1\r\nr2\r\n";
        QVERIFY(app_->writeFile(QStringLiteral("\\user.mv"), keywords));
        QVERIFY(app_->writeFile(QStringLiteral("\\jl.wvh"), history));
        QVERIFY(QFile::setPermissions(app_->filePath(QStringLiteral("\\user.mv")),
                                      QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(app_->filePath(QStringLiteral("\\jl.wvh")),
                                      QFile::ReadOwner | QFile::WriteOwner));
        ::chmod(QFile::encodeName(app_->path()).constData(), 0777);
        {
            ActingAsAnotherAccount other;
            if (!other.acting()) // not root: our own file, taken away from ourselves
                QFile::setPermissions(app_->filePath(QStringLiteral("\\user.mv")), {});
            // If the file can still be opened, for example because of extra privileges, the case
            // cannot be set up and is skipped.
            if (QFile(app_->filePath(QStringLiteral("\\user.mv"))).open(QIODevice::ReadOnly))
                QSKIP("no way here to make a file this process cannot read");

            // An unreadable file gives an empty list, fileWasRead false and one box. Saving is
            // then refused with a "save failed" box, so the unread file is never overwritten,
            // while the list keeps newword.
            KeywordWindow& window = openKeywords();
            QCOMPARE(window.entries(), QStringList());
            QVERIFY(!window.fileWasRead());
            QCOMPARE(boxes_->shown.size(), 1);
            QCOMPARE(boxes_->shown.last().title, QStringLiteral("词库无法读取"));
            QVERIFY(boxes_->shown.last().text.contains(QStringLiteral("没有读取这个文件的权限")));
            add(window, QStringLiteral("newword"));
            window.saveButton->click();
            QCOMPARE(boxes_->shown.size(), 2);
            QCOMPARE(boxes_->shown.last().title, QStringLiteral("保存失败"));
            QCOMPARE(window.entries(), QStringList{"newword"});
            window.backButton->click();

            // The history part runs only as "nobody". Deleting all must fail with its box rather
            // than empty the unread file.
            if (other.acting()) {
                HistoryWindow& historyWindow = openHistory();
                QCOMPARE(boxes_->shown.size(), 3);
                QCOMPARE(boxes_->shown.last().title, QStringLiteral("记录无法读取"));
                historyWindow.deleteAllButton->click();
                settle(historyWindow);
                QCOMPARE(boxes_->shown.last().title, QStringLiteral("删除失败"));
            }
        }
        // Runs after the switch back to the own account. It restores owner permissions that the
        // non-root branch removed, so both files can be read back unchanged.
        QFile::setPermissions(app_->filePath(QStringLiteral("\\user.mv")),
                              QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(app_->readFile(QStringLiteral("\\user.mv")), keywords);
        QCOMPARE(app_->readFile(QStringLiteral("\\jl.wvh")), history);
    }

    // A keyword is one line: line breaks pasted into the box are taken out at once, with a
    // word, and no length limit of the box cuts a long keyword.
    void aKeywordIsOneLineOfAnyLength() {
        // CRLF, a lone CR, a lone LF and U+2028 are each removed as soon as setText runs, with a
        // popup. That popup is unloaded before Add. The pieces are joined with nothing between
        // them, so "first\r\nsecond" becomes "firstsecond".
        KeywordWindow& window = openKeywords();
        const QStringList pasted{QStringLiteral("first\r\nsecond"), QStringLiteral("a\rb"),
                                 QStringLiteral("c\nd"), QStringLiteral("e\u2028f")};
        for (const QString& text : pasted) {
            window.keywordEdit->setText(text);
            QVERIFY(!KeywordFile::hasLineBreak(window.keywordEdit->text()));
            QVERIFY(WindowRegistry::isLoaded<NoticePopup>());
            QCOMPARE(WindowRegistry::get<NoticePopup>().headlineLabel->text(),
                     QStringLiteral("关键词只能是一行"));
            WindowRegistry::unload<NoticePopup>();
            window.addButton->click();
        }
        // 40,003 characters come back whole from the edit and reach the file in full, so the edit
        // sets no length limit.
        const QString longWord = QString(40000, u'长') + QStringLiteral("end");
        window.keywordEdit->setText(longWord);
        QCOMPARE(window.keywordEdit->text(), longWord);
        window.addButton->click();
        window.saveButton->click();
        QVERIFY(boxes_->shown.isEmpty());
        QCOMPARE(window.entries(), (QStringList{"firstsecond", "ab", "cd", "ef", longWord}));
        QCOMPARE(app_->readFile(QStringLiteral("\\user.mv")),
                 "firstsecond\r\nab\r\ncd\r\nef\r\n" + gbk(longWord) + "\r\n");
    }

    // A hundred thousand keywords open and save whole (the times go to the log).
    void aHundredThousandKeywords() {
        // 100,000 lines of the form 关键词N with CRLF. Saving must give back the same bytes. The
        // times are only logged, never asserted.
        QByteArray bytes;
        for (int i = 0; i < 100000; ++i)
            bytes += gbk(QStringLiteral("关键词%1").arg(i)) + "\r\n";
        QVERIFY(app_->writeFile(QStringLiteral("\\user.mv"), bytes));
        QElapsedTimer clock;
        clock.start();
        KeywordWindow& window = openKeywords();
        // Handles queued events from opening before the opening time is taken.
        QCoreApplication::processEvents();
        const qint64 opened = clock.restart();
        QCOMPARE(window.entries().size(), 100000);
        QCOMPARE(window.entries().last(), QStringLiteral("关键词99999"));
        window.saveButton->click();
        const qint64 saved = clock.elapsed();
        QCOMPARE(app_->readFile(QStringLiteral("\\user.mv")), bytes);
        qInfo("100,000 keywords: opened in %lld ms, saved in %lld ms", opened, saved);
    }

    // After a deletion nothing is chosen: a second click deletes nothing more.
    void deletionLeavesNothingSelected() {
        // The first click deletes "a" and clears the selection, so the second click deletes
        // nothing. The same holds in the history window, which is settled after each click.
        QVERIFY(app_->writeFile(QStringLiteral("\\user.mv"), "a\r\nb\r\nc\r\n"));
        QVERIFY(app_->writeFile(QStringLiteral("\\jl.wvh"), "r1\r\nr2\r\nr3\r\n"));
        KeywordWindow& keywords = openKeywords();
        keywords.keywordList->setCurrentIndex(keywords.keywordModel->index(0));
        keywords.deleteButton->click();
        keywords.deleteButton->click();
        QCOMPARE(keywords.entries(), (QStringList{"b", "c"}));
        QVERIFY(keywords.keywordList->selectionModel()->selectedIndexes().isEmpty());
        keywords.backButton->click();

        HistoryWindow& history = openHistory();
        history.recordList->setCurrentIndex(history.records->index(0));
        history.deleteSelectedButton->click();
        settle(history);
        history.deleteSelectedButton->click();
        settle(history);
        QCOMPARE(shownRecords(history), (QStringList{"r2", "r3"}));
        QCOMPARE(app_->readFile(QStringLiteral("\\jl.wvh")), QByteArray("r2\r\nr3\r\n"));
    }

    // A record of 50 MB is shown cut, with a mark, without decoding all of it; the file keeps
    // it byte for byte through a deletion.
    void aHugeRecordIsShownCutAndKeptWhole() {
        // 50 MiB of 'x' follows a short encoded prefix. A hundred data() calls must take under 200
        // ms in total, which rules out decoding the whole record on each call. The shown text is
        // at most 1025 characters, ending in the mark.
        const QByteArray huge = gbk(QStringLiteral("拦截")) + QByteArray(50 * 1024 * 1024, 'x');
        QVERIFY(app_->writeFile(QStringLiteral("\\jl.wvh"), "r1\r\n" + huge + "\r\nr3\r\n"));
        HistoryWindow& window = openHistory();
        QCOMPARE(window.records->rowCount(), 3);
        QElapsedTimer clock;
        clock.start();
        QString shown;
        for (int i = 0; i < 100; ++i)
            shown = window.records->data(window.records->index(1)).toString();
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(shown.startsWith(QStringLiteral("拦截xxx")));
        QVERIFY(shown.endsWith(QStringLiteral("…")));
        QVERIFY(shown.size() <= 1025);
        window.recordList->setCurrentIndex(window.records->index(0));
        window.deleteSelectedButton->click();
        settle(window);
        // Deleting row 0 rewrites the file, and the huge record survives byte for byte.
        QCOMPARE(app_->readFile(QStringLiteral("\\jl.wvh")), huge + "\r\nr3\r\n");
    }

    // The program's end waits for the reports on their way, up to their time limit, and what
    // could not be sent is told before it ends.
    void theProgramEndsOnlyWhenItsReportsAreDone() {
        // With quit-when-empty on, closing the last window ends the program. The scope guard turns
        // it off again even when a check fails.
        WindowRegistry::setQuitWhenEmpty(true);
        const auto restore = qScopeGuard([] { WindowRegistry::setQuitWhenEmpty(false); });
        const int before = int(mail_.messages().size());
        KeywordWindow* window = &openKeywords();
        window->shareBox->setChecked(true);
        for (int i = 0; i < 5; ++i)
            add(*window, QStringLiteral("kw%1").arg(i));
        window->close();
        // All 5 reports must arrive before the program ends, and no box is shown.
        QVERIFY(msUntilTheProgramEnds(20000) >= 0);
        QCOMPARE(int(mail_.messages().size()), before + 5);
        QVERIFY(boxes_->shown.isEmpty());

        // A server that never greets: the end comes after the time limit, once told.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        useMailPort(silent.serverPort());
        platform::Config config = platform::config();
        config.networkTimeoutMs = 1500;
        platform::setConfig(config);
        window = &openKeywords();
        window->shareBox->setChecked(true);
        add(*window, QStringLiteral("unsent"));
        window->close();
        const qint64 ms = msUntilTheProgramEnds(20000);
        QVERIFY2(ms >= 1000 && ms < 6000, qPrintable(QString::number(ms)));
        QCOMPARE(boxes_->shown.size(), 1);
        QVERIFY(boxes_->shown.first().text.contains(QStringLiteral("unsent")));
    }

    // Checks the fixed 384×275 size, the three buttons left to right below the list, and their
    // captions. With no history file, the list is empty.
    void historyWindowLayout() {
        HistoryWindow& window = openHistory();
        QCOMPARE(window.size(), QSize(384, 275));
        QCOMPARE(window.windowTitle(), QStringLiteral("查看拦截历史记录"));
        QVERIFY(window.recordList->geometry().bottom() < window.deleteAllButton->y());
        QVERIFY(window.deleteAllButton->geometry().right() < window.deleteSelectedButton->x());
        QVERIFY(window.deleteSelectedButton->geometry().right() < window.backButton->x());
        QCOMPARE(window.deleteAllButton->text(), QStringLiteral("删除所有记录"));
        QCOMPARE(window.deleteSelectedButton->text(), QStringLiteral("删除选定记录"));
        QCOMPARE(window.backButton->text(), QStringLiteral("返回主界面"));
        QCOMPARE(shownRecords(window), QStringList()); // no history file yet
    }

    // Blank lines are dropped. A lone CR ends a record but a lone LF does not, and spaces are
    // kept, giving 3 records. A rewrite ends each record with CRLF, so " 拦截 r2 \r" becomes " 拦截 r2
    // \r\n".
    void historyDeleteSelectedAndAll() {
        QVERIFY(app_->writeFile(QStringLiteral("\\jl.wvh"),
                                gbk(QStringLiteral("r1\r\n\r\n\r\n 拦截 r2 \rr3\n.\r\n"))));
        HistoryWindow& window = openHistory();
        QCOMPARE(shownRecords(window), (QStringList{"r1", QStringLiteral(" 拦截 r2 "), "r3\n."}));

        // With nothing selected, no background work starts and the file is untouched.
        window.deleteSelectedButton->click(); // nothing selected
        QVERIFY(!window.isBusy());
        QCOMPARE(app_->readFile(QStringLiteral("\\jl.wvh")),
                 gbk(QStringLiteral("r1\r\n\r\n\r\n 拦截 r2 \rr3\n.\r\n")));

        window.recordList->setCurrentIndex(window.records->index(0));
        window.deleteSelectedButton->click();
        settle(window);
        QCOMPARE(shownRecords(window), (QStringList{QStringLiteral(" 拦截 r2 "), "r3\n."}));
        QCOMPARE(app_->readFile(QStringLiteral("\\jl.wvh")),
                 gbk(QStringLiteral(" 拦截 r2 \r\nr3\n.\r\n")));

        window.deleteAllButton->click();
        settle(window);
        QCOMPARE(shownRecords(window), QStringList());
        // Deleting all leaves a file of zero bytes rather than a blank line.
        QCOMPARE(app_->readFile(QStringLiteral("\\jl.wvh")), QByteArray());
        QVERIFY(boxes_->shown.isEmpty());
    }

    // r4 is appended after the window has loaded. Deleting r2 keeps it in the file, and the rows
    // are reloaded to include it.
    void historyKeepsRecordsAppendedAfterLoad() {
        QVERIFY(app_->writeFile(QStringLiteral("\\jl.wvh"), "r1\r\nr2\r\nr3\r\n"));
        HistoryWindow& window = openHistory();
        QFile file(app_->filePath(QStringLiteral("\\jl.wvh")));
        QVERIFY(file.open(QIODevice::Append));
        file.write("r4 from the filter\r\n");
        file.close();

        window.recordList->setCurrentIndex(window.records->index(1));
        window.deleteSelectedButton->click();
        settle(window);
        QCOMPARE(app_->readFile(QStringLiteral("\\jl.wvh")),
                 QByteArray("r1\r\nr3\r\nr4 from the filter\r\n"));
        QCOMPARE(shownRecords(window), (QStringList{"r1", "r3", "r4 from the filter"}));
    }

    // The filter started a new file meanwhile: the deletion touches only what the user chose
    // and the list shows the file as it now is.
    void historyFollowsAFileReplacedFromOutside() {
        // The file is replaced after loading, and row 1 is r2 in both versions. Only r2 goes; n1
        // and n2 stay and are shown.
        QVERIFY(app_->writeFile(QStringLiteral("\\jl.wvh"), "r1\r\nr2\r\n"));
        HistoryWindow& window = openHistory();
        QVERIFY(app_->writeFile(QStringLiteral("\\jl.wvh"), "n1\r\nr2\r\nn2\r\n"));
        window.recordList->setCurrentIndex(window.records->index(1));
        window.deleteSelectedButton->click();
        settle(window);
        QCOMPARE(app_->readFile(QStringLiteral("\\jl.wvh")), QByteArray("n1\r\nn2\r\n"));
        QCOMPARE(shownRecords(window), (QStringList{"n1", "n2"}));
    }

    // The rewrite needs more than 8 bytes, so it fails. There is one box, all 3 rows stay, and the
    // file is unchanged.
    void historyFailedRewriteTellsAndKeepsAll() {
        const QByteArray before = "the first fairly long record\r\nthe second\r\nthe third\r\n";
        QVERIFY(app_->writeFile(QStringLiteral("\\jl.wvh"), before));
        HistoryWindow& window = openHistory();
        window.recordList->setCurrentIndex(window.records->index(0));
        {
            FileSizeLimit full(8);
            window.deleteSelectedButton->click();
            settle(window);
        }
        QCOMPARE(boxes_->shown.size(), 1);
        QCOMPARE(boxes_->shown.first().title, QStringLiteral("删除失败"));
        QCOMPARE(shownRecords(window).size(), 3);
        QCOMPARE(app_->readFile(QStringLiteral("\\jl.wvh")), before);
    }

    // Back runs the Main action once and unloads the history window.
    void historyBackShowsTheMainWindow() {
        HistoryWindow& window = openHistory();
        window.backButton->click();
        QCOMPARE(mainShown_, 1);
        QVERIFY(!WindowRegistry::isLoaded<HistoryWindow>());
    }
};

// QTEST_MAIN creates the application object that QCoreApplication::exec in msUntilTheProgramEnds
// needs.
QTEST_MAIN(TestKeywordWindows)
#include "test_keywordwindows.moc"

/*
 * Tests process detection by name against real processes, started by copying the engine program
 * under a chosen file name, and against hand-built ProcessEntry records. answer turns the
 * detection's Result into an optional, so "could not tell" stays apart from "not running". The
 * name rows show that the whole file name must match, ignoring case, and that no folder or part of
 * a name counts. Each question reads the process list again. The last rows show when the kernel's
 * short name alone is trusted.
 */
#include "platform/Environment.h"
#include "platform/ProcessList.h"
#include "protect/ProcessDetection.h"
#include "support/HubAppFolder.h"

#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {
// The detection's answer, or nothing when it could not tell.
std::optional<bool> answer(const QString& executableName) {
    const platform::Result<bool> running = isProcessRunning(executableName);
    // A failed Result becomes nullopt, and success carries the running flag.
    return running ? std::optional<bool>(*running) : std::nullopt;
}
} // namespace

// Engine detection against real processes started from copies of the stand-in engine.
class TestProcessDetection : public QObject {
    Q_OBJECT

private slots:
    void namesMatchWholeFileNameIgnoringCase_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("same name") << "halvengine.exe"
                                   << "halvengine.exe" << true;
        QTest::newRow("asked in capitals") << "halvengine.exe"
                                           << "HALVENGINE.EXE" << true;
        QTest::newRow("running in mixed case") << "HalvEngine.Exe"
                                               << "halvengine.exe" << true;
        // Leaving out the extension is not a match.
        QTest::newRow("without extension") << "halvengine.exe"
                                           << "halvengine" << false;
        QTest::newRow("extension only") << "halvengine.exe"
                                        << ".exe" << false;
        // A name given with a folder never matches, whether the path uses Windows or Unix
        // separators.
        QTest::newRow("with a folder") << "halvengine.exe"
                                       << "C:\\Orvalin\\halvengine.exe" << false;
        QTest::newRow("with a unix folder") << "halvengine.exe"
                                            << "/opt/halvengine.exe" << false;
        QTest::newRow("other process") << "halvengine.exe"
                                       << "pellam.exe" << false;
        // Longer than the kernel's 15-character short name: only the full name matches.
        QTest::newRow("long name") << "halvengine-monitor.exe"
                                   << "HALVENGINE-MONITOR.EXE" << true;
        // These are the first 15 characters of the running file's name, which is where the kernel
        // cuts its short name. The copy's full name is known, so the cut name is refused.
        QTest::newRow("cut-off long name") << "halvengine-monitor.exe"
                                           << "halvengine-moni" << false;
    }
    void namesMatchWholeFileNameIgnoringCase() {
        QFETCH(QString, fileName);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        QTemporaryDir folder;
        // Copies the engine under fileName and runs it, and the child stays alive until the end of
        // this scope.
        auto child = HubChildProcess::startCopy(hubEngineProgram(), folder.path(), fileName);
        QVERIFY(child);
        QCOMPARE(answer(asked), std::optional<bool>(found));
    }

    void listIsReadAfreshAtEveryCall() {
        QTemporaryDir folder;
        // Adding this test's own pid keeps the name unique, so no stray process can match before
        // the copies start.
        const QString name =
            QStringLiteral("hub-probe-%1.exe").arg(QCoreApplication::applicationPid());
        QCOMPARE(answer(name), std::optional<bool>(false));
        auto first = HubChildProcess::startCopy(hubEngineProgram(), folder.path(), name);
        QVERIFY(first);
        QTemporaryDir otherFolder;
        // A second copy under the same name, run from another folder.
        auto second = HubChildProcess::startCopy(hubEngineProgram(), otherFolder.path(), name);
        QVERIFY(second);
        QCOMPARE(answer(name), std::optional<bool>(true));
        first->stop();
        // Stopping one copy leaves the other, so the name is still found. Only after both are
        // stopped does the answer turn false.
        QCOMPARE(answer(name), std::optional<bool>(true));
        second->stop();
        QCOMPARE(answer(name), std::optional<bool>(false));
    }

    void unreadableListGivesNoAnswer() {
        platform::ScopedEnvironment environment(platform::environment());
        // The process list root points at a folder that does not exist.
        environment->procRoot = QStringLiteral("/nonexistent/proc");
        // An unreadable list gives no answer at all, rather than "not running".
        QCOMPARE(answer(QStringLiteral("halvengine.exe")), std::nullopt);
    }

    void shortKernelNameTrustedOnlyWhenWhole_data() {
        QTest::addColumn<QString>("exeName");
        QTest::addColumn<QString>("argv0Name");
        QTest::addColumn<QString>("comm");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        // With no executable name and no argv0, a short name that is whole is matched ignoring
        // case.
        QTest::newRow("hidden executable, short name") << ""
                                                       << ""
                                                       << "halvengine.exe"
                                                       << "HALVENGINE.EXE" << true;
        // argv0 rewritten to text that is not a file name is ignored, and the whole short name
        // decides.
        QTest::newRow("renamed argv0, short name") << ""
                                                   << "engine: idle"
                                                   << "halvengine.exe"
                                                   << "halvengine.exe" << true;
        // The executable's own name is known and differs from the question, so the 15-character
        // cut name is not matched even though it equals the question.
        QTest::newRow("cut-off name with a known executable") << "halvengine-x.exe1"
                                                              << ""
                                                              << "halvengine-x.ex"
                                                              << "halvengine-x.ex" << false;
        // With no executable name and no argv0, the 15-character short name is matched as it
        // stands.
        QTest::newRow("cut-off name, nothing else known") << ""
                                                          << ""
                                                          << "halvengine-x.ex"
                                                          << "halvengine-x.ex" << true;
        // baseNameOfCommand strips the Windows-style folder, leaving HALVENGINE.EXE, which matches
        // ignoring case.
        QTest::newRow("backslash argv0") << ""
                                         << "C:\\Orvalin\\HALVENGINE.EXE"
                                         << ""
                                         << "halvengine.exe" << true;
        // An empty question never matches, even an entry whose fields are all empty.
        QTest::newRow("empty name") << ""
                                    << ""
                                    << ""
                                    << "" << false;
    }
    void shortKernelNameTrustedOnlyWhenWhole() {
        QFETCH(QString, exeName);
        QFETCH(QString, argv0Name);
        QFETCH(QString, comm);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        platform::ProcessEntry entry;
        entry.exeName = exeName;
        // argv0 goes through the same base-name step used for real entries.
        entry.argv0Name = platform::baseNameOfCommand(argv0Name);
        entry.comm = comm;
        QCOMPARE(platform::processHasName(entry, asked), found);
    }
};

QTEST_GUILESS_MAIN(TestProcessDetection)
#include "test_processdetection.moc"

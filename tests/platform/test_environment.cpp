#include "platform/AppDir.h"
#include "platform/Config.h"
#include "platform/Environment.h"
#include "platform/EventPump.h"
#include "platform/MessageBox.h"
#include "platform/ProcessList.h"
#include "support/Recorders.h"

#include <QTemporaryDir>
#include <QtTest>

// Every service accessor reads the installed environment, and a scoped one leaves nothing
// behind: a test that changed any slot must not leak it into the next.
class TestEnvironment : public QObject {
    Q_OBJECT
private slots:
    void accessorsReadTheInstalledEnvironmentAndTheGuardRestoresIt() {
        QTemporaryDir outerDir;
        platform::ScopedEnvironment outer;
        platform::setAppDir(outerDir.path());
        platform::Config outerConfig;
        outerConfig.webHost = QStringLiteral("outer.example");
        platform::setConfig(outerConfig);
        {
            QTemporaryDir innerDir;
            platform::Environment inner;
            inner.appDir = innerDir.path();
            inner.config.webHost = QStringLiteral("inner.example");
            inner.procRoot = QStringLiteral("/nonexistent-proc");
            int pumped = 0;
            inner.eventPump = [&pumped] { ++pumped; };
            MessageBoxRecorder boxes; // installs itself into the outer environment ...
            platform::ScopedEnvironment guard(std::move(inner)); // ... which this one hides

            QCOMPARE(platform::appDir(), innerDir.path());
            QCOMPARE(platform::config().webHost, QStringLiteral("inner.example"));
            QCOMPARE(platform::procRoot(), QStringLiteral("/nonexistent-proc"));
            {
                platform::YieldPermit yielding;
                platform::pumpEvents();
            }
            QCOMPARE(pumped, 1);
            platform::msgBox(QStringLiteral("text"), QStringLiteral("title"),
                             platform::MsgIcon::None);
            QVERIFY(boxes.shown.isEmpty());

            // Changes made through the old setters land in the scoped environment only.
            platform::setAppDir(QStringLiteral("/elsewhere"));
            QCOMPARE(platform::appDir(), QStringLiteral("/elsewhere"));
        }
        QCOMPARE(platform::appDir(), outerDir.path());
        QCOMPARE(platform::config().webHost, QStringLiteral("outer.example"));
        QCOMPARE(platform::procRoot(), QStringLiteral("/proc"));
        QVERIFY(!platform::environment().eventPump);
        QVERIFY(!platform::environment().messageBoxes);
    }
};

QTEST_MAIN(TestEnvironment)
#include "test_environment.moc"

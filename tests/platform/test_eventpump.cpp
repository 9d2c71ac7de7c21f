#include "platform/EventPump.h"

#include <QProcess>
#include <QtTest>

// A pump with no yield permit held stops a checked build (debug, sanitizers) with a message
// naming the fault; with one held it pumps. The child program is built with the check on, so
// this holds in every build type.
class TestEventPump : public QObject {
    Q_OBJECT
private slots:
    void pumpWithoutPermitStopsACheckedBuild_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("stops");
        QTest::newRow("permit held") << QStringLiteral("held") << false;
        QTest::newRow("no permit") << QStringLiteral("unheld") << true;
    }

    void pumpWithoutPermitStopsACheckedBuild() {
        QFETCH(QString, mode);
        QFETCH(bool, stops);
        QProcess child;
        child.start(qEnvironmentVariable("ORVALIN_BINARY_DIR") +
                        QStringLiteral("/tests/orvalin_pump_check"),
                    {mode});
        QVERIFY2(child.waitForFinished(30000), qPrintable(child.errorString()));
        const QByteArray errors = child.readAllStandardError();
        if (stops) {
            QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0,
                     errors.constData());
            QVERIFY2(errors.contains("without a held long operation"), errors.constData());
        } else {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QVERIFY2(child.exitCode() == 0, errors.constData());
        }
    }

    void permitsNest() {
        QVERIFY(!platform::YieldPermit::held());
        {
            platform::YieldPermit outer;
            { platform::YieldPermit inner; }
            QVERIFY(platform::YieldPermit::held());
        }
        QVERIFY(!platform::YieldPermit::held());
    }
};

QTEST_MAIN(TestEventPump)
#include "test_eventpump.moc"

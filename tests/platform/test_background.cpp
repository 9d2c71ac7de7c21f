#include "platform/Background.h"

#include <QtTest>

#include <atomic>
#include <future>

// Work handed to a thread of its own, its result brought back to the application's thread,
// and a receiver destroyed on that thread while the work runs or its result is on the way.
class TestBackground : public QObject {
    Q_OBJECT

private slots:
    void resultArrivesOnTheApplicationThread() {
        QObject receiver;
        QThread* workThread = nullptr;
        QThread* doneThread = nullptr;
        int answer = 0;
        platform::runInBackground<int>(
            &receiver,
            [&workThread] {
                workThread = QThread::currentThread();
                return 42;
            },
            [&](int value) {
                doneThread = QThread::currentThread();
                answer = value;
            });
        QTRY_COMPARE(answer, 42);
        QVERIFY(workThread != QThread::currentThread());
        QCOMPARE(doneThread, QThread::currentThread());
    }

    // The receiver goes while the work runs: the result is dropped, nothing is called.
    void receiverGoneBeforeTheResult() {
        auto* receiver = new QObject;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> workEnded = false;
        bool called = false;
        platform::runInBackground<int>(
            receiver,
            [released, &workEnded] {
                released.wait();
                workEnded = true;
                return 1;
            },
            [&called](int) { called = true; });
        delete receiver;
        release.set_value();
        QTRY_VERIFY(workEnded.load());
        QTest::qWait(50); // past the moment the result would have been delivered
        QVERIFY(!called);
    }

    // Many receivers destroyed on this thread while their workers finish and hand their
    // results over: each result reaches a live receiver or none, never a destroyed one.
    void receiversGoingWhileResultsArrive() {
        constexpr int kCount = 200;
        std::atomic<int> finished = 0;
        int delivered = 0;
        QList<QObject*> receivers;
        for (int i = 0; i < kCount; ++i) {
            auto* receiver = new QObject;
            receiver->setObjectName(QStringLiteral("live"));
            receivers << receiver;
            platform::runInBackground<int>(
                receiver,
                [&finished, i] {
                    QThread::usleep(i % 7 * 100);
                    ++finished;
                    return i;
                },
                [&delivered, receiver](int) {
                    // Reached only while the receiver exists.
                    QCOMPARE(receiver->objectName(), QStringLiteral("live"));
                    ++delivered;
                });
        }
        for (int i = 0; i < kCount; i += 2) {
            QThread::usleep(50);
            delete receivers[i];
            receivers[i] = nullptr;
        }
        QTRY_COMPARE(finished.load(), kCount);
        QTRY_COMPARE(delivered, kCount / 2);
        qDeleteAll(receivers);
    }
};

QTEST_GUILESS_MAIN(TestBackground)
#include "test_background.moc"

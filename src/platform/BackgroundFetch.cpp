/*
 * Runs an HTTP text fetch off the caller's thread: on a worker thread of this process, or, when
 * the environment names a helper program, in a child started with "--fetch-text URL TIMEOUT_MS".
 * The child runs answerFetchHelper, which fetches and prints the result in the form
 * encodeFetchAnswer writes. The parent reads that output once the child finishes and parses it
 * with decodeFetchAnswer. On either path the answer reaches `done` on the receiver's thread, and
 * only while the receiver still exists.
 */
#include "platform/BackgroundFetch.h"

#include "platform/Background.h"
#include "platform/Environment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr char kHelperOption[] = "--fetch-text";
constexpr char kAnswerTag[] = "fetch-answer";
// A helper still running this long after its own time-out is stuck: it is ended.
constexpr int kHelperGraceMs = 5000;

// Hands the answer to `done` on the receiver's thread, later, unless the receiver is gone.
// Called on the application's thread, where the receiver cannot go between look and call.
void deliver(const QPointer<QObject>& target,
             const std::function<void(const HttpTextResult&)>& done, const HttpTextResult& result) {
    if (!done || !target)
        return;
    // Queuing on the target runs done on the receiver's thread. The target is looked at again
    // there, because the receiver may be destroyed before the event loop gets to the call.
    QMetaObject::invokeMethod(
        target.data(),
        [target, done, result] {
            if (target)
                done(result);
        },
        Qt::QueuedConnection);
}

void fetchInChild(const QString& program, const QString& url, int timeoutMs,
                  const QPointer<QObject>& target,
                  std::function<void(const HttpTextResult&)> done) {
    // The process object has no parent and is deleted through finish. Input and error go to the
    // null device, so standard output carries only the answer.
    auto* child = new QProcess;
    child->setProgram(program);
    child->setArguments({QLatin1String(kHelperOption), url, QString::number(timeoutMs)});
    child->setStandardInputFile(QProcess::nullDevice());
    child->setStandardErrorFile(QProcess::nullDevice());
    // Exactly one answer, however the child ends: finished, failed to start, or ended here.
    auto answered = std::make_shared<bool>(false);
    auto finish = [child, target, done, answered](const HttpTextResult& result) {
        if (*answered)
            return;
        *answered = true;
        deliver(target, done, result);
        child->deleteLater();
    };
    auto failure = [](const QString& error) {
        HttpTextResult result;
        result.error = error;
        return result;
    };
    QObject::connect(
        child, &QProcess::finished, child,
        [child, finish, failure](int, QProcess::ExitStatus status) {
            // A crash or kill gives no answer, and so does a normal exit whose output does not
            // decode; both become the same failure.
            const std::optional<HttpTextResult> answer =
                status == QProcess::NormalExit ? decodeFetchAnswer(child->readAllStandardOutput())
                                               : std::nullopt;
            finish(answer ? *answer : failure(QStringLiteral("the fetch ended without an answer")));
        });
    QObject::connect(child, &QProcess::errorOccurred, child,
                     [child, finish, failure](QProcess::ProcessError error) {
                         // Only a failed start is answered here.
                         if (error == QProcess::FailedToStart)
                             finish(failure(QStringLiteral("cannot start %1: %2")
                                                .arg(child->program(), child->errorString())));
                     });
    // The timer is a child of the process object and goes with it. Example: a 5000 ms time-out
    // kills the child after 10000 ms, and a negative one counts as 0, giving 5000 ms.
    auto* stuck = new QTimer(child);
    stuck->setSingleShot(true);
    QObject::connect(stuck, &QTimer::timeout, child, [child] { child->kill(); });
    stuck->start(std::max(timeoutMs, 0) + kHelperGraceMs);
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, child, [child] {
            child->kill();
            child->waitForFinished(1000);
        });
    child->start();
}

} // namespace

void fetchTextInBackground(const QString& url, int timeoutMs, QObject* receiver,
                           std::function<void(const HttpTextResult&)> done) {
    const QString helper = environment().fetchHelper;
    // An empty helper name selects the thread path.
    if (!helper.isEmpty()) {
        fetchInChild(helper, url, timeoutMs, QPointer<QObject>(receiver), std::move(done));
        return;
    }
    // done's const-reference form is adapted to the by-value one runInBackground takes. An absent
    // done stays empty, so no result is posted.
    runInBackground<HttpTextResult>(
        receiver, [url, timeoutMs] { return fetchText(url, timeoutMs); },
        done ? std::function<void(HttpTextResult)>(
                   [done = std::move(done)](HttpTextResult answer) { done(answer); })
             : std::function<void(HttpTextResult)>());
}

std::optional<int> answerFetchHelper(int argc, char** argv) {
    // Any other first argument is a normal start, and std::nullopt lets main() go on.
    if (argc < 2 || std::strcmp(argv[1], kHelperOption) != 0)
        return std::nullopt;
    // Exit status 2 means wrong usage or a time-out that is no number, 1 means the answer could
    // not be written, and 0 otherwise, whether or not the fetch succeeded.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s %s URL TIMEOUT_MS\n", argv[0], kHelperOption);
        return 2;
    }
    bool numeric = false;
    const int timeoutMs = QByteArray(argv[3]).toInt(&numeric);
    if (!numeric) {
        std::fprintf(stderr, "%s: the time-out is no number\n", argv[0]);
        return 2;
    }
    const QByteArray answer =
        encodeFetchAnswer(fetchText(QString::fromLocal8Bit(argv[2]), timeoutMs));
    const bool written = std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout) ==
                             size_t(answer.size()) &&
                         std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

// "fetch-answer OK COMPLETE STATUS ERROR_BYTES BODY_BYTES\n", the error in UTF-8, the body.
QByteArray encodeFetchAnswer(const HttpTextResult& result) {
    // Example: ok, complete, status 200, no error and a 5-byte body give "fetch-answer 1 1 200 0
    // 5\n" and then the body. Byte counts let the error and the body hold any bytes, newlines too.
    const QByteArray error = result.error.toUtf8();
    QByteArray bytes = QByteArray(kAnswerTag) + ' ' + QByteArray::number(int(result.ok)) + ' ' +
                       QByteArray::number(int(result.complete)) + ' ' +
                       QByteArray::number(result.status) + ' ' + QByteArray::number(error.size()) +
                       ' ' + QByteArray::number(result.body.size()) + '\n';
    return bytes + error + result.body;
}

std::optional<HttpTextResult> decodeFetchAnswer(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf('\n');
    // The header's newline must lie within the first 101 bytes.
    if (end < 0 || end > 100)
        return std::nullopt;
    const QList<QByteArray> fields = bytes.left(end).split(' ');
    if (fields.size() != 6 || fields[0] != kAnswerTag)
        return std::nullopt;
    bool ok[5] = {};
    const int success = fields[1].toInt(&ok[0]);
    const int complete = fields[2].toInt(&ok[1]);
    const int status = fields[3].toInt(&ok[2]);
    const qsizetype errorSize = fields[4].toLongLong(&ok[3]);
    const qsizetype bodySize = fields[5].toLongLong(&ok[4]);
    for (bool parsed : ok)
        if (!parsed)
            return std::nullopt;
    // The sizes must add up to exactly the bytes after the header, so truncated or padded output
    // is refused. The range tests come first, so errorSize + bodySize cannot overflow.
    if (errorSize > bytes.size() || bodySize > bytes.size() || (success != 0 && success != 1) ||
        (complete != 0 && complete != 1) || errorSize < 0 || bodySize < 0 ||
        bytes.size() - end - 1 != errorSize + bodySize)
        return std::nullopt;
    HttpTextResult result;
    result.ok = success == 1;
    result.complete = complete == 1;
    result.status = status;
    result.error = QString::fromUtf8(bytes.mid(end + 1, errorSize));
    // mid() without a length takes the rest, which the check above makes exactly bodySize bytes.
    result.body = bytes.mid(end + 1 + errorSize);
    return result;
}

} // namespace platform

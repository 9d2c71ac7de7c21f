#pragma once

#include "platform/HttpReader.h"

namespace platform {
class AtomicFileWriter;
}

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Fetches one URL into one local file on the calling (user-interface) thread, reporting
// each stage through statusChanged and each 512-byte chunk through progressed, and
// yielding to the event loop after every chunk so a stop button can be pressed.
//
// While the server keeps it waiting (connecting, a slow head or body), it turns the event
// loop about every 10 ms, so the window stays responsive and a stop takes effect at once.
//
// Signals are emitted synchronously; connect listeners in the same thread (the default
// connection is then direct). Any number of listeners may be connected, or none.
//
// The body goes to a temporary file beside the target, which replaces the target only
// when the server answered "200 OK" with the body itself (no content coding) and it arrived
// whole; an error page, a partial answer, a broken or a stopped transfer leaves the target
// as it was. A download can further require a size limit and a signature (Requirements).
class Downloader : public QObject {
    Q_OBJECT
public:
    enum Status {
        Connecting = 1,
        SendingRequest = 2,
        ReadingInfo = 3,
        Downloading = 4,
        Stopped = 5,
        Finished = 6,
        ConnectFailed = 7,
        RequestFailed = 8,
        EndOfData = 9,
        WriteFailed = 10,     // the local file could not be written; the transfer ended
        SignatureFailed = 11, // the body arrived but its signature could not be verified
    };

    // How the last download call ended, beyond its byte count.
    enum class Outcome {
        None,           // no call yet
        Completed,      // target replaced with the whole body
        Stopped,        // stop requested; target left as it was, result 0
        Failed,         // no connection, error status, broken or short body
        LocalFileError, // the local file could not be written; see lastError()
        Unverified      // arrived whole, but its signature is missing or wrong; see lastError()
    };

    // What one download must meet beyond arriving whole.
    struct Requirements {
        // A body longer than this (announced or received) fails at once and nothing of it
        // stays; negative for no limit.
        qint64 maxBytes = -1;
        // A signify public key line: when set, the body replaces the target only when
        // URL + ".sig", served by the same host, is this key's valid signature of it.
        QByteArray publicKey;
    };

    // What a program the update or the repair puts in place must meet: the configured key's
    // signature ([update] publickey). Without a key, nothing, and the first call of the run
    // writes to standard error that downloads are not verified.
    static Requirements programRequirements();

    // Seconds since local midnight, with fractions.
    using Clock = std::function<double()>;

    explicit Downloader(QObject* parent = nullptr);

    // Returns the number of bytes the target now holds when it was replaced with the whole
    // body, else 0 (stopped, failed; lastOutcome() tells which, and an empty body that was
    // saved whole also gives 0). timeoutMs is accepted for callers' sake; the transfer's
    // own connect, head and stall time-outs bound every wait.
    int download(const QString& url, const QString& localPath, int timeoutMs,
                 const Requirements& requirements);
    int download(const QString& url, const QString& localPath, int timeoutMs);

    // Asks the running download to end: after its current chunk, or at once while it waits
    // for the server. Pressed while idle, the next download ends after its first chunk.
    // Returns false.
    bool stop();

    Outcome lastOutcome() const { return m_lastOutcome; }
    QString lastError() const { return m_lastError; }

    void setClock(Clock clock); // empty restores the time of day

    // Time-outs of the transfer (connect, stall); the user agent is always "VB Http".
    // Unless set, the connect time-out is the configured network time-out.
    void setTransferOptions(const platform::HttpReader::Options& options);
    static double timeOfDaySeconds();

    // Bytes per second as shown to listeners: 1025 while less than one whole second has
    // passed (also when the clock ran past midnight), else total / elapsed rounded.
    static int speedFor(qint64 totalBytes, double startSeconds, double nowSeconds);

    // The length header as a number: a text that is not a decimal number gives 0.
    static int lengthFromHeader(const QByteArray& text);

signals:
    void progressed(const QString& url, int received, int fileSize, int speed);
    void statusChanged(int status);

private:
    int finish(int result, Outcome outcome);
    // Fetches the signature of `url` and checks the written body against it. Stopped when the
    // wait was given up.
    Outcome checkSignature(const QString& url, const QByteArray& publicKey,
                           const platform::HttpReader::Options& options,
                           const platform::HttpReader::WaitHandler& wait,
                           platform::AtomicFileWriter& local);

    bool m_stopRequested = false;
    quint64 m_stopPresses = 0;
    Clock m_clock;
    std::optional<platform::HttpReader::Options> m_options;
    Outcome m_lastOutcome = Outcome::None;
    QString m_lastError;
};

#pragma once

#include "platform/HttpReader.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Fetches one URL into one local file on the calling (user-interface) thread, reporting
// each stage through statusChanged and each 512-byte chunk through progressed, and
// yielding to the event loop after every chunk so a stop button can be pressed.
//
// Signals are emitted synchronously; connect listeners in the same thread (the default
// connection is then direct). Any number of listeners may be connected, or none.
//
// The body goes to a temporary file beside the target, which replaces the target only
// when the server answered with a 2xx status and the body arrived whole; an error page,
// a broken or a stopped transfer leaves the target as it was.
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
    };

    // How the last download call ended, beyond its byte count.
    enum class Outcome {
        None,          // no call yet
        Completed,     // target replaced with the whole body
        Stopped,       // stop requested; target left as it was
        Failed,        // no connection, error status, broken or short body
        LocalFileError // the local file could not be written; see lastError()
    };

    // Seconds since local midnight, with fractions.
    using Clock = std::function<double()>;

    explicit Downloader(QObject* parent = nullptr);

    // Returns the number of body bytes received (also when stopped early), or 0 when the
    // download failed. timeoutMs is accepted for callers' sake; the transfer's own
    // connect and stall time-outs bound every wait.
    int download(const QString& url, const QString& localPath, int timeoutMs);

    // Asks the running download (or, when idle, the next one) to end after its current
    // chunk. Returns false.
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

    bool m_stopRequested = false;
    Clock m_clock;
    std::optional<platform::HttpReader::Options> m_options;
    Outcome m_lastOutcome = Outcome::None;
    QString m_lastError;
};

#pragma once

#include "platform/HttpReader.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Fetches one URL into one local file on the calling (user-interface) thread, reporting
// each stage through statusChanged and each 512-byte chunk through progressed, and
// yielding to the event loop after every chunk so a stop button can be pressed. The body
// goes to the file in the pieces the network brings; the chunks are counted off what was
// written, so telling them costs no copying.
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

    // How a download ended.
    enum class Outcome {
        Completed,      // target replaced with the whole body
        Stopped,        // stop requested; target left as it was
        Failed,         // no connection, error status, broken or short body
        LocalFileError, // the local file could not be written
        Unverified      // arrived whole, but its signature is missing or wrong
    };

    // What one download call did. Every outcome but Completed leaves the target as it was.
    struct [[nodiscard]] Result {
        Outcome outcome = Outcome::Failed;
        qint64 bytes = 0; // the bytes the target now holds when Completed, else 0
        // What went wrong, for the error stream; empty when Completed, mostly when Stopped.
        QString error;
        int httpStatus = 0; // of the answer; 0 when no answer arrived

        bool completed() const { return outcome == Outcome::Completed; }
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

    // The transfer's own connect, head and stall time-outs bound every wait.
    Result download(const QString& url, const QString& localPath, const Requirements& requirements);
    Result download(const QString& url, const QString& localPath);

    // Asks the running download to end: after its current chunk, or at once while it waits
    // for the server. Pressed while idle, the next download ends after its first chunk.
    void stop();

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
    struct Call; // one download's state, shared by its steps

    platform::HttpReader::Options readerOptions() const;
    qint64 now() const; // nanoseconds since local midnight, or the injected clock's reading
    // The steps of a download, in order. The first three end it early with a result; the
    // body arrives in receiveBody, and conclude puts it in place or drops it.
    std::optional<Result> sendRequest(Call& call);
    std::optional<Result> takeHead(Call& call);
    std::optional<Result> openLocalFile(Call& call);
    Status receiveBody(Call& call);
    Result conclude(Call& call, Status ending);
    // Tells listeners the body up to `upTo` in 512-byte chunks, yielding after each; false
    // when a stop asked to end after one of them.
    bool report(Call& call, qint64 upTo);
    Result writeFailed(Call& call, const QString& why);
    // Fetches the signature of `url` and checks the written body against it. Stopped when the
    // wait was given up; the reason goes to `error`.
    Outcome checkSignature(Call& call, QString& error);

    bool m_stopRequested = false;
    quint64 m_stopPresses = 0;
    quint64 m_stopsAtStart = 0; // m_stopPresses when the running download began
    Clock m_clock;
    std::optional<platform::HttpReader::Options> m_options;
};

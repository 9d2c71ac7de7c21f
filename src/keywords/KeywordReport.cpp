/*
 * Mails one keyword over SMTP through a libcurl loaded at run time, and sorts what happened into a
 * delivery state and a failure kind. send checks the settings, builds the text with message(), and
 * runs the transfer blocking, with a Watchdog that learns every socket libcurl opens through the
 * open and close callbacks and cuts them off at the deadline. sendInBackground reads the account
 * on the calling thread and runs send elsewhere; deliver then lowers the pending count and emits
 * finished.
 */
#include "keywords/KeywordReport.h"

#include "platform/Background.h"
#include "platform/Config.h"
#include "platform/CurlLibrary.h"

#include <QRandomGenerator>

#include <condition_variable>
#include <mutex>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <memory>

namespace {

// Addresses come from a hand-edited file and go into headers and SMTP commands: a line break
// or angle bracket would let them carry extra ones.
bool isPlainAddress(const QString& address) {
    // Any code unit below 0x21 (control characters and the space), an angle bracket, a comma or
    // DEL refuses the whole address.
    if (address.isEmpty())
        return false;
    for (QChar c : address)
        if (c.unicode() < 0x21 || c == u'<' || c == u'>' || c == u',' || c.unicode() == 0x7f)
            return false;
    return true;
}

QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // Example: 100 bytes encode to 136 characters, written as a line of 76 and a line of 60, each
    // ended by CR LF; empty data gives no line.
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

struct Upload {
    QByteArray data;
    qsizetype sent = 0;
    bool handedOver = false; // libcurl has the whole message and sends its end next
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    // Each call copies at most size * count bytes from where the last one stopped; the first call
    // that finds nothing left returns 0, which ends the upload and sets handedOver.
    const size_t left = size_t(upload->data.size() - upload->sent);
    const size_t n = std::min(left, size * count);
    memcpy(buffer, upload->data.constData() + upload->sent, n);
    upload->sent += qsizetype(n);
    if (n == 0)
        upload->handedOver = true;
    return n;
}

// libcurl keeps its own time limit for most of the exchange, but not for the answer to the
// message, nor for the goodbye after a failure: there it waits for the server for as long as
// the server likes. The watchdog shuts the exchange's sockets down when the send's deadline
// has passed, which ends any wait on them at once.
class Watchdog {
public:
    // The thread waits until the destructor sets m_done or the timeout passes; only on timeout
    // does it set m_fired and shut down every registered socket, still holding the mutex so open
    // and close cannot change the set meanwhile.
    explicit Watchdog(int timeoutMs)
        : m_thread([this, timeoutMs] {
              std::unique_lock lock(m_mutex);
              if (m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [this] { return m_done; }))
                  return;
              m_fired = true;
              for (const int fd : m_sockets)
                  ::shutdown(fd, SHUT_RDWR);
          }) {}
    // m_done is set under the lock, so a thread that has not begun waiting yet still sees it and
    // returns at once; join keeps the members alive until the thread is done with them.
    ~Watchdog() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool fired() {
        const std::lock_guard lock(m_mutex);
        return m_fired;
    }

    // A socket made after the watchdog has fired is shut down straight away, so the transfer fails
    // on first use instead of waiting again.
    static curl_socket_t open(void* user, curlsocktype, curl_sockaddr* address) {
        auto* self = static_cast<Watchdog*>(user);
        const int fd =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        const std::lock_guard lock(self->m_mutex);
        if (fd >= 0)
            self->m_sockets.insert(fd);
        if (self->m_fired && fd >= 0)
            ::shutdown(fd, SHUT_RDWR);
        return fd >= 0 ? fd : CURL_SOCKET_BAD;
    }
    // The watchdog shuts down only numbers in the set, so a number freed here and reused for
    // another file is never touched.
    static int close(void* user, curl_socket_t fd) {
        auto* self = static_cast<Watchdog*>(user);
        const std::lock_guard lock(self->m_mutex);
        self->m_sockets.erase(fd); // before the number can be given out again
        return ::close(fd);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_fired = false;
    std::set<int> m_sockets;
    std::thread m_thread; // last: starts once the rest is there
};

struct CurlDeleter {
    const platform::CurlLibrary* lib;
    void operator()(CURL* curl) const { lib->easy_cleanup(curl); }
};
struct SlistDeleter {
    const platform::CurlLibrary* lib;
    void operator()(curl_slist* list) const { lib->slist_free_all(list); }
};

} // namespace

KeywordReport::Account KeywordReport::Account::fromConfig() {
    const platform::Config& config = platform::config();
    Account account;
    account.server = config.mailServer;
    account.port = config.mailPort;
    account.from = config.mailFrom;
    account.to = config.mailTo;
    account.password = config.mailPassword;
    account.caFile = config.mailCaFile;
    // An explicit TLS setting decides; without one, TLS is required exactly when a CA file is
    // configured.
    account.tlsRequired = config.mailTls ? *config.mailTls == platform::MailTls::Required
                                         : !config.mailCaFile.isEmpty();
    account.timeoutMs = config.networkTimeoutMs;
    return account;
}

QString KeywordReport::Account::accountName() const {
    // The sender up to its first '@', or all of it when there is none; send takes the domain after
    // the last '@'.
    const qsizetype at = from.indexOf(u'@');
    return at < 0 ? from : from.left(at);
}

QByteArray KeywordReport::message(const Account& account, const QString& keyword,
                                  const QDateTime& date, const QByteArray& messageId) {
    QByteArray text;
    // Header lines end in CR LF and a blank line precedes the body; the subject goes as a base64
    // UTF-8 encoded word and the body as base64, so neither puts raw non-ASCII bytes or line
    // breaks of the keyword on the wire.
    text += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    text += "From: " + account.from.toUtf8() + "\r\n";
    text += "To: " + account.to.toUtf8() + "\r\n";
    text += "Subject: =?UTF-8?B?" + subject().toUtf8().toBase64() + "?=\r\n";
    text += "Message-ID: <" + messageId + ">\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: base64\r\n";
    text += "\r\n";
    text += base64Lines(keyword.toUtf8());
    return text;
}

QString KeywordReport::failureText(Failure kind) {
    switch (kind) {
    case Failure::None:
        break;
    case Failure::Settings:
        return tr("邮件设置不完整");
    case Failure::Connect:
        return tr("无法连接邮件服务器");
    case Failure::Login:
        return tr("邮件服务器拒绝登录");
    case Failure::Secure:
        return tr("无法与邮件服务器建立安全连接");
    case Failure::Refused:
        return tr("邮件服务器没有接收邮件");
    case Failure::Unavailable:
        return tr("本机无法发送邮件");
    }
    return {};
}

namespace {

// Lookup, connection and timeout errors mean the server was not reached; every code not listed
// counts as a refusal.
KeywordReport::Failure failureOf(CURLcode code) {
    using Failure = KeywordReport::Failure;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return Failure::Connect;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return Failure::Login;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return Failure::Secure;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return Failure::Settings;
    default:
        return Failure::Refused;
    }
}

} // namespace

KeywordReport::Outcome KeywordReport::send(const Account& account, const QString& keyword) {
    const auto failed = [](Failure kind, const QString& detail) {
        return Outcome{Delivery::Failed, kind, detail};
    };
    // These checks come before libcurl is loaded, so a settings problem is reported even where
    // mail cannot be sent at all.
    if (!isPlainAddress(account.from))
        return failed(Failure::Settings,
                      QStringLiteral("the sender \"%1\" is not a mail address").arg(account.from));
    if (!isPlainAddress(account.to))
        return failed(Failure::Settings,
                      QStringLiteral("the recipient \"%1\" is not a mail address").arg(account.to));
    if (account.server.isEmpty())
        return failed(Failure::Settings, QStringLiteral("no mail server is configured"));

    QString loadError;
    const platform::CurlLibrary* lib = platform::curlLibrary(&loadError);
    if (!lib)
        return failed(Failure::Unavailable, loadError);
    std::unique_ptr<CURL, CurlDeleter> curl(lib->easy_init(), CurlDeleter{lib});
    if (!curl)
        return failed(Failure::Unavailable, QStringLiteral("cannot set up the mail transfer"));

    const qsizetype at = account.from.lastIndexOf(u'@');
    const QString domain = at < 0 ? QString() : account.from.mid(at + 1);
    // Random 64 bits and the current milliseconds, both in hex, at the sender's domain; a sender
    // with nothing after its last '@' gets a fixed domain under the reserved .invalid name.
    const QByteArray messageId =
        QByteArray::number(QRandomGenerator::system()->generate64(), 16) + "." +
        QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 16) + "@" +
        (domain.isEmpty() ? QByteArray("orvalin.invalid") : domain.toUtf8());
    Upload upload{message(account, keyword, QDateTime::currentDateTimeUtc(), messageId)};

    const QByteArray url =
        "smtp://" + account.server.toUtf8() + ":" + QByteArray::number(account.port);
    const QByteArray user = account.accountName().toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray from = "<" + account.from.toUtf8() + ">";
    const QByteArray to = "<" + account.to.toUtf8() + ">";
    const QByteArray caFile = account.caFile.toLocal8Bit();
    // The recipient list, errorText and upload are handed to libcurl by pointer and outlive
    // easy_perform below.
    std::unique_ptr<curl_slist, SlistDeleter> recipients(lib->slist_append(nullptr, to.constData()),
                                                         SlistDeleter{lib});
    char errorText[CURL_ERROR_SIZE] = {};

    CURL* c = curl.get();
    lib->easy_setopt(c, CURLOPT_URL, url.constData());
    lib->easy_setopt(c, CURLOPT_USERNAME, user.constData());
    lib->easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    lib->easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    lib->easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    lib->easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    lib->easy_setopt(c, CURLOPT_READDATA, &upload);
    lib->easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // TLS whenever the server offers it; a certificate that does not check out ends the send
    // rather than falling back to plain text. When TLS is required, a server that offers
    // none is left before the login.
    lib->easy_setopt(c, CURLOPT_USE_SSL,
                     long(account.tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    lib->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        lib->easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // One limit bounds both the connect and the whole transfer; the watchdog reuses it for the
    // waits libcurl leaves unbounded.
    lib->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(account.timeoutMs));
    lib->easy_setopt(c, CURLOPT_TIMEOUT_MS, long(account.timeoutMs));
    // No signals for timeouts, as a send off the main thread needs.
    lib->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // No connection is kept for later: the watchdog's sockets end with this send.
    lib->easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);

    CURLcode code = CURLE_OK;
    bool pastDeadline = false;
    {
        // Made just before the transfer, so its deadline counts from here; resetting curl inside
        // this block lets the close callback, which reaches the watchdog, run while the watchdog
        // still exists.
        Watchdog watchdog(account.timeoutMs);
        lib->easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &Watchdog::open);
        lib->easy_setopt(c, CURLOPT_OPENSOCKETDATA, &watchdog);
        lib->easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &Watchdog::close);
        lib->easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &watchdog);
        code = lib->easy_perform(c);
        curl.reset(); // closes the connection while the watchdog still bounds the goodbye
        pastDeadline = watchdog.fired();
    }
    if (code == CURLE_OK)
        return Outcome{Delivery::Sent, Failure::None, QString()};
    // libcurl's own message is preferred over the generic text for the code; when the watchdog
    // fired, the timeout replaces it, since the shutdown is what made libcurl fail.
    QString why =
        errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(lib->easy_strerror(code));
    if (pastDeadline)
        why = QStringLiteral("no answer within %1 ms").arg(account.timeoutMs);
    const QString detail = QStringLiteral("mail to %1: %2").arg(account.to, why);
    // Checked first: a required TLS that the server does not offer is reported as NoTls whatever
    // else happened. A deadline hit after the whole message was handed over falls to
    // MayHaveArrived below, not to Connect.
    if (code == CURLE_USE_SSL_FAILED)
        return Outcome{Delivery::NoTls, Failure::Secure, detail};
    // After the whole message was handed over only the server's answer was missing, unless
    // the server answered with a refusal: it may well have taken the message.
    if (upload.handedOver && code != CURLE_WEIRD_SERVER_REPLY)
        return Outcome{Delivery::MayHaveArrived, Failure::None, detail};
    // A server that went silent is one that did not answer, whatever libcurl made of it.
    return failed(pastDeadline ? Failure::Connect : failureOf(code), detail);
}

void KeywordReport::sendInBackground(const QString& keyword) {
    const Account account = Account::fromConfig();
    // The count rises before the work starts and falls in deliver, so it counts sends whose
    // outcome has not yet been emitted; the account is copied into the task, so send never reads
    // the configuration from the other thread.
    ++m_pending;
    platform::runInBackground<Outcome>(
        this, [account, keyword] { return send(account, keyword); },
        [this, keyword](Outcome outcome) { deliver(keyword, outcome); });
}

void KeywordReport::deliver(const QString& keyword, const Outcome& outcome) {
    // Lowered before the signal, so a slot already sees this send as no longer pending.
    --m_pending;
    emit finished(keyword, outcome);
}

#include "keywords/KeywordReport.h"

#include "platform/Background.h"
#include "platform/Config.h"
#include "platform/CurlLibrary.h"

#include <QRandomGenerator>

#include <memory>

namespace {

// Addresses come from a hand-edited file and go into headers and SMTP commands: a line break
// or angle bracket would let them carry extra ones.
bool isPlainAddress(const QString& address) {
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
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

struct Upload {
    QByteArray data;
    qsizetype sent = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const size_t left = size_t(upload->data.size() - upload->sent);
    const size_t n = std::min(left, size * count);
    memcpy(buffer, upload->data.constData() + upload->sent, n);
    upload->sent += qsizetype(n);
    return n;
}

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
    account.timeoutMs = config.networkTimeoutMs;
    return account;
}

QString KeywordReport::Account::accountName() const {
    const qsizetype at = from.indexOf(u'@');
    return at < 0 ? from : from.left(at);
}

QByteArray KeywordReport::message(const Account& account, const QString& keyword,
                                  const QDateTime& date, const QByteArray& messageId) {
    QByteArray text;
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

platform::Result KeywordReport::send(const Account& account, const QString& keyword,
                                     Failure* kind) {
    using platform::Result;
    Failure unused = Failure::None;
    Failure& failure = kind ? *kind : unused;
    failure = Failure::Settings;
    if (!isPlainAddress(account.from))
        return Result::failure(
            QStringLiteral("the sender \"%1\" is not a mail address").arg(account.from));
    if (!isPlainAddress(account.to))
        return Result::failure(
            QStringLiteral("the recipient \"%1\" is not a mail address").arg(account.to));
    if (account.server.isEmpty())
        return Result::failure(QStringLiteral("no mail server is configured"));

    failure = Failure::Unavailable;
    QString loadError;
    const platform::CurlLibrary* lib = platform::curlLibrary(&loadError);
    if (!lib)
        return Result::failure(loadError);
    std::unique_ptr<CURL, CurlDeleter> curl(lib->easy_init(), CurlDeleter{lib});
    if (!curl)
        return Result::failure(QStringLiteral("cannot set up the mail transfer"));
    failure = Failure::Refused;

    const qsizetype at = account.from.lastIndexOf(u'@');
    const QString domain = at < 0 ? QString() : account.from.mid(at + 1);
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
    // rather than falling back to plain text.
    lib->easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    lib->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        lib->easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    lib->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(account.timeoutMs));
    lib->easy_setopt(c, CURLOPT_TIMEOUT_MS, long(account.timeoutMs));
    lib->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = lib->easy_perform(c);
    failure = code == CURLE_OK ? Failure::None : failureOf(code);
    if (code == CURLE_OK)
        return Result::success();
    const QString why =
        errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(lib->easy_strerror(code));
    return Result::failure(QStringLiteral("mail to %1 not sent: %2").arg(account.to, why));
}

void KeywordReport::sendInBackground(const QString& keyword) {
    const Account account = Account::fromConfig();
    ++m_pending;
    struct Sent {
        platform::Result result;
        Failure kind;
    };
    platform::runInBackground<Sent>(
        this,
        [account, keyword] {
            Failure kind = Failure::None;
            platform::Result result = send(account, keyword, &kind);
            return Sent{std::move(result), kind};
        },
        [this, keyword](Sent sent) {
            deliver(keyword, sent.result.ok(), sent.result.message(), failureText(sent.kind));
        });
}

void KeywordReport::deliver(const QString& keyword, bool sent, const QString& error,
                            const QString& reason) {
    --m_pending;
    emit finished(keyword, sent, error, reason);
}

#include "net/cookie_scope.h"
#include "net/http_text.h"
#include "net/transport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>
#include <stop_token>

namespace {

constexpr const char* method_names[] = {"GET",     "POST",   "HEAD",  "PUT",
                                        "OPTIONS", "DELETE", "TRACE", "CONNECT"};

QByteArray bytes_of(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string text_of(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The caller's cookie text as the value of a Cookie header, without a "Cookie:" it may carry.
std::string cookie_header_value(std::string cookies)
{
    for (auto at = find_no_case(cookies, "Cookie:"); at != std::string::npos;
         at = find_no_case(cookies, "Cookie:", at))
        cookies.erase(at, 7);
    return trimmed(cookies);
}

void set_header_line(QNetworkRequest& request, const std::string& line)
{
    const auto colon = line.find(':');
    const std::string name = trimmed(line.substr(0, colon));
    const std::string value = colon == std::string::npos ? "" : trimmed(line.substr(colon + 1));
    request.setRawHeader(bytes_of(name), bytes_of(value));
}

bool is_keep_alive(const std::string& line)
{
    const auto colon = line.find(':');
    return colon != std::string::npos && trimmed(line.substr(0, colon)) == "Connection" &&
           trimmed(line.substr(colon + 1)) == "keep-alive";
}

// A single header line is set as it is; of several, a "Connection: keep-alive" is left to Qt.
void set_headers(QNetworkRequest& request, const std::string& headers)
{
    if (headers.find("\r\n") == std::string::npos) {
        set_header_line(request, headers);
        return;
    }
    for (const auto& line : split_lines(headers)) {
        if (!line.empty() && !is_keep_alive(line))
            set_header_line(request, line);
    }
}

// The system's CA certificates plus those of `ca_file`. Naming CA certificates turns off Qt's
// loading of the system's on demand, so they are named too.
QSslConfiguration tls_configuration(const std::string& ca_file)
{
    static const QList<QSslCertificate> system_certificates =
        QSslConfiguration::systemCaCertificates();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(system_certificates +
                                    QSslCertificate::fromPath(QString::fromStdString(ca_file)));
    return configuration;
}

// Sends the caller's cookies with the request only where they may go (see cookies_may_go_to).
void set_cookie_header(QNetworkRequest& request, const TransportCall& call)
{
    const std::string cookies = cookie_header_value(call.request.cookies);
    const bool allowed = cookies_may_go_to(call.request.url, text_of(request.url().toEncoded()));
    // A null value removes the header.
    request.setRawHeader("Cookie", allowed && !cookies.empty() ? bytes_of(cookies) : QByteArray());
}

QNetworkRequest network_request(const TransportCall& call)
{
    QNetworkRequest request(QUrl::fromEncoded(bytes_of(call.request.url)));
    // Redirects are followed here, hop by hop (see fetch_with_qt): Qt's own following can leave
    // a redirect response's headers in the final reply, depending on timing.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1 keeps the response's header names as the server wrote them, which the
    // exact-case cookie rule depends on.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!call.ca_file.empty())
        request.setSslConfiguration(tls_configuration(call.ca_file));
    set_cookie_header(request, call);
    set_headers(request, call.headers);
    return request;
}

// The final response's header lines; Qt joins repeated Set-Cookie values with "\n".
std::string header_text(const QNetworkReply& reply)
{
    std::string text;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        for (const auto& part : value.split('\n'))
            text += text_of(name) + ": " + text_of(part) + "\r\n";
    }
    return text;
}

// The cookies of lines named exactly "Set-Cookie", each cut at its first ";".
std::string set_cookies(const std::string& header_text)
{
    std::string cookies;
    for (const auto& line : split_lines(header_text)) {
        if (line.substr(0, line.find(": ")) != "Set-Cookie")
            continue;
        std::string value = line.substr(std::string("Set-Cookie:").size());
        cookies += trimmed(value.substr(0, value.find(';'))) + "; ";
    }
    return cookies;
}

// Whether the reply ended with the whole answer: Qt reports a 4xx or 5xx status as an error of
// the content or server kind although the answer arrived, while the network kinds (refused,
// closed, time-out, aborted) and the protocol kinds mean it did not.
bool arrived_whole(QNetworkReply::NetworkError error)
{
    const bool content_status =
        error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError;
    const bool server_status =
        error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError;
    return error == QNetworkReply::NoError || content_status || server_status;
}

// Reads a reply's body into the call's ResponseBody as it arrives, and aborts the reply as soon as
// the body passes the byte limit (by its announced length, its progress or the bytes read) or is
// refused.
class BodyReader
{
public:
    BodyReader(QNetworkReply& reply, ResponseBody& body) : reply_(reply), body_(body) {}

    // Makes room for an announced length at once; one past the limit ends the transfer.
    void expect_announced_length()
    {
        bool known = false;
        const qulonglong announced =
            reply_.header(QNetworkRequest::ContentLengthHeader).toULongLong(&known);
        if (!known)
            return;
        if (announced > body_.limit())
            stop(body_.too_long_error());
        else
            body_.expect(static_cast<std::size_t>(announced));
    }

    // Qt counts the bytes it received before they are read; past the limit there is no need to
    // wait for them.
    void check_progress(qint64 received)
    {
        if (received > 0 && static_cast<quint64>(received) > body_.limit())
            stop(body_.too_long_error());
    }

    void read()
    {
        char chunk[64 * 1024];
        while (refusal_.empty()) {
            const qint64 got = reply_.read(chunk, sizeof chunk);
            if (got <= 0)
                return;
            if (!body_.append(chunk, static_cast<std::size_t>(got)))
                stop(body_.refusal());
        }
    }

    // Why the reader ended the transfer; empty when it did not.
    const std::string& refusal() const { return refusal_; }

private:
    void stop(const std::string& why)
    {
        if (!refusal_.empty())
            return;
        refusal_ = why;
        reply_.abort();
    }

    QNetworkReply& reply_;
    ResponseBody& body_;
    std::string refusal_;
};

} // namespace

namespace {

constexpr int max_redirects = 20;

// How much of a body Qt's network thread reads ahead of the reader: with no bound it reads as fast
// as the peer sends, whatever the byte limit, until the abort reaches it.
constexpr qint64 read_ahead_bytes = 256 * 1024;

// One request of a redirect chain: what is sent, and how.
struct Hop
{
    QNetworkRequest request;
    QByteArray method;
    QByteArray body;
};

// Sends the hop. Qt tells that a request went out (which ends the connect time-out) only when
// it was given a body with bytes or none at all, so an empty body is not given; a method that
// carries a body announces a length of 0 instead.
QNetworkReply* send_hop(QNetworkAccessManager& manager, const Hop& hop)
{
    if (!hop.body.isEmpty())
        return manager.sendCustomRequest(hop.request, hop.method, hop.body);
    QNetworkRequest request = hop.request;
    if (hop.method == "POST" || hop.method == "PUT")
        request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    return manager.sendCustomRequest(request, hop.method);
}

// Why a reply did not bring the whole answer.
std::string failure_of(const QNetworkReply& reply, const BodyReader& reader, bool timed_out,
                       const TransportCall& call)
{
    if (!reader.refusal().empty())
        return reader.refusal();
    if (reply.error() == QNetworkReply::OperationCanceledError &&
        call.request.stop.stop_requested())
        return stopped_error;
    if (timed_out)
        return "no answer in time";
    return reply.errorString().toStdString();
}

// Sends one request and waits on the calling thread until its reply ends, reading the body as it
// arrives; fills the response's outcome from this reply alone.
std::unique_ptr<QNetworkReply> run_hop(QNetworkAccessManager& manager, const Hop& hop,
                                       const TransportCall& call, WebResponse& response)
{
    std::unique_ptr<QNetworkReply> reply(send_hop(manager, hop));
    // Set once the reply has started: its network-thread side learns a size set earlier only
    // from a signal not yet connected.
    QMetaObject::invokeMethod(
        reply.get(), [target = reply.get()] { target->setReadBufferSize(read_ahead_bytes); },
        Qt::QueuedConnection);
    QEventLoop loop;
    call.body.restart();
    BodyReader reader(*reply, call.body);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop,
                     [&] { reader.expect_announced_length(); });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64) { reader.check_progress(received); });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] { reader.read(); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bool timed_out = false;
    const auto time_out = [&] {
        timed_out = true;
        reply->abort();
    };
    // Precise, so the hop never ends before the transfer's end: a request that follows it in
    // the same action then finds no time left.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), time_out);
    deadline.start(time_left(call.ends));
    // The request goes out once the connection stands; until then the connect time-out runs.
    QTimer connecting;
    connecting.setSingleShot(true);
    QObject::connect(&connecting, &QTimer::timeout, reply.get(), time_out);
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &connecting, &QTimer::stop);
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &connecting, &QTimer::stop);
    connecting.start(call.connect_timeout);
    // A stop may come from any thread: the abort is handed to this thread's event loop.
    const std::stop_callback on_stop(call.request.stop, [target = reply.get()] {
        QMetaObject::invokeMethod(target, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    // The caller blocks as on any other transport: clicks and keys wait until the request ends.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // An aborted reply is closed; what it delivered before is already read.
    if (reply->isOpen())
        reader.read();

    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.complete = reader.refusal().empty() && !timed_out && arrived_whole(reply->error());
    response.error =
        response.complete ? std::string() : failure_of(*reply, reader, timed_out, call);
    return reply;
}

// The next request of the chain when the reply redirects to a web address that is no less safe
// (never from https to http); a 303, or a 301/302 after a POST, continues as a GET without body.
std::optional<Hop> next_hop(const QNetworkReply& reply, const Hop& hop, const TransportCall& call)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray location = reply.rawHeader("Location");
    if (status < 300 || status > 399 || status == 304 || location.isEmpty())
        return std::nullopt;
    const QUrl target = hop.request.url().resolved(QUrl::fromEncoded(location));
    const QString scheme = target.scheme().toLower();
    const bool downgrade = hop.request.url().scheme().toLower() == "https" && scheme == "http";
    if ((scheme != "http" && scheme != "https") || downgrade)
        return std::nullopt;
    Hop next = hop;
    next.request.setUrl(target);
    set_cookie_header(next.request, call);
    const bool becomes_get =
        status == 303 || ((status == 301 || status == 302) && hop.method == "POST");
    if (becomes_get) {
        next.method = "GET";
        next.body.clear();
        next.request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
    }
    return next;
}

} // namespace

std::string fetch_with_qt(const TransportCall& call, WebResponse& response)
{
    if (QCoreApplication::instance() == nullptr) {
        response.error = "the Qt transport needs a QCoreApplication";
        return {};
    }
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    const WebRequest& request = call.request;
    const std::string& body = request.body_bytes.empty() ? request.body_text : request.body_bytes;
    Hop hop{network_request(call), method_names[static_cast<std::size_t>(call.method)],
            bytes_of(body)};
    std::unique_ptr<QNetworkReply> reply = run_hop(manager, hop, call, response);
    for (int hops = 0; !request.no_redirect && response.complete && hops < max_redirects; ++hops) {
        std::optional<Hop> next = next_hop(*reply, hop, call);
        if (!next)
            break;
        hop = std::move(*next);
        reply = run_hop(manager, hop, call, response);
    }
    // Only the final response's headers are read, as its cookies and its Location. A cookie
    // another host sets would go to the caller's host with the caller's cookies.
    response.headers = header_text(*reply);
    response.location = text_of(reply->rawHeader("Location"));
    const bool own_host = cookies_may_go_to(request.url, text_of(reply->url().toEncoded()));
    return own_host ? set_cookies(response.headers) : std::string();
}

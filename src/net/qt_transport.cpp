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

QNetworkRequest network_request(const TransportCall& call)
{
    QNetworkRequest request(QUrl::fromEncoded(bytes_of(call.request.url)));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         call.request.no_redirect ? QNetworkRequest::ManualRedirectPolicy
                                                  : QNetworkRequest::NoLessSafeRedirectPolicy);
    // HTTP/1.1 keeps the response's header names as the server wrote them, which the
    // exact-case cookie rule depends on.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!call.ca_file.empty())
        request.setSslConfiguration(tls_configuration(call.ca_file));
    const std::string cookies = cookie_header_value(call.request.cookies);
    if (!cookies.empty())
        request.setRawHeader("Cookie", bytes_of(cookies));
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

} // namespace

std::string fetch_with_qt(const TransportCall& call, WebResponse& response)
{
    if (QCoreApplication::instance() == nullptr)
        return {};
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    const WebRequest& request = call.request;
    const std::string& body = request.body_bytes.empty() ? request.body_text : request.body_bytes;
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(
        network_request(call), method_names[call.method], bytes_of(body)));

    QEventLoop loop;
    std::string received;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop,
                     [&] { received += text_of(reply->readAll()); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline.start(static_cast<int>(call.timeout_seconds * 1000));
    // The caller blocks as on any other transport: clicks and keys wait until the request ends.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // An aborted reply is closed; what it delivered before is already in `received`.
    if (reply->isOpen())
        received += text_of(reply->readAll());

    response.body = received;
    response.headers = header_text(*reply);
    response.location = text_of(reply->rawHeader("Location"));
    return set_cookies(response.headers);
}

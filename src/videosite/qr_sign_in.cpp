#include "videosite/qr_sign_in.h"

#include "data/json_doc.h"
#include "data/wbi_signature.h"
#include "net/web_action.h"

#include <optional>

namespace {

// The body of a complete 2xx answer of `url`; `cookies` takes what the answer set.
std::string passport_get(const std::string& url, std::string& cookies, const WebAction& action)
{
    WebRequest request{url};
    request.cookies = cookies;
    const WebResponse response = action.fetch(request);
    cookies = request.cookies;
    return response.ok() ? response.body : std::string();
}

// The state an answer reports, when it is one the site uses. Only an integer written exactly as
// one of them counts: a text or a wider number read as 0 would sign in on a code nobody confirmed.
std::optional<int> known_state(const JsonDoc& answer)
{
    if (answer.kind("data.code") != JsonKind::integer)
        return std::nullopt;
    const std::string literal = answer.get_text("data.code");
    for (int state :
         {qr_state_confirmed, qr_state_expired, qr_state_scanned, qr_state_not_scanned}) {
        if (literal == std::to_string(state))
            return state;
    }
    return std::nullopt;
}

} // namespace

QrCode generate_qr_code(const std::string& passport_base, std::string& cookies,
                        const WebAction& action)
{
    JsonDoc answer;
    if (!answer.parse(passport_get(passport_base + "/x/passport-login/web/qrcode/generate", cookies,
                                   action)) ||
        answer.get_int("code") != 0)
        return {};
    QrCode code{answer.get_text("data.url"), answer.get_text("data.qrcode_key")};
    return code.url.empty() || code.key.empty() ? QrCode{} : code;
}

QrPollAnswer poll_qr_code(const std::string& passport_base, const std::string& key,
                          std::string& cookies, const WebAction& action)
{
    JsonDoc answer;
    if (!answer.parse(passport_get(
            passport_base + "/x/passport-login/web/qrcode/poll?qrcode_key=" + wbi_encoded(key),
            cookies, action)))
        return {};
    if (answer.get_int("code") != 0)
        return {QrPollAnswer::Kind::Refused, answer.get_text("message"), 0};
    const std::optional<int> state = known_state(answer);
    if (!state)
        return {QrPollAnswer::Kind::UnknownState, answer.get_text("data.message"), 0};
    return {QrPollAnswer::Kind::State, answer.get_text("data.message"), *state};
}

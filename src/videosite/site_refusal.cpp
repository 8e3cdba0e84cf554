/*
 * Classifies an API answer as a risk-control refusal, first by the HTTP status 412 and then by the
 * JSON "code" of an answer that parsed, and maps each kind of refusal to its tip text.
 */
#include "videosite/site_refusal.h"

#include "data/json_doc.h"

namespace {

constexpr int http_precondition_failed = 412;

bool is_risk_control_code(int code)
{
    return code == -352 || code == -412 || code == -403;
}

} // namespace

SiteRefusal refusal_of(const WebResponse& response)
{
    if (response.status == http_precondition_failed)
        return SiteRefusal::RiskControl;
    JsonDoc answer;
    // The 412 status is tested above, whatever ok() says of it. Any other failed request, or a
    // body that is not JSON, counts as no refusal, so the caller reports its own error.
    if (!response.ok() || !answer.parse(response.body) ||
        !is_risk_control_code(answer.get_int("code")))
        return SiteRefusal::None;
    const bool asks_sign_in = answer.get_text("message").find("登录") != std::string::npos;
    return asks_sign_in ? SiteRefusal::RiskControlSignIn : SiteRefusal::RiskControl;
}

const char* refusal_text(SiteRefusal refusal)
{
    switch (refusal) {
    case SiteRefusal::RiskControl:
        return risk_control_text;
    case SiteRefusal::RiskControlSignIn:
        return risk_control_sign_in_text;
    case SiteRefusal::None:
        break;
    }
    return "";
}

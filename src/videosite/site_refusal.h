#pragma once

#include "net/web_fetch.h"

// Why the site refused an answer.
enum class SiteRefusal {
    // Not refused, or refused for a reason of its own (a missing video, a bad request ...).
    None,
    // The site's risk control stopped the request: code -352 (with or without data.v_voucher),
    // -412 or -403, or the HTTP status 412.
    RiskControl,
    // The same, and the answer asks the user to sign in.
    RiskControlSignIn,
};

// What the tip says of a refusal; empty for SiteRefusal::None.
inline constexpr const char* risk_control_text = "请求被站点风控拦截，请稍后再试";
inline constexpr const char* risk_control_sign_in_text = "请求被站点风控拦截，请登录后再试";

// Reads the refusal, if any, of an API answer.
SiteRefusal refusal_of(const WebResponse& response);

// The tip of a refusal: one of the texts above, empty for SiteRefusal::None.
const char* refusal_text(SiteRefusal refusal);

#pragma once

#include <string>

class WebAction;

// The site's QR sign-in on its passport host, as it answers today: a new code with its key, then
// polls of that key until the phone confirms. `cookies` is the passport's cookie text, sent with
// both requests and replaced by the merged cookies each answer sets. Each request is one of the
// requests of `action`: it ends, as a failure, with the action's stop or deadline, and the action
// remembers when the passport could not be reached.

struct QrCode
{
    // The address the QR picture encodes; empty when no code was given.
    std::string url;
    // Names the code in the polls.
    std::string key;
};

// What one poll answered.
struct QrPollAnswer
{
    enum class Kind {
        // Not JSON, or no complete 2xx transfer.
        Unreadable,
        // The envelope's "code" is not 0; `message` says why.
        Refused,
        // The code's state in `state`: 86101 not scanned, 86090 scanned, 86038 expired,
        // 0 confirmed (the answer then set the account's cookies).
        State,
        // The envelope's "code" is 0 but the state is none of those numbers: missing, a text
        // ("zero", "0"), another kind of value or a number the site does not use.
        UnknownState,
    };
    Kind kind = Kind::Unreadable;
    std::string message;
    int state = 0;
};

inline constexpr int qr_state_confirmed = 0;
inline constexpr int qr_state_expired = 86038;
inline constexpr int qr_state_scanned = 86090;
inline constexpr int qr_state_not_scanned = 86101;

// Asks `passport_base` ("https://host", no trailing "/") for a new code. An empty QrCode when
// the answer is not a complete, successful one.
QrCode generate_qr_code(const std::string& passport_base, std::string& cookies,
                        const WebAction& action);

// Asks how the code of `key` stands.
QrPollAnswer poll_qr_code(const std::string& passport_base, const std::string& key,
                          std::string& cookies, const WebAction& action);

#pragma once

#include "net/web_action.h"

#include <optional>
#include <utility>
#include <variant>

// Why a load brought back nothing to show.
enum class LoadError {
    // The service could not be reached: no connection, or no answer in time.
    Unreachable,
    // The service answered that it would not give what was asked (a status that is not 2xx, or
    // an answer that says so).
    Refused,
    // The answer was not the JSON the service speaks.
    NotJson,
    // The answer was larger than a load takes.
    TooLarge,
    // The load was stopped before its answer came.
    Stopped,
    // The answer was cut short.
    CutShort,
    // The service's risk control (its guard against automated use) refused the request: worth
    // another try later.
    RiskControl,
    // The same, and the service asks the user to sign in first.
    RiskControlSignIn,
};

// Why the action's requests brought nothing: nothing when none failed. An action that could not
// reach its service at some request counts as unreachable, whatever failed first.
std::optional<LoadError> load_error_of(const WebAction& action);

// What a load hands to its page on the window thread: the records it fetched, or why it has none.
template <typename Records> class Loaded
{
public:
    Loaded(Records records) : value_(std::move(records)) {}
    Loaded(LoadError error) : value_(error) {}

    bool ok() const { return std::holds_alternative<Records>(value_); }
    // Call only when ok().
    const Records& records() const { return std::get<Records>(value_); }
    Records& records() { return std::get<Records>(value_); }
    // Call only when not ok().
    LoadError error() const { return std::get<LoadError>(value_); }

private:
    std::variant<Records, LoadError> value_;
};

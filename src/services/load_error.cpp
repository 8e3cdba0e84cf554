/*
 * Maps an action's outcome onto LoadError, checking unreached() before the first failure.
 */
#include "services/load_error.h"

std::optional<LoadError> load_error_of(const WebAction& action)
{
    if (action.unreached())
        return LoadError::Unreachable;
    switch (action.first_failure()) {
    case WebFailure::None:
        return std::nullopt;
    case WebFailure::Unreachable:
        return LoadError::Unreachable;
    case WebFailure::CutShort:
        return LoadError::CutShort;
    case WebFailure::Refused:
        return LoadError::Refused;
    case WebFailure::TooLarge:
        return LoadError::TooLarge;
    case WebFailure::Stopped:
        return LoadError::Stopped;
    }
    // Reached only for a WebFailure value outside the listed cases.
    return LoadError::CutShort;
}

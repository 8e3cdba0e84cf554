#pragma once

#include <string>

class WebAction;

// The picture at `address`, fetched as one of the requests of `action`: the body of a transfer
// that completed with a 2xx status and decodes as a picture. Empty for anything else (an error
// page, a cut-off transfer, an empty address, a fetch ended by the action's stop or deadline).
std::string fetch_picture(const std::string& address, const WebAction& action);

#include "music/netease_eapi.h"

#include "data/aes_ecb.h"
#include "data/md5.h"

namespace {

// The key and separators every NetEase desktop client uses; they protect nothing and are no
// secret of ours.
constexpr const char* eapi_key = "e82ckenh8dichen8";
constexpr const char* separator = "-36cd479b6b5-";

std::string upper_hex(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

} // namespace

std::string eapi_params(const std::string& path, const std::string& json)
{
    std::string api_path = path;
    if (api_path.rfind("/eapi/", 0) == 0)
        api_path.replace(0, 6, "/api/");
    const std::string digest = md5_hex("nobody" + api_path + "use" + json + "md5forencrypt", false);
    return upper_hex(
        aes128_ecb_encrypt(eapi_key, api_path + separator + json + separator + digest));
}

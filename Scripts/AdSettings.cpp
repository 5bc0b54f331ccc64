/*
 * Builds the advertising settings in three layers, each overwriting the one before: built-in
 * defaults, the JSON file, then the environment. A value that is missing, of the wrong type or out
 * of range leaves the earlier layer's value in place, so loading always returns a usable structure
 * and never fails as a whole.
 */
#include "Scripts/AdSettings.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace {
// Accepts the text only if all of it is one number that fits 32 bits, and leaves out untouched
// otherwise. "12abc" fails because stoll stops after 2 characters of 5; "2147483648" parses as a
// long long but is one above the limit. Text without digits makes stoll throw, which also ends as
// false.
bool ParseInt32(const std::string& s, std::int32_t& out) {
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used);
        if (used != s.size() || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    } catch (...) {
        return false;
    }
}
void FromEnv(const char* name, std::string& out) {
    // An empty variable counts as unset, so the environment can replace a value from the file but
    // cannot blank it.
    if (const char* v = std::getenv(name); v && *v) out = v;
}
void FromEnv(const char* name, std::int32_t& out) {
    if (const char* v = std::getenv(name); v && *v)
        if (!ParseInt32(v, out)) eng::Log::Error(std::string("ad setting ") + name + " is not a 32-bit number");
}
}  // namespace

AdSettings AdSettings::Load(const std::string& folder) {
    AdSettings s;
    s.config.mediaName = "猫咪翘翘板";
    s.config.debugLog = true;
    s.config.mediaVersion = "1";
    const std::string path = folder + "/ads.json";
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        // The false turns exceptions off: broken JSON comes back as a discarded value, which the
        // next test catches together with valid JSON that is not an object.
        auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            eng::Log::Error("ad settings " + path + " are not a JSON object; ignored");
        } else {
            auto str = [&](const char* k, std::string& out) {
                if (j.contains(k) && j[k].is_string()) out = j[k].get<std::string>();
            };
            auto num = [&](const char* k, std::int32_t& out) {
                if (j.contains(k) && j[k].is_number_integer()) {
                    auto v = j[k].get<long long>();
                    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
                        out = static_cast<std::int32_t>(v);
                }
            };
            num("mediaId", s.config.mediaId);
            str("mediaName", s.config.mediaName);
            str("mediaKey", s.config.mediaKey);
            str("channel", s.config.channel);
            str("clientId", s.config.clientId);
            num("adSpaceId", s.adSpaceId);
        }
    }
    FromEnv("CATS_AD_MEDIA_ID", s.config.mediaId);
    FromEnv("CATS_AD_MEDIA_NAME", s.config.mediaName);
    FromEnv("CATS_AD_MEDIA_KEY", s.config.mediaKey);
    FromEnv("CATS_AD_CHANNEL", s.config.channel);
    FromEnv("CATS_AD_CLIENT_ID", s.config.clientId);
    FromEnv("CATS_AD_SPACE_ID", s.adSpaceId);
    return s;
}

/*
 * Turns a GameData into indented JSON text and back. Writing is a plain listing in ToJson; reading
 * is tolerant, with FromJson starting from a default record and letting a Reader take over the
 * fields that pass their type and range checks. Problems are collected instead of stopping the
 * read, so the result can hold a record, an error text, both or neither. A field's key appears in
 * three places that must agree: kKeys, ToJson and FromJson.
 */
#include "Scripts/DataAndSave/GameDataJson.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Scripts/DataAndSave/GameDataRanges.h"
#include "engine/core/FloatText.h"

namespace {

using Json = nlohmann::ordered_json;

// Used just to spot unknown keys. A field that is read but not listed here would be reported as
// unknown on loading. The size has to match too: with fewer names than 17 the rest are null
// pointers, which IsKnownKey would compare against.
constexpr std::array<const char*, 17> kKeys = {
    "level", "food",  "fail",  "paper",     "fatcat", "unlockedhome", "unlockedpaper", "musicOn", "soundOn",
    "grows", "times", "feeds", "storeTime", "reward", "mode",         "maxScore",      "interval"};

bool IsKnownKey(const std::string& k) {
    for (const char* known : kKeys)
        if (k == known) return true;
    return false;
}

std::optional<std::int32_t> ReadInt32(const Json& v) {
    // Unsigned comes first because is_number_integer is true for unsigned values as well. Read as
    // a signed 64-bit number, 18446744073709551615 would turn into -1 and pass the range check.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(u);
    }
    if (v.is_number_integer()) {
        const auto s = v.get<std::int64_t>();
        if (s < std::numeric_limits<std::int32_t>::min() || s > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(s);
    }
    // Numbers with a fraction part or exponent end up here, so 3.0 is refused as an integer.
    return std::nullopt;
}

std::optional<float> ReadFloat(const Json& v) {
    // A null is not a number, so an interval that was written as null is refused here and the
    // default stays.
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    // Beyond the float range the conversion gives infinity on IEEE hardware; refuse it first
    // so that no conversion outside the range is ever made.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        // A decimal just above the largest float may still round to it; accept exactly those.
        const double halfUlpAboveMax = static_cast<double>(std::numeric_limits<float>::max()) +
                                       std::ldexp(1.0, std::numeric_limits<float>::max_exponent - 25);
        // The largest float is 2^128 - 2^104 and the step there is 2^104, so the limit is half a
        // step higher, 2^128 - 2^103. From that value on, rounding would give infinity.
        if (std::fabs(d) >= halfUlpAboveMax) return std::nullopt;
        return std::signbit(d) ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    }
    return static_cast<float>(d);
}

// Collects the outcome of reading one object. A field of out is assigned after its value has
// passed the checks, so a failed one keeps its default. taken counts the successes and problems
// holds the messages, while fieldDefaulted tells lost fields apart from unknown keys, which cost
// nothing. obj is a reference, so the JSON must outlive the Reader.
struct Reader {
    const Json& obj;
    GameData out;
    std::vector<std::string> problems;
    int taken = 0;
    bool fieldDefaulted = false;  // a known key could not be taken

    const Json* Find(const char* key) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            problems.push_back(std::string("missing key \"") + key + "\"");
            fieldDefaulted = true;
            return nullptr;
        }
        return &*it;
    }
    void Bad(const char* key, const char* expected) {
        problems.push_back(std::string("key \"") + key + "\" is not " + expected);
        fieldDefaulted = true;
    }
    void OutOfRange(const char* key, const std::string& value, const std::string& range) {
        problems.push_back(std::string("key \"") + key + "\" is " + value + ", outside " + range);
        fieldDefaulted = true;
    }
    static std::string RangeText(gamedata::Range r) {
        return std::to_string(r.lo) + " to " + std::to_string(r.hi);
    }
    void Int(const char* key, std::int32_t& field, gamedata::Range range) {
        const Json* v = Find(key);
        if (!v) return;
        auto i = ReadInt32(*v);
        if (!i) {
            Bad(key, "a 32-bit integer");
        } else if (!range.Holds(*i)) {
            OutOfRange(key, std::to_string(*i), RangeText(range));
        } else {
            field = *i;
            ++taken;
        }
    }
    void Bool(const char* key, bool& field) {
        const Json* v = Find(key);
        if (!v) return;
        if (v->is_boolean()) {
            field = v->get<bool>();
            ++taken;
        } else {
            Bad(key, "true or false");
        }
    }
    void Array(const char* key, SharedIntArray& field, gamedata::Range range) {
        const Json* v = Find(key);
        if (!v) return;
        // The length must be exact: 19 or 21 entries lose the whole array, not just the odd one.
        if (!v->is_array() || v->size() != static_cast<std::size_t>(SharedIntArray::kLength)) {
            Bad(key, "an array of 20 integers");
            return;
        }
        SharedIntArray read;  // filled aside so that a bad entry leaves the default whole
        for (std::size_t i = 0; i < v->size(); ++i) {
            auto e = ReadInt32((*v)[i]);
            if (!e) {
                Bad(key, "an array of 20 32-bit integers");
                return;
            }
            if (!range.Holds(*e)) {
                OutOfRange(key, "an array holding " + std::to_string(*e) + " at entry " + std::to_string(i),
                           RangeText(range));
                return;
            }
            read[i] = *e;
        }
        field = read;
        ++taken;
    }
    void Float(const char* key, float& field) {
        const Json* v = Find(key);
        if (!v) return;
        auto f = ReadFloat(*v);
        if (!f) {
            Bad(key, "a number within the range of a 32-bit float");
        } else if (!(*f >= gamedata::kMinInterval)) {
            // The range text is fixed here, so it has to change along with kMinInterval.
            OutOfRange(key, eng::ShortestText(*f), "0.1 seconds and more");
        } else {
            field = *f;
            ++taken;
        }
    }
};

}  // namespace

// Widening 1.8f to double would print as 1.7999999523162842, so the interval goes through
// ShortestDecimal instead of a cast.
double GameDataJson::IntervalToJsonNumber(float f) {
    // Non-finite: written as null, read back as a default.
    return eng::ShortestDecimal(f);
}

nlohmann::ordered_json GameDataJson::ToJson(const GameData& data) {
    auto arr = [](const SharedIntArray& a) {
        Json j = Json::array();
        for (std::int32_t v : a.values()) j.push_back(v);
        return j;
    };
    // ordered_json keeps the order of insertion, so the order of these statements is the order of
    // the keys in the file.
    Json j = Json::object();
    j["level"] = data.level;
    j["food"] = data.food;
    j["fail"] = data.fail;
    j["paper"] = data.paper;
    j["fatcat"] = data.fatcat;
    j["unlockedhome"] = data.unlockedhome;
    j["unlockedpaper"] = data.unlockedpaper;
    j["musicOn"] = data.musicOn;
    j["soundOn"] = data.soundOn;
    j["grows"] = arr(data.grows);
    j["times"] = arr(data.times);
    j["feeds"] = arr(data.feeds);
    j["storeTime"] = data.storeTime;
    j["reward"] = data.reward;
    j["mode"] = data.mode;
    j["maxScore"] = data.maxScore;
    j["interval"] = IntervalToJsonNumber(data.interval);
    return j;
}

std::string GameDataJson::ToText(const GameData& data) {
    return ToJson(data).dump(4) + "\n";
}

GameDataJson::ReadResult GameDataJson::FromText(std::string_view text) {
    ReadResult res;
    // Empty text gives neither record nor error, which the caller treats like a first run. Text of
    // blanks alone goes to the parser and is an error.
    if (text.empty()) return res;
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        res.error = e.what();  // the parser says where and why, e.g. "unexpected end of input"
        return res;
    }
    return FromJson(j);
}

GameDataJson::ReadResult GameDataJson::FromJson(const nlohmann::ordered_json& j) {
    ReadResult res;
    if (!j.is_object()) {
        res.error = std::string("the save holds a JSON ") + j.type_name() + ", not an object";
        return res;
    }
    Reader r{j, GameData{}, {}, 0, false};
    // d refers to the Reader's own record, so the calls below fill r.out directly. Their order is
    // also the order of the messages.
    GameData& d = r.out;
    r.Int("level", d.level, gamedata::kLevel);
    r.Int("food", d.food, gamedata::kFood);
    r.Int("fail", d.fail, gamedata::kFail);
    r.Int("paper", d.paper, gamedata::kPaper);
    r.Int("fatcat", d.fatcat, gamedata::kFatcat);
    r.Int("unlockedhome", d.unlockedhome, gamedata::kUnlockedHome);
    r.Int("unlockedpaper", d.unlockedpaper, gamedata::kUnlockedPaper);
    r.Bool("musicOn", d.musicOn);
    r.Bool("soundOn", d.soundOn);
    r.Array("grows", d.grows, gamedata::kGrow);
    r.Array("times", d.times, gamedata::kTime);
    r.Array("feeds", d.feeds, gamedata::kFeed);
    r.Int("storeTime", d.storeTime, gamedata::kStoreTime);
    r.Int("reward", d.reward, gamedata::kReward);
    r.Bool("mode", d.mode);
    r.Int("maxScore", d.maxScore, gamedata::kMaxScore);
    r.Float("interval", d.interval);
    for (const auto& [key, value] : j.items()) {
        (void)value;
        // An unknown key harms no field but still makes the error text non-empty, so
        // FileDataHandler keeps the old file before a save drops the key.
        if (!IsKnownKey(key)) r.problems.push_back("unknown key \"" + key + "\" ignored");
    }
    // A missing food and an extra key x give: missing key "food"; unknown key "x" ignored,
    // followed by the note about defaults.
    for (std::size_t i = 0; i < r.problems.size(); ++i) {
        if (i) res.error += "; ";
        res.error += r.problems[i];
    }
    // One accepted field is enough for a record. An empty object has all 17 keys missing, so it
    // gives an error and no record.
    if (r.taken > 0) {
        if (r.fieldDefaulted) res.error += " (those fields keep the defaults of a new game)";
        res.record = std::move(r.out);
    }
    return res;
}

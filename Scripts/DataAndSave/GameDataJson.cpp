/*
 * Turns the save record into JSON text and rebuilds it, with both directions and the list of known
 * keys generated from the one field list CATS_SAVED_FIELDS. Writing picks a Value overload by each
 * field's type. Reading runs from FromText through FromJson to a Reader, which starts from a
 * default record, lets a Read overload handle each field and gathers problems as it goes. FromJson
 * then joins those problems into the error and gives out the record only if at least one key was
 * taken.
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

#define CATS_FIELD_KEY(name, type, def, bound) #name,
// The key text is the member's own name, so renaming a member changes the file format: an existing
// save would then report the new key missing and the old one unknown.
constexpr const char* kKeys[] = {CATS_SAVED_FIELDS(CATS_FIELD_KEY)};
#undef CATS_FIELD_KEY

bool IsKnownKey(const std::string& k) {
    for (const char* known : kKeys)
        if (k == known) return true;
    return false;
}

// A JSON integer of any width the parser holds, brought into the range; `clamped` tells
// whether it had to be. Anything that is not a JSON integer is no value.
std::optional<std::int32_t> ReadInt(const Json& v, gamedata::Range range, bool& clamped, std::string& given) {
    // The unsigned test must come first, because is_number_integer is also true for unsigned
    // values. An integer too wide for 64 bits is parsed as a floating-point number and so ends as
    // no value.
    clamped = false;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        given = std::to_string(u);
        // Compared while still unsigned: 18446744073709551615 cast to signed first would become -1
        // and pass as a valid balance. The cast of range.hi relies on the upper end not being
        // negative.
        if (u > static_cast<std::uint64_t>(range.hi)) {
            clamped = true;
            return range.hi;
        }
        clamped = !range.Holds(static_cast<std::int64_t>(u));
        return range.Clamp(static_cast<std::int64_t>(u));
    }
    if (v.is_number_integer()) {
        const auto s = v.get<std::int64_t>();
        given = std::to_string(s);
        clamped = !range.Holds(s);
        return range.Clamp(s);
    }
    return std::nullopt;
}

// A JSON number as a float not below atLeast. Beyond the float range it takes the largest
// float of its sign (then the bound); no conversion outside the range is ever made.
std::optional<float> ReadFloat(const Json& v, float atLeast, bool& clamped, std::string& given) {
    clamped = false;
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    given = v.dump();
    float f;
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        // A decimal just above the largest float may still round to it; that is no clamp.
        const double halfUlpAboveMax = static_cast<double>(std::numeric_limits<float>::max()) +
                                       std::ldexp(1.0, std::numeric_limits<float>::max_exponent - 25);
        // The largest float is 2^128 - 2^104, so half a step above it is 2^128 - 2^103.
        // 3.4028235e38 lies between the two and is taken without a report; 1e39 lies beyond and is
        // reported.
        clamped = std::fabs(d) >= halfUlpAboveMax;
        f = std::signbit(d) ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    } else {
        f = static_cast<float>(d);
    }
    // Runs after the cut to float size, so -1e300 first becomes the lowest float and then atLeast.
    // With a bound of 0.1f, a written 0.1 converts to that same float and passes unreported.
    if (!(f >= atLeast)) {
        clamped = true;
        f = atLeast;
    }
    return f;
}

// Holds obj by reference, so the JSON must outlive the reader. Each Read leaves its field at the
// default unless it reaches the assignment at its end.
struct Reader {
    const Json& obj;
    GameData out;
    std::vector<std::string> problems;
    // Counts clamped values too; at zero, FromJson gives no record.
    int taken = 0;
    bool fieldDefaulted = false;  // a known key could not be taken

    static std::string RangeText(gamedata::Range r) {
        return std::to_string(r.lo) + " to " + std::to_string(r.hi);
    }
    // Reports a missing key itself, so on null a caller just returns.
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
    // An empty `took` means that the value was refused and the default stays; otherwise the field
    // counts as taken, with the replacement named.
    void Outside(const char* key, const std::string& value, const std::string& range,
                 const std::string& took) {
        problems.push_back(std::string("key \"") + key + "\" is " + value + ", outside " + range +
                           (took.empty() ? "" : ": taken as " + took));
        if (took.empty()) fieldDefaulted = true;
    }

    void Read(const char* key, std::int32_t& field, gamedata::Bound b) {
        const Json* v = Find(key);
        if (!v) return;
        bool clamped;
        std::string given;
        auto i = ReadInt(*v, b.range, clamped, given);
        if (!i) return Bad(key, "an integer");
        // Must come before the assignment: for an Index over 0 to 6, a 9 keeps the default rather
        // than becoming 6, while a Quantity over the same range would take 6.
        if (clamped && b.kind == gamedata::Bound::Kind::Index)
            return Outside(key, given, RangeText(b.range), "");
        if (clamped) Outside(key, given, RangeText(b.range), std::to_string(*i));
        field = *i;
        ++taken;
    }
    // The bound is unused; the parameter is there so that one macro call fits every field type.
    void Read(const char* key, bool& field, gamedata::Bound) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Bad(key, "true or false");
        field = v->get<bool>();
        ++taken;
    }
    void Read(const char* key, SharedIntArray& field, gamedata::Bound b) {
        const Json* v = Find(key);
        if (!v) return;
        // The messages spell out 20, so they must change along with kLength.
        if (!v->is_array() || v->size() != static_cast<std::size_t>(SharedIntArray::kLength))
            return Bad(key, "an array of 20 integers");
        SharedIntArray read;  // filled aside so that a bad entry leaves the default whole
        for (std::size_t i = 0; i < v->size(); ++i) {
            bool clamped;
            std::string given;
            auto e = ReadInt((*v)[i], b.range, clamped, given);
            if (!e) return Bad(key, "an array of 20 integers");
            if (clamped)
                Outside(key, "an array holding " + given + " at entry " + std::to_string(i),
                        RangeText(b.range), std::to_string(*e));
            read[i] = *e;
        }
        field = read;
        ++taken;
    }
    void Read(const char* key, float& field, gamedata::Bound b) {
        const Json* v = Find(key);
        if (!v) return;
        bool clamped;
        std::string given;
        auto f = ReadFloat(*v, b.atLeast, clamped, given);
        if (!f) return Bad(key, "a number");
        if (clamped)
            Outside(key, given, eng::ShortestText(b.atLeast) + " and more, within a 32-bit float",
                    eng::ShortestText(*f));
        field = *f;
        ++taken;
    }
};

}  // namespace

namespace {
Json Value(std::int32_t v) {
    return v;
}
// Without this overload a bool would be promoted to an integer and written as 1 or 0, which Read
// refuses as not true or false.
Json Value(bool v) {
    return v;
}
// Passing the float straight on would widen it, and 1.8f would be written as 1.7999999523162842.
Json Value(float v) {
    return GameDataJson::IntervalToJsonNumber(v);
}
Json Value(const SharedIntArray& a) {
    Json j = Json::array();
    for (std::int32_t v : a.values()) j.push_back(v);
    return j;
}
}  // namespace

double GameDataJson::IntervalToJsonNumber(float f) {
    // Non-finite: written as null, read back as a default.
    return eng::ShortestDecimal(f);
}

nlohmann::ordered_json GameDataJson::ToJson(const GameData& data) {
    // The ordered JSON type keeps keys in order of insertion, so the field list sets their order
    // in the file.
    Json j = Json::object();
#define CATS_WRITE_FIELD(name, type, def, bound) j[#name] = Value(data.name);
    CATS_SAVED_FIELDS(CATS_WRITE_FIELD)
#undef CATS_WRITE_FIELD
    return j;
}

std::string GameDataJson::ToText(const GameData& data) {
    return ToJson(data).dump(4) + "\n";
}

GameDataJson::ReadResult GameDataJson::FromText(std::string_view text) {
    ReadResult res;
    // Text of blanks alone is not empty: it goes on to the parser and comes back as an error.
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
    GameData& d = r.out;
#define CATS_READ_FIELD(name, type, def, bound) r.Read(#name, d.name, bound);
    CATS_SAVED_FIELDS(CATS_READ_FIELD)
#undef CATS_READ_FIELD
    for (const auto& [key, value] : j.items()) {
        (void)value;
        // Leaves fieldDefaulted alone, since an unknown key costs no field its value; a save whose
        // only problem is such a key gets no remark about defaults.
        if (!IsKnownKey(key)) r.problems.push_back("unknown key \"" + key + "\" ignored");
    }
    for (std::size_t i = 0; i < r.problems.size(); ++i) {
        if (i) res.error += "; ";
        res.error += r.problems[i];
    }
    // For `{}` every field is reported missing and no record is given, so the caller can't mistake
    // a plain new game for a loaded one.
    if (r.taken > 0) {
        if (r.fieldDefaulted) res.error += " (those fields keep the defaults of a new game)";
        res.record = std::move(r.out);
    }
    return res;
}

#pragma once
// GameDataJson: the save record as JSON text and back.
//
// Writing: one JSON object, pretty-printed with four-space indentation, the seventeen keys in
// declaration order, each exactly once. `interval` is written as the shortest decimal that
// reads back as the very same 32-bit float (1.8 is written "1.8"); where that decimal would
// not survive the trip through a double, the exact double value of the float is written
// instead, so the read-back float is always bit for bit the one that was saved.
//
// Reading: the game reads only files it wrote itself, so anything else is damage, and damage
// is handled by one total rule, chosen so that no file can crash the game, index outside an
// array or leave the state partly loaded:
//
//   * Empty text is no record and no error (a file that was created but never written).
//   * Text that is not JSON, or JSON that is not an object, is no record, with an error.
//   * An object is read key by key into a fresh record that starts from the defaults of a
//     new game, by the table of GameDataFields.h. A key whose value has the expected type and
//     lies inside the field's range is taken. A value of the right type outside the range is
//     named in the error and brought inside: a quantity (a level, a balance, a count, a stamp,
//     an integer beyond 32 bits, a drop interval under a tenth of a second) takes the nearest
//     end of its range, an index into a table (a wallpaper, a cat) the default of a new game.
//     A key that is missing, or whose value has the wrong type, or an array that is not
//     exactly twenty integers, keeps the default of a new game for that one field, and is
//     named in the error. An array is taken whole or not at all; its entries are brought into
//     range one by one. Keys the record does not have are ignored and named in the error.
//     Booleans must be true or false, integers must be JSON integers (7.0 is not an integer
//     here).
//   * If not even one of the seventeen keys could be taken, the result is no record.
//
// So the result is always either no record or one complete record; the caller hands a whole
// record to the game state or nothing. A non-empty error means the file was not exactly what
// the game writes; the file handler reports it and keeps the file aside before replacing it.
// Whatever the file held, nothing the game does with a loaded value can then overflow or index
// outside a table.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Scripts/DataAndSave/GameData.h"

class GameDataJson {
public:
    struct ReadResult {
        std::optional<GameData> record;  // no record, or a complete one
        std::string error;               // empty when the text was a clean record (or empty)
    };

    static nlohmann::ordered_json ToJson(const GameData& data);
    // Pretty-printed text of the record, ending in a line feed.
    static std::string ToText(const GameData& data);
    static ReadResult FromText(std::string_view text);
    static ReadResult FromJson(const nlohmann::ordered_json& j);

    // The double that `interval` is written as: see the header comment.
    static double IntervalToJsonNumber(float f);
};

// libFuzzer target: any bytes as the content of the save file.
//
// Beyond "no crash, no leak, no undefined behaviour" (the sanitizers' part), it checks the
// promises of the reading rule:
//   * the result is no record, or one complete record;
//   * only empty text may give no record without saying why;
//   * whatever record comes out, writing it gives a clean file that reads back as the same
//     record, byte for byte when written again (so a damaged file heals in one save).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Scripts/DataAndSave/GameDataJson.h"

namespace {
[[noreturn]] void Fail(const char* why, const std::string& detail) {
    std::fprintf(stderr, "save loader fuzz: %s\n%s\n", why, detail.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const GameDataJson::ReadResult r = GameDataJson::FromText(text);
    if (!r.record) {
        if (size != 0 && r.error.empty()) Fail("no record and no reason", std::string(text));
        return 0;
    }
    const std::string written = GameDataJson::ToText(*r.record);
    const GameDataJson::ReadResult again = GameDataJson::FromText(written);
    if (!again.record || !again.error.empty()) Fail("a written record does not read back cleanly", written);
    if (GameDataJson::ToText(*again.record) != written)
        Fail("a written record changes on its way back", written);
    return 0;
}

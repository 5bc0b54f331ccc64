// libFuzzer target: any bytes as a replay (a file of the data folder's Replays, or a shared
// link's). Beyond the sanitizers' "no crash, no leak, no undefined behaviour", it checks:
//   * the result is no record with a reason, or one record;
//   * a record that comes out writes back to bytes that read as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Scripts/DataAndSave/ReplayFile.h"

namespace {
[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "replay reader fuzz: %s\n", why);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const replayfile::ReadResult r = replayfile::Read(bytes);
    if (!r.record) {
        if (r.error.empty()) Fail("no record and no reason");
        return 0;
    }
    const std::string written = replayfile::Write(*r.record);
    const replayfile::ReadResult again = replayfile::Read(written);
    if (!again.record || !(*again.record == *r.record)) Fail("a written record does not read back the same");
    return 0;
}

// libFuzzer target: the prefs reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/reliability/entries.h"

// libFuzzer calls this once per input; the bytes have no closing zero, hence the size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rel::readPrefs(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

// libFuzzer target for the PCX reader (not built by default; the CI step is the bounded
// Pcx.FuzzedInputsNeverCrash test). Build by hand from the worktree after a normal build:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//     -Ibuild/src/platform/vrl_platform_autogen/include $(pkg-config --cflags Qt6Gui) -fPIC \
//     tests/platform/fuzz/pcx_fuzzer.cpp src/platform/pcx.cpp $(pkg-config --libs Qt6Gui) -o pcx_fuzzer
//   ./pcx_fuzzer -max_total_time=60
#include "platform/pcx.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)vrl::readPcx(bytes);
    return 0;
}

// libFuzzer target over the decoders of untrusted text: UnpackRle and the Base64 decoder.
// Not built by default. Build and run from the worktree:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -Isrc \
//     $(pkg-config --cflags Qt6Core) tests/script/fuzz/codecs_fuzzer.cpp \
//     src/script/codecs.cpp src/text/cp1251.cpp src/text/exceptions.cpp \
//     $(pkg-config --libs Qt6Core) -o build/codecs_fuzzer
//   build/codecs_fuzzer -max_len=4096 -rss_limit_mb=1024
// The CI step is the bounded GoogleTest CodecsFuzz.MutatedPackedAndBase64Texts.
#include "script/codecs.h"
#include "text/exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QByteArray out = vrl::script::UnpackRle(input);
        if (out.size() > vrl::script::MaxUnpackedLength)
            __builtin_trap();
    } catch (const vrl::Exception &) {
    }
    if (vrl::script::Base64Decode(input).size() > input.size())
        __builtin_trap();
    return 0;
}

// libFuzzer target over the stream container reader and the INI store that parses the form
// files. Not part of the build; the bounded CI variants are
// StreamDirector.RandomMutationsNeverCrashTheReader and
// FormIoTest.RandomMutationsOfAFormFileNeverCrashTheReader. To run it for a while:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I src \
//       $(pkg-config --cflags Qt6Core) tests/projectfiles/fuzz/streamdirector_fuzz.cpp \
//       src/projectfiles/streamdirector.cpp src/projectfiles/virtualinifile.cpp \
//       src/projectfiles/hashedstringlist.cpp src/platform/files.cpp src/platform/paths.cpp \
//       src/text/*.cpp $(pkg-config --libs Qt6Core) -o /tmp/streamdirector_fuzz
//   mkdir -p /tmp/vln-corpus && cp tests/projectfiles/golden/oneentry.vln /tmp/vln-corpus/
//   /tmp/streamdirector_fuzz -max_total_time=300 /tmp/vln-corpus
#include "projectfiles/streamdirector.h"
#include "projectfiles/virtualinifile.h"
#include "text/exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    vrl::TStreamDirector container;
    try {
        container.LoadFromStream(bytes);
        for (const vrl::TStreamItem &item : container.Items()) {
            vrl::TVirtualIniFile ini;
            ini.loadFromBytes(item.Stream.value_or(QByteArray()));
            (void)ini.saveToBytes();
        }
    } catch (const vrl::Exception &) {
    }
    return 0;
}

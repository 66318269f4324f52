// libFuzzer target over the Windows image, icon and ELF note readers. Not part of the build; the
// bounded CI variant is PeImage.FuzzReaderWithRandomMutations. To run it for a while:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I src \
//       $(pkg-config --cflags Qt6Core) tests/platform/fuzz/pe_reader_fuzz.cpp \
//       src/platform/pe/*.cpp src/platform/elfnote.cpp src/platform/files.cpp \
//       src/text/exceptions.cpp $(pkg-config --libs Qt6Core) -o /tmp/pe_reader_fuzz
//   mkdir -p /tmp/pe-corpus && build/src/tools/vrltool make-runtime /tmp/pe-corpus/run.dll
//   /tmp/pe_reader_fuzz -max_total_time=300 /tmp/pe-corpus
#include "platform/elfnote.h"
#include "platform/pe/icons.h"
#include "platform/pe/peimage.h"
#include "platform/pe/pewriter.h"
#include "platform/pe/versionresource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    using namespace vrl::pe;
    try {
        const PeImage image = PeImage::parse(bytes);
        const QList<ResourceEntry> resources = image.resources();
        for (const ResourceEntry &r : resources)
            parseFixedFileInfo(r.data);
        try {
            parseIco(firstIconGroupAsIco(resources));
        } catch (const vrl::Exception &) {
        }
        IconFile icon;
        icon.images.append(makeIconImage(4, [](int, int) { return 0xFF000000u; }));
        PeImage::parse(replaceResources(image, withMainIcon(resources, icon))).resources();
    } catch (const vrl::EInvalidImage &) {
    }
    try {
        parseIco(bytes);
    } catch (const vrl::EInvalidIcon &) {
    }
    vrl::elf::readVersionNote(bytes);
    return 0;
}

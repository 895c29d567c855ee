// Fuzz entry over the frame reader: the first byte picks plain or encrypted, the rest is a box
// file. Built as a libFuzzer target with clang, and replayed by box_fuzz_test.cpp under CTest.

#include "core/storage/box_codec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace velmora;
    if (size == 0)
        return 0;
    static const BoxCipher cipher(QByteArray(32, '\x42'));
    const QByteArray file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        const boxformat::ReadResult result = boxformat::readFrames(file, (data[0] & 1) ? &cipher : nullptr);
        if (result.validLength > file.size())
            __builtin_trap();
        for (const auto &[key, value] : result.values) {
            QByteArray out;
            boxformat::encodeValue(value.value(), out);   // whatever was read can be written again
        }
    } catch (const BoxError &) {
    }
    return 0;
}

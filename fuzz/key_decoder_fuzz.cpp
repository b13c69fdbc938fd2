#include <cstddef>
#include <cstdint>

#include "platform/console/key_decoder.h"

// Terminal input is outside input: any byte stream must decode without crashing and without
// holding more than a bounded tail of undecoded bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Platform::KeyDecoder decoder;
    std::size_t offset = 0;
    while (offset < size) {
        // The first byte of each chunk says how long the chunk is, as reads split the input.
        const std::size_t chunk = std::min<std::size_t>(1 + data[offset] % 8, size - offset);
        decoder.Feed({data + offset, chunk});
        offset += chunk;
        while (decoder.Next()) {
        }
    }
    decoder.Flush();
    while (decoder.Next()) {
    }
    if (decoder.HasPending() || decoder.PassingOver()) {
        __builtin_trap();  // a flush must leave nothing waiting
    }
    // Nor may any state outlast the quiet: the next key stands alone.
    const std::uint8_t letter = 'a';
    decoder.Feed({&letter, 1});
    const auto key = decoder.Next();
    if (!key || key->keyChar != U'a' || decoder.Next()) {
        __builtin_trap();
    }
    return 0;
}

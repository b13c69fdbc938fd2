// An Argon2id (version 0x13) of its own, written from the algorithm's published description and
// sharing no code with the library the program uses: it prints the last block of each lane after
// the last pass, which no library call reveals, and the tag, which ties them to a known result.
//
// Usage: argon2id_blocks PASSWORD_HEX SALT_HEX PASSES MEMORY_KIB LANES TAG_BYTES
// Prints "lane L HEX" for each lane, then "tag HEX".

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// BLAKE2b, unkeyed, with any digest length from 1 to 64 bytes.
class Blake2b {
public:
    // Folds the parameter block into h[0] (digest length, key length 0, fanout 1, depth 1); every
    // other parameter word is zero, so only word 0 changes.
    explicit Blake2b(std::size_t digestLength) : digestLength_(digestLength) {
        h_ = kIv;
        h_[0] ^= 0x01010000U ^ digestLength;
    }

    // A full buffer is compressed only when more input arrives, so the last block, even a full
    // one, waits for Final and its last-block flag.
    void Update(const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            if (filled_ == kBlockBytes) {
                // The counter is raised before compressing, because it covers every byte up to and
                // including this block.
                Count(kBlockBytes);
                Compress(false);
                filled_ = 0;
            }
            const std::size_t take = std::min(size, kBlockBytes - filled_);
            std::memcpy(buffer_.data() + filled_, data, take);
            filled_ += take;
            data += take;
            size -= take;
        }
    }
    void Update(const Bytes& data) { Update(data.data(), data.size()); }

    // Counts only the filled bytes, zero-pads the block, compresses it as the last one, and then
    // writes out h truncated to the digest length. Empty input compresses one zero block with a
    // counter of 0.
    Bytes Final() {
        Count(filled_);
        std::memset(buffer_.data() + filled_, 0, kBlockBytes - filled_);
        Compress(true);
        Bytes out(digestLength_);
        for (std::size_t i = 0; i < digestLength_; ++i) {
            // Byte i is byte i % 8 of word i / 8, least significant first.
            out[i] = static_cast<std::uint8_t>(h_[i / 8] >> (8 * (i % 8)));
        }
        return out;
    }

private:
    static constexpr std::size_t kBlockBytes = 128;
    static constexpr std::array<std::uint64_t, 8> kIv = {
        0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL, 0xa54ff53a5f1d36f1ULL,
        0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL, 0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};
    // One message schedule per round; Compress runs a round for each row, twelve in all.
    static constexpr std::uint8_t kSigma[12][16] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
        {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
        {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
        {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
        {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3}};

    // n must be 1 to 63; the calls use 16, 24, 32 and 63.
    static std::uint64_t Rotr(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

    // A 128-bit byte counter held in two words: when t0_ wraps, it ends up below the amount just
    // added, and the carry goes into t1_.
    void Count(std::size_t bytes) {
        t0_ += bytes;
        if (t0_ < bytes) {
            ++t1_;
        }
    }

    void Compress(bool last) {
        std::array<std::uint64_t, 16> m{};
        for (std::size_t i = 0; i < 16; ++i) {
            for (std::size_t b = 0; b < 8; ++b) {
                // Message words are read little-endian from the buffer.
                m[i] |= std::uint64_t{buffer_[8 * i + b]} << (8 * b);
            }
        }
        std::array<std::uint64_t, 16> v{};
        for (std::size_t i = 0; i < 8; ++i) {
            v[i] = h_[i];
            v[i + 8] = kIv[i];
        }
        // The counter's low and high words go into v[12] and v[13].
        v[12] ^= t0_;
        v[13] ^= t1_;
        if (last) {
            // Only the final block inverts v[14].
            v[14] = ~v[14];
        }
        // G mixes four state words with two message words, using rotations by 32, 24, 16 and 63.
        const auto mix = [&v](int a, int b, int c, int d, std::uint64_t x, std::uint64_t y) {
            v[a] = v[a] + v[b] + x;
            v[d] = Rotr(v[d] ^ v[a], 32);
            v[c] = v[c] + v[d];
            v[b] = Rotr(v[b] ^ v[c], 24);
            v[a] = v[a] + v[b] + y;
            v[d] = Rotr(v[d] ^ v[a], 16);
            v[c] = v[c] + v[d];
            v[b] = Rotr(v[b] ^ v[c], 63);
        };
        for (const auto& s : kSigma) {
            // Four column mixes, then four diagonal mixes, each taking the next pair of scheduled
            // message words.
            mix(0, 4, 8, 12, m[s[0]], m[s[1]]);
            mix(1, 5, 9, 13, m[s[2]], m[s[3]]);
            mix(2, 6, 10, 14, m[s[4]], m[s[5]]);
            mix(3, 7, 11, 15, m[s[6]], m[s[7]]);
            mix(0, 5, 10, 15, m[s[8]], m[s[9]]);
            mix(1, 6, 11, 12, m[s[10]], m[s[11]]);
            mix(2, 7, 8, 13, m[s[12]], m[s[13]]);
            mix(3, 4, 9, 14, m[s[14]], m[s[15]]);
        }
        for (std::size_t i = 0; i < 8; ++i) {
            // Feeds both halves of the working state back into the chaining value.
            h_[i] ^= v[i] ^ v[i + 8];
        }
    }

    std::size_t digestLength_;
    std::array<std::uint64_t, 8> h_{};
    std::array<std::uint8_t, kBlockBytes> buffer_{};
    // The number of bytes held in buffer_, from 0 to 128.
    std::size_t filled_ = 0;
    std::uint64_t t0_ = 0;
    std::uint64_t t1_ = 0;
};

void PutLe32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// One-shot BLAKE2b of the input with the given digest length.
Bytes Hash(std::size_t length, const Bytes& input) {
    Blake2b hash(length);
    hash.Update(input);
    return hash.Final();
}

// The variable-length hash H'.
Bytes LongHash(std::uint32_t length, const Bytes& input) {
    Bytes prefixed;
    PutLe32(prefixed, length);
    prefixed.insert(prefixed.end(), input.begin(), input.end());
    if (length <= 64) {
        return Hash(length, prefixed);
    }
    const std::uint32_t halves = (length + 31) / 32 - 2;
    Bytes out;
    Bytes v = Hash(64, prefixed);
    out.insert(out.end(), v.begin(), v.begin() + 32);
    for (std::uint32_t i = 1; i < halves; ++i) {
        v = Hash(64, v);
        out.insert(out.end(), v.begin(), v.begin() + 32);
    }
    v = Hash(length - 32 * halves, v);
    out.insert(out.end(), v.begin(), v.end());
    return out;
}

// A block is 128 words, or 1024 bytes.
constexpr std::size_t kWords = 128;
using Block = std::array<std::uint64_t, kWords>;

// Reads 1024 bytes little-endian; the input must hold at least that many.
Block BlockOf(const Bytes& bytes) {
    Block block{};
    for (std::size_t i = 0; i < kWords * 8; ++i) {
        block[i / 8] |= std::uint64_t{bytes[i]} << (8 * (i % 8));
    }
    return block;
}

Bytes BytesOf(const Block& block) {
    Bytes out(kWords * 8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(block[i / 8] >> (8 * (i % 8)));
    }
    return out;
}

std::uint64_t Rotr(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

// The BLAKE2b round without message, with the multiplications that harden its additions.
void Permute(std::array<std::uint64_t*, 16> v) {
    // a + b + 2 x low32(a) x low32(b), all modulo 2^64; for example, a = b = 1 gives 4 instead of
    // 2.
    const auto add = [](std::uint64_t a, std::uint64_t b) {
        return a + b + 2 * (a & 0xFFFFFFFFULL) * (b & 0xFFFFFFFFULL);
    };
    const auto mix = [&](int a, int b, int c, int d) {
        *v[a] = add(*v[a], *v[b]);
        *v[d] = Rotr(*v[d] ^ *v[a], 32);
        *v[c] = add(*v[c], *v[d]);
        *v[b] = Rotr(*v[b] ^ *v[c], 24);
        *v[a] = add(*v[a], *v[b]);
        *v[d] = Rotr(*v[d] ^ *v[a], 16);
        *v[c] = add(*v[c], *v[d]);
        *v[b] = Rotr(*v[b] ^ *v[c], 63);
    };
    mix(0, 4, 8, 12);
    mix(1, 5, 9, 13);
    mix(2, 6, 10, 14);
    mix(3, 7, 11, 15);
    mix(0, 5, 10, 15);
    mix(1, 6, 11, 12);
    mix(2, 7, 8, 13);
    mix(3, 4, 9, 14);
}

// The compression function G: the block as an 8x8 matrix of 16-byte registers, permuted by rows,
// then by columns, and added to its input.
Block Compress(const Block& x, const Block& y) {
    // R = X xor Y is kept for the feed-forward at the end.
    Block r{};
    for (std::size_t i = 0; i < kWords; ++i) {
        r[i] = x[i] ^ y[i];
    }
    Block z = r;
    for (std::size_t row = 0; row < 8; ++row) {
        std::array<std::uint64_t*, 16> v{};
        for (std::size_t i = 0; i < 16; ++i) {
            // Row pass: each row is 16 consecutive words, eight registers of two words.
            v[i] = &z[16 * row + i];
        }
        Permute(v);
    }
    for (std::size_t column = 0; column < 8; ++column) {
        std::array<std::uint64_t*, 16> v{};
        for (std::size_t i = 0; i < 8; ++i) {
            // Column pass: words 2c and 2c + 1 of each of the eight rows.
            v[2 * i] = &z[2 * column + 16 * i];
            v[2 * i + 1] = &z[2 * column + 16 * i + 1];
        }
        Permute(v);
    }
    for (std::size_t i = 0; i < kWords; ++i) {
        // Adds R back, so the result is the permutation of R xor R.
        z[i] ^= r[i];
    }
    return z;
}

// Reads pairs of hex digits; an odd last digit is dropped, and a non-hex pair makes stoul throw.
Bytes FromHex(const char* text) {
    Bytes out;
    for (std::size_t i = 0; text[i] != '\0' && text[i + 1] != '\0'; i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoul(std::string(text + i, 2), nullptr, 16)));
    }
    return out;
}

void PrintHex(const char* label, const Bytes& bytes) {
    std::printf("%s ", label);
    for (const std::uint8_t byte : bytes) {
        std::printf("%02x", byte);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s PASSWORD_HEX SALT_HEX PASSES MEMORY_KIB LANES TAG_BYTES\n", argv[0]);
        return 2;
    }
    const Bytes password = FromHex(argv[1]);
    const Bytes salt = FromHex(argv[2]);
    // strtoul gives 0 for text that is not a number.
    const auto passes = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    const auto memoryKiB = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
    const auto lanes = static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10));
    const auto tagBytes = static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 10));
    constexpr std::uint32_t kSlices = 4;
    constexpr std::uint32_t kType = 2;
    constexpr std::uint32_t kVersion = 0x13;

    Bytes initial;
    // H0 hashes lanes, tag length, memory, passes, version and type, then the password and salt,
    // each after its length.
    for (const std::uint32_t value : {lanes, tagBytes, memoryKiB, passes, kVersion, kType}) {
        PutLe32(initial, value);
    }
    PutLe32(initial, static_cast<std::uint32_t>(password.size()));
    initial.insert(initial.end(), password.begin(), password.end());
    PutLe32(initial, static_cast<std::uint32_t>(salt.size()));
    initial.insert(initial.end(), salt.begin(), salt.end());
    // Zero lengths for the key and associated data, which this tool never takes.
    PutLe32(initial, 0);
    PutLe32(initial, 0);
    const Bytes h0 = Hash(64, initial);

    // Rounds memory down to a multiple of 4 x lanes blocks; for example, 100 KiB with 3 lanes
    // gives 96 blocks, 32 columns and 8-block segments.
    const std::uint32_t blocks = memoryKiB / (4 * lanes) * (4 * lanes);
    const std::uint32_t columns = blocks / lanes;
    const std::uint32_t segment = columns / kSlices;
    std::vector<Block> memory(blocks);
    const auto at = [&](std::uint32_t lane, std::uint32_t column) -> Block& {
        return memory[std::size_t{lane} * columns + column];
    };
    // The first two blocks of every lane are H'(1024, H0 || column || lane).
    for (std::uint32_t lane = 0; lane < lanes; ++lane) {
        for (std::uint32_t column = 0; column < 2; ++column) {
            Bytes input = h0;
            PutLe32(input, column);
            PutLe32(input, lane);
            at(lane, column) = BlockOf(LongHash(1024, input));
        }
    }

    const Block zero{};
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        for (std::uint32_t slice = 0; slice < kSlices; ++slice) {
            // Argon2id picks references by counter-driven addresses in the first two slices of the
            // first pass, and from the previous block's contents everywhere else.
            const bool independent = pass == 0 && slice < 2;
            for (std::uint32_t lane = 0; lane < lanes; ++lane) {
                // The address input holds pass, lane, slice, total blocks, passes and type;
                // input[6] is the counter.
                Block input{};
                Block addresses{};
                input[0] = pass;
                input[1] = lane;
                input[2] = slice;
                input[3] = blocks;
                input[4] = passes;
                input[5] = kType;
                for (std::uint32_t index = 0; index < segment; ++index) {
                    // A fresh set of 128 addresses every 128 indices: the counter is raised, then
                    // the input is compressed twice against a zero block.
                    if (independent && index % kWords == 0) {
                        ++input[6];
                        addresses = Compress(zero, Compress(zero, input));
                    }
                    // Columns 0 and 1 of the first pass are already filled; the skip comes after
                    // address generation, so index 2 still uses address word 2.
                    if (pass == 0 && slice == 0 && index < 2) {
                        continue;
                    }
                    const std::uint32_t column = slice * segment + index;
                    // In later passes, column 0 follows the lane's last column.
                    const std::uint32_t previous = column == 0 ? columns - 1 : column - 1;
                    const std::uint64_t random = independent ? addresses[index % kWords] : at(lane, previous)[0];
                    const auto j1 = static_cast<std::uint32_t>(random);
                    const auto j2 = static_cast<std::uint32_t>(random >> 32);
                    // The first slice of the first pass refers only to its own lane.
                    const std::uint32_t refLane = pass == 0 && slice == 0 ? lane : j2 % lanes;
                    // The blocks the reference may be drawn from, counted back from the newest.
                    std::uint32_t area;
                    if (pass == 0) {
                        // Own lane: every earlier block except the previous one. Other lanes: the
                        // finished slices, less one at a segment's first index. Later passes count
                        // every column outside the current segment in the same way.
                        area = refLane == lane ? column - 1 : slice * segment - (index == 0 ? 1 : 0);
                    } else {
                        area = refLane == lane ? columns - segment + index - 1
                                               : columns - segment - (index == 0 ? 1 : 0);
                    }
                    // x = j1 squared over 2^32 and y = area x over 2^32, so y is below area and
                    // leans toward 0, which favours recent blocks.
                    const std::uint64_t x = (std::uint64_t{j1} * j1) >> 32;
                    const std::uint64_t y = (area * x) >> 32;
                    // In later passes the window starts just after the current slice; in the first
                    // pass, or in the last slice, it starts at column 0.
                    const std::uint32_t start = pass == 0 || slice == kSlices - 1 ? 0 : (slice + 1) * segment;
                    // Counts back from the newest block in the window; for example, pass 0, slice
                    // 1, index 3 of 8 gives column 11, area 10, start 0, and refColumn = 9 - y,
                    // from 0 to 9.
                    const auto refColumn = static_cast<std::uint32_t>((start + area - 1 - y) % columns);
                    // Compresses the previous block with the referenced one.
                    const Block next = Compress(at(lane, previous), at(refLane, refColumn));
                    Block& target = at(lane, column);
                    for (std::size_t i = 0; i < kWords; ++i) {
                        // The first pass overwrites; later passes XOR into the old block, as
                        // version 0x13 requires.
                        target[i] = pass == 0 ? next[i] : target[i] ^ next[i];
                    }
                }
            }
        }
    }

    // XOR of every lane's last column, the input to the tag.
    Block last{};
    for (std::uint32_t lane = 0; lane < lanes; ++lane) {
        const Block& block = at(lane, columns - 1);
        PrintHex(("lane " + std::to_string(lane)).c_str(), BytesOf(block));
        for (std::size_t i = 0; i < kWords; ++i) {
            last[i] ^= block[i];
        }
    }
    // The tag is H' of that XOR at the requested length.
    PrintHex("tag", LongHash(tagBytes, BytesOf(last)));
    return 0;
}

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/image/qr_search_process.h"
#include "platform/memory/secure_containers.h"

#include "exchange/files/import_file.h"

namespace Program {

// Images whose header declares more pixels than this are refused before they are decoded.
inline constexpr std::uint64_t kMaxQrImagePixels = 100'000'000;

// The most memory the image library may hold while it decodes one image, and the most its
// decoded samples may take by the header. With the image file itself and the search that
// follows, the import stays well inside half a gibibyte.
inline constexpr std::uint64_t kMaxQrImageDecodeBytes = std::uint64_t{256} << 20;

// Image files larger than this are refused unread: a photograph of a QR code is a few MB.
inline constexpr std::uint64_t kMaxQrImageFileSize = std::uint64_t{64} << 20;

// The longest a search for a QR code may take, image decoding included, in processor time (on an
// idle machine, the time the user waits): a 12-megapixel photograph of an export takes well under
// a second, an image made to defeat the search would take minutes.
inline constexpr std::chrono::milliseconds kQrSearchBudget{10'000};

// Reads the rest of the image file, as the import menu opened it, decodes it (PNG, JPEG, BMP or
// GIF, no colour management) within the limits above and searches it for a QR code with ZXing's
// exhaustive search and hybrid binarisation, in a confined child process that ends with the
// search. The outcome tells a code found from a whole image searched in vain, a search that ran
// past its budget, a child that failed and a search ended because the limits' stopRequested (asked
// every few milliseconds) said the user gave up. Raises IoError when the file cannot be read or is
// larger than kMaxQrImageFileSize, and FormatError when it is no readable image or is too large to
// decode.
Platform::QrSearchOutcome DecodeQrImage(ImportFile& file, const Platform::QrSearchLimits& limits = {kQrSearchBudget, {}});

// The same for the image file at path, opened here.
Platform::QrSearchOutcome DecodeQrImage(const std::string& path);

// The decoding and search alone, in this process and without a time limit, for image bytes already
// in memory, with the limits given.
std::optional<Platform::SecureString> DecodeQrImageData(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                                             std::uint64_t maxDecodeBytes);

}  // namespace Program

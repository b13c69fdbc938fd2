#include "platform/image/qr_symbol.h"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/errors.h"
#include "platform/memory/stack_wipe.h"

namespace Platform {

namespace {

// The symbol data shows the payload: it is wiped before the encoder releases it.
struct QrCodeFree {
    void operator()(QRcode* code) const noexcept {
        SecureWipe({code->data, static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width)});
        QRcode_free(code);
    }
};

}  // namespace

QrSymbol EncodeQrSymbol(std::string_view text) {
    const StackWipe stackWipe;
    if (text.empty() || text.find('\0') != std::string_view::npos) {
        throw Program::ArgumentError("A QR code text must be non-empty and hold no NUL character.");
    }
    // The encoder reads a NUL-terminated string; the copy is wiped with its owner.
    SecureBytes terminated = BytesOf(text);
    Append(terminated, std::string_view("\0", 1));

    // Version 0 lets the encoder pick the smallest version; the byte-mode hint keeps Kanji out of
    // the segmentation, and case sensitivity keeps lower-case letters out of alphanumeric mode.
    errno = 0;
    const std::unique_ptr<QRcode, QrCodeFree> code(
        QRcode_encodeString(reinterpret_cast<const char*>(terminated.data()), 0, QR_ECLEVEL_Q, QR_MODE_8, 1));
    if (!code) {
        if (errno == ERANGE) {
            throw Program::FormatError("The text is too long for a QR code.");
        }
        throw Program::FormatError(std::string("The QR code encoder failed: ") + std::strerror(errno));
    }

    QrSymbol symbol;
    symbol.version = code->version;
    symbol.size = code->width;
    symbol.modules = SecureBytes(static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width));
    for (std::size_t i = 0; i < symbol.modules.size(); ++i) {
        // Bit 0 of each encoder byte is the module's colour; the others are its bookkeeping.
        symbol.modules[i] = code->data[i] & 1;
    }
    return symbol;
}

}  // namespace Platform

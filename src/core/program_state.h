#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/memory/secure_containers.h"

// The program-wide state that more than one screen needs. Every run starts from the values that
// Initialize sets; nothing is persisted.
namespace Program {

// Number of words of the current mnemonic: 12, 18 or 24.
inline std::int32_t wordCount = 24;
// The fields below are shared with a generator's worker thread, so each is read and written whole.
inline std::atomic<std::int32_t> capturedCount{0};
inline std::atomic<bool> cycleRunning{true};
// Word-cycle numbers per second, 1 to 2048; kept from one word cycle to the next.
inline std::atomic<std::int32_t> cycleSpeed{2048};
inline std::atomic<std::int32_t> currentNumber{1};
// Hide toggle of the running number and of the coin; shared by both generators.
inline std::atomic<bool> timerHidden{false};

// Settings; all off at start.
inline bool wordCycleManualEntropyEnabled = false;
inline bool allowUnencryptedExports = false;
inline bool advancedWalletOptionsEnabled = false;

// The BIP-39 English word list; word number n (1..2048) is entry n - 1.
inline std::vector<std::string> bip39Words;
// The words of the current mnemonic; an empty string is an entry not yet filled.
inline Platform::SecureWords mnemonicWords;
// The 1-based word numbers behind the current mnemonic's words.
inline Platform::SecureNumbers capturedNumbers;
// Held around every positioned console write that may meet a worker thread's output.
inline std::recursive_mutex consoleLock;
inline Platform::SecureString bip39Passphrase;
// Magic at the start of every encrypted container, the ASCII bytes "TVRARG02"; fixed for ever, since
// every saved container starts with it.
inline constexpr std::array<std::uint8_t, 8> encryptedFileMagic{'T', 'V', 'R', 'A', 'R', 'G', '0', '2'};

// Sets every field to its initial value. Runs once at start, before the main menu; tests call it
// again to start from a fresh state.
void Initialize();

// Wipes the current mnemonic, its word numbers and the passphrase, and leaves `wordCount` empty
// entries. Once the main menu is back, nothing can show or export them any more.
void WipeCurrentMnemonic();

}  // namespace Program

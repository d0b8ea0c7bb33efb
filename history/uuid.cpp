/*
 * Makes random UUIDs as text and checks text for the same layout. Each thread has its own
 * generator, so calls need no lock.
 */
#include "uuid.h"

#include <array>
#include <cstdint>
#include <random>

namespace brimtal {

std::string NewUuid() {
  // Seeded once per thread from the system's entropy; a fresh random_device per call
  // would cost a system call for each grind.
  thread_local std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(),
                       device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  std::array<std::uint8_t, 16> bytes{};
  // Two 64-bit draws fill the 16 bytes, 8 from each.
  for (std::size_t i = 0; i < bytes.size(); i += 8) {
    const std::uint64_t word = engine();
    for (std::size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  // The low four bits stay random: 0xAB becomes 0x4B. The line below keeps six in the same way, so
  // 0xFF becomes 0xBF.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes go in before these bytes, which puts them at text positions 8, 13, 18 and 23, where
    // IsUuid looks for them.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

bool IsUuid(std::string_view text) {
  // Checked first, so that the fixed dash positions below cover the whole text.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace brimtal

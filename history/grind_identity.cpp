#include "grind_identity.h"

#include "platform/classic_locale.h"
#include "sha1.h"

namespace brimtal {
namespace {

// Every grind's UUID is made in this namespace of its own.
constexpr std::uint8_t kGrindNamespace[16] = {0xd6, 0xed, 0x2f, 0x0f, 0x87, 0x3a, 0x46, 0x8c,
                                              0x84, 0xac, 0x49, 0x59, 0x70, 0x43, 0x0c, 0x79};

// Three decimals, as the protocol prints a value; "-" for none. -0.000 is 0.000.
void AppendValue(std::string& out, std::optional<double> value) {
  if (!value) {
    out += " -";
    return;
  }
  std::string text = FormatClassic("%.3f", *value);
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  out += ' ';
  out += text;
}

}  // namespace

std::string GrindIdentity(const GrindRecord& r) {
  // D, VK and RK follow from L, S and h; the names, the time and the language are not
  // what was measured.
  std::string out = "roll " + r.rollId + '\n';
  out += "inputs";
  for (double v : {r.L, r.S, r.h, r.M}) AppendValue(out, v);
  out += "\nshape " + r.shape + '\n' + r.shapeParameters + '\n';
  out += "tolerance";
  AppendValue(out, r.tolerance);
  out += "\ndiameters";
  AppendValue(out, r.diameterBefore);
  AppendValue(out, r.diameterAfter);
  out += '\n';
  for (const GrindReading& reading : r.readings) {
    out += reading.side == Side::kLeft ? "left" : "right";
    AppendValue(out, reading.x);
    AppendValue(out, reading.value);
    out += '\n';
  }
  return out;
}

std::string GrindUuid(const GrindRecord& record) {
  std::string name(reinterpret_cast<const char*>(kGrindNamespace), sizeof kGrindNamespace);
  name += GrindIdentity(record);
  const std::array<std::uint8_t, 20> hash = Sha1(name);
  std::uint8_t bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = hash[i];
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);  // version 5
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace brimtal

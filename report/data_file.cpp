#include "data_file.h"

#include "geometry/field_number.h"
#include "platform/path_text.h"

namespace brimtal {

namespace {
constexpr std::size_t kPathMaxLength = 999;
}

std::string ProtocolPathOf(std::string_view text) {
  return std::string(CutPath(SetWorkText(text), kPathMaxLength));
}

}  // namespace brimtal

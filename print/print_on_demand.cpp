#include "platform/loadable_module.h"
#include "print_module.h"

namespace brimtal {

bool ShowPrintPreviewOnDemand(QWidget* parent, const PaintPages& paint, std::string& why) {
#ifdef BRIMTAL_MODULES_LINKED
  const LoadedModule loaded{brimtal_print_module(), {}};
#else
  const LoadedModule loaded = LoadModule(BRIMTAL_MODULE_FILE, "brimtal_print_module");
#endif
  why = loaded.error;
  if (loaded.table == nullptr) return false;
  static_cast<const PrintModule*>(loaded.table)->preview(parent, paint);
  return true;
}

}  // namespace brimtal

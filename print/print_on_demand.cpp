/*
 * Loads the printing module when a preview is asked for and calls it through the function table
 * its entry returns.
 */
#include "platform/loadable_module.h"
#include "print_module.h"

namespace brimtal {

bool ShowPrintPreviewOnDemand(QWidget* parent, const PaintPages& paint, std::string& why) {
  const LoadedModule loaded = LoadModule(BRIMTAL_MODULE_FILE, "brimtal_print_module");
  why = loaded.error;
  if (loaded.table == nullptr) return false;
  static_cast<const PrintModule*>(loaded.table)->preview(parent, paint);
  return true;
}

}  // namespace brimtal

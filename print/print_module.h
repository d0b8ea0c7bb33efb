#pragma once
// Printing as a library of its own, loaded at the first Print: Qt Print Support and the
// printing system's libraries stay out of the many starts that never print.

#include <functional>
#include <string>

#include "platform/loadable_module.h"

class QPagedPaintDevice;
class QWidget;

namespace brimtal {

using PaintPages = std::function<void(QPagedPaintDevice&)>;

struct PrintModule {
  // The print preview, modal over parent, whose pages paint draws; printed from there.
  void (*preview)(QWidget* parent, const PaintPages& paint);
};

// The preview through the module; false, with why, when the module cannot be loaded.
bool ShowPrintPreviewOnDemand(QWidget* parent, const PaintPages& paint, std::string& why);

}  // namespace brimtal

BRIMTAL_MODULE_ENTRY const void* brimtal_print_module();

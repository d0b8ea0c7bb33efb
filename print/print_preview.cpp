/*
 * Shows the modal print preview and offers it to the program through a constant table of
 * functions.
 */
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "print_module.h"

namespace {

void Preview(QWidget* parent, const brimtal::PaintPages& paint) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setObjectName(QStringLiteral("printPreview"));
  // Holding paint by reference is enough: exec returns before Preview does.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&paint](QPrinter* target) { paint(*target); });
  preview.exec();
}

constexpr brimtal::PrintModule kModule{&Preview};

}  // namespace

BRIMTAL_MODULE_ENTRY const void* brimtal_print_module() {
  return &kModule;
}

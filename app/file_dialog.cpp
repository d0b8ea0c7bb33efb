#include "file_dialog.h"

#include <QFileDialog>

#include "file_kind_icons.h"
#include "qt_translation.h"

namespace brimtal {

std::optional<QString> QtFileDialog::Run(QWidget* parent, const FileDialogRequest& request) {
  // The dialog's buttons and labels speak the program's language, as its title does.
  const ScopedQtTranslation translation(request.language);
  // Kinds and names only: the history's files must never be opened to tell their type.
  // Made before the dialog, which uses it until it is gone.
  FileKindIcons icons;
  QFileDialog dialog(parent, request.title);
  dialog.setAcceptMode(request.openExisting ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.openExisting ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // Qt's own dialog matches "*.TXT" in either case and "*" shows names without a dot;
  // a desktop's native dialog may not.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setIconProvider(&icons);
  dialog.setNameFilters(request.filters);
  if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size()) {
    dialog.selectNameFilter(request.filters[request.selectedFilter]);
  }
  if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
  dialog.selectFile(request.proposedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace brimtal

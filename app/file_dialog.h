#pragma once
// The file dialogs (save and open) behind a seam, so that tests confirm or cancel it without a
// modal loop.

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace brimtal {

struct FileDialogRequest {
  QString title;
  QString proposedName;
  QString directory;    // where it opens; empty: where the dialog was last
  QStringList filters;  // "name (patterns)", in order
  int selectedFilter = 0;
  QString language;           // Qt's code of the program's language, for the dialog's own texts
  bool openExisting = false;  // choose an existing file to open instead
};

class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // The chosen file's full path, or nothing when the operator cancelled.
  virtual std::optional<QString> Run(QWidget* parent, const FileDialogRequest& request) = 0;
};

// Qt's own file dialog: no overwrite question, no default suffix; it starts in
// the directory asked for, if any.
class QtFileDialog final : public FileDialog {
 public:
  std::optional<QString> Run(QWidget* parent, const FileDialogRequest& request) override;
};

}  // namespace brimtal

#pragma once
// Icons and type names for the file dialog, from a file's kind and name alone. Qt's own
// provider reads a file's first bytes to tell its type, and opening and closing any file
// drops every POSIX lock this process holds on it: a dialog shown on the history's folder
// would unlock the history under SQLite's feet. Nothing here opens a file.

#include <QFileIconProvider>

namespace brimtal {

class FileKindIcons final : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

}  // namespace brimtal

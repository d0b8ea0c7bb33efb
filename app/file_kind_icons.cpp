#include "file_kind_icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace brimtal {
namespace {

bool IsDrive(const QFileInfo& info) {
  return info.isRoot() || info.absoluteFilePath() == QDir::rootPath();
}

// Qt's own words for these, so that its translations name them in the dialog's language.
QString Word(const char* text) {
  return QCoreApplication::translate("QAbstractFileIconProvider", text);
}

}  // namespace

QIcon FileKindIcons::icon(const QFileInfo& info) const {
  if (IsDrive(info)) return icon(Drive);
  return icon(info.isDir() ? Folder : File);
}

QString FileKindIcons::type(const QFileInfo& info) const {
  if (IsDrive(info)) return Word("Drive");
  if (info.isDir()) return Word("Folder");
  const QString suffix = info.suffix();
  return suffix.isEmpty() ? Word("File") : Word("%1 File").arg(suffix);
}

}  // namespace brimtal

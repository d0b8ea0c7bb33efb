/*
 * Installs Qt's own qtbase translation for a language code and takes it out again when the object
 * goes.
 */
#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace brimtal {

ScopedQtTranslation::ScopedQtTranslation(const QString& language) {
  if (language == QStringLiteral("en")) return;
  if (translator_.load(QStringLiteral("qtbase_") + language,
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // installed_ stays false if loading or installing fails, so the destructor removes only what
    // was installed.
    installed_ = QCoreApplication::installTranslator(&translator_);
  }
}

ScopedQtTranslation::~ScopedQtTranslation() {
  if (installed_) QCoreApplication::removeTranslator(&translator_);
}

QString QtLanguageCode(Language language) {
  return QString::fromLatin1(EntryOf(language).code);
}

}  // namespace brimtal

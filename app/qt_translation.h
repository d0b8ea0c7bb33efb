#pragma once
// Qt's own texts (the file dialog's buttons and labels) in the program's language, for as
// long as one object lives.

#include <QString>
#include <QTranslator>

#include "texts/text_table.h"

namespace brimtal {

class ScopedQtTranslation {
 public:
  // language: "cs", "en" or "de". English needs no translation; a missing translation
  // file leaves Qt's English.
  explicit ScopedQtTranslation(const QString& language);
  ~ScopedQtTranslation();
  ScopedQtTranslation(const ScopedQtTranslation&) = delete;
  ScopedQtTranslation& operator=(const ScopedQtTranslation&) = delete;

  bool installed() const { return installed_; }

 private:
  QTranslator translator_;
  bool installed_ = false;
};

// The Qt language code of a program language (0 Czech, 1 English, 2 German).
QString QtLanguageCode(Language language);

}  // namespace brimtal

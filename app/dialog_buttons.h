#pragma once
// OK and Cancel in the window's language: Qt's own words follow Qt's translation, which a
// dialog of ours never installs, so Cancel would stay English.

#include <QDialogButtonBox>

#include "texts/text_table.h"

namespace brimtal {

// The box, its Cancel worded; the caller connects accepted and rejected.
QDialogButtonBox* MakeOkCancel(QWidget* parent, Language language);

}  // namespace brimtal

#pragma once
// A word-wrapped label for what the history holds: it takes the width its layout gives it
// and never widens its window, since a word there (a figure another program stored, a
// server's message) may be of any length. A longer word is cut at the label's edge.

class QLabel;
class QWidget;

namespace brimtal {

QLabel* DataLabel(QWidget* parent, const char* name);

}  // namespace brimtal

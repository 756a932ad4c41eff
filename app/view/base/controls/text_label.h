#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace mezalo {

// Gives a label its text size in pixels, bold or regular, and its text role
// (see style_roles.h).
void applyTextStyle(QLabel* label, int px, bool bold, const char* role);

// The same, returning the label, so that one (a FittedLabel as well) is made
// and set in one line.
template <class Label>
Label* styledText(Label* label, int px, bool bold, const char* role = "secondary") {
  applyTextStyle(label, px, bold, role);
  return label;
}

// A label of `text` in `px` pixels, bold or regular, in the text role `role`.
QLabel* textLabel(const QString& text, int px, bool bold, QWidget* parent, const char* role = "secondary");

}  // namespace mezalo

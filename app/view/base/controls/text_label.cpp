/*
 * Sets a label's font and text role; textLabel reaches applyTextStyle through the header's
 * styledText.
 */
#include "view/base/controls/text_label.h"

#include <QLabel>

#include "view/base/theme/style_roles.h"

namespace mezalo {

void applyTextStyle(QLabel* label, int px, bool bold, const char* role) {
  // Copied from the label, so its family and italics stay.
  QFont f = label->font();
  f.setPixelSize(px);
  f.setBold(bold);
  label->setFont(f);
  setTextRole(label, role);
}

QLabel* textLabel(const QString& text, int px, bool bold, QWidget* parent, const char* role) {
  return styledText(new QLabel(text, parent), px, bold, role);
}

}  // namespace mezalo

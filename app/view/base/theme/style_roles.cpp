#include "view/base/theme/style_roles.h"

#include <QStyle>
#include <QWidget>

#include "controllers/shell/theme_controller.h"

namespace mezalo {

QString applicationStyleSheet(const ThemeData& t) {
  const QString font = QString::fromLatin1(kAppFontFamily);
  return QStringLiteral(
             "QWidget { font-family: \"%1\"; }"
             "QWidget#loadingView { background: %2; }"
             "QPushButton { background: %3; color: %4; border: none; border-radius: 8px; padding: 8px 20px; }"
             "QPushButton:disabled { background: %5; color: #6B7075; }"
             "QPushButton:focus { outline: none; border: 1px solid %6; }"
             "QLineEdit, QComboBox { background: %2; color: %7; border: 1px solid %8; border-radius: 6px; "
             "padding: 4px; }"
             "QLineEdit:focus { border-color: %3; }")
             .arg(font, t.card, t.schemePrimary, t.schemeOnPrimary, t.disabled, t.focus, t.text, t.shadow) +
         QStringLiteral(
             // Colours of text by role.
             "*[textRole=\"primary\"] { color: %1; }"
             "*[textRole=\"secondary\"] { color: %2; }"
             "*[textRole=\"muted\"] { color: %3; }"
             "*[textRole=\"onPrimary\"] { color: white; background: transparent; }"
             "*[textRole=\"error\"] { color: %4; }"
             "*[textRole=\"success\"] { color: %6; }"
             // An order's payment in the order lists.
             "*[textRole=\"paid\"] { color: #66BB6A; }"
             "*[textRole=\"unpaid\"] { color: #EF5350; }"
             // Surfaces.
             "QFrame[role=\"card\"] { background: %5; border-radius: 5px; }"
             "QFrame[role=\"divider\"] { background: %3; border: none; }"
             "QWidget[role=\"blackPage\"] { background: black; }"
             // Controls drawn inside a box of their own.
             "QLineEdit[role=\"bareEdit\"] { background: transparent; border: none; padding: 0; color: %2; "
             "selection-background-color: %1; lineedit-password-character: 8226; }"
             "QToolButton[role=\"bareTool\"] { border: none; background: transparent; }"
             "QPushButton[role=\"link\"] { background: transparent; border: none; padding: 0 2px; color: %1; }"
             "QPushButton[role=\"link\"]:disabled { color: %3; }"
             // A link on the primary colour (a selected row) is white.
             "QPushButton[role=\"link\"][textRole=\"onPrimary\"] { color: white; text-decoration: underline; }"
             "QPushButton[role=\"roundButton\"] { border-radius: 28px; padding: 0; }"
             "QWidget[role=\"transparent\"] { background: transparent; }"
             // The number picker's field: a thin outline, square corners.
             "QLineEdit[role=\"pickerField\"] { border: 1px solid %7; border-radius: 0; padding: 2px; color: %2; "
             "background: transparent; }"
             // The lists of the search drop-down and the Jalali chooser.
             "QListWidget[role=\"searchList\"] { background: transparent; border: none; color: %2; }"
             "QListWidget[role=\"searchList\"]::item { padding: 6px 10px; }"
             "QListWidget[role=\"searchList\"]::item:hover { background: %8; }")
             .arg(t.schemePrimary, t.schemeSecondary, t.disabled, t.schemeError, t.card, t.canvas, t.primary,
                  t.secondaryHeader) +
         QStringLiteral(
             // A page's tab: the current one in the theme colour behind white
             // text, the others in the text colour of the theme's ground.
             "QPushButton[role=\"tab\"] { background: transparent; color: %2; border: none; border-radius: 10px; "
             "padding: 0 16px; }"
             "QPushButton[role=\"tab\"]:checked { background: %1; color: white; }"
             // Whatever its role, a button that cannot be pressed looks so: the
             // disabled fill or, for the clear ones, the disabled text colour.
             "QPushButton[role=\"tab\"]:disabled, QPushButton[role=\"roundButton\"]:disabled { background: %3; "
             "color: #6B7075; }"
             "QToolButton:disabled { color: %3; }")
             .arg(t.schemePrimary, t.schemeSecondary, t.disabled) +
         QStringLiteral(
             // The SMS package cards: white on the package's colour.
             "QLineEdit[role=\"planCount\"] { background: transparent; color: white; border: 1px solid white; "
             "border-radius: 6px; padding: 4px; }"
             "QPushButton[role=\"planBuy\"] { background: white; color: black; border-radius: 8px; padding: 0 12px; }"
             "QPushButton[role=\"planBuy\"]:disabled { background: #DDDDDD; color: #777777; }"
             // A lasting notice across the window (the disk is full): white on red.
             "QLabel[role=\"windowNotice\"] { background: #C62828; color: white; padding: 6px 12px; }"
             // A placement the cashier decides on: the same, with its buttons
             // white on the red.
             "QFrame[role=\"doubtNotice\"] { background: #C62828; }"
             "QLabel[role=\"doubtText\"] { color: white; }"
             "QPushButton[role=\"noticeButton\"] { background: white; color: #B71C1C; border-radius: 8px; "
             "padding: 4px 12px; }"
             // A form's lasting notice (a send whose reply was lost): dark red
             // on a pale ground, across the card above its send button.
             "QLabel[role=\"outcomeNotice\"] { background: #FFEBEE; color: #B71C1C; border: 1px solid #EF9A9A; "
             "border-radius: 8px; }") +
         QStringLiteral(
             // A list's kind tabs (the accounts', the people's) on the card
             // colour, the cheques' clear; the current one (`current`) in
             // the theme colour behind white text.
             "QPushButton[role=\"kindTab\"] { background: %1; color: %2; border-radius: 10px; padding: 0 16px; }"
             "QPushButton[role=\"clearKindTab\"] { background: transparent; color: %2; border-radius: 10px; "
             "padding: 0 16px; }"
             // The transfer dialog's account kinds.
             "QPushButton[role=\"kindChip\"] { background: %1; color: %2; border-radius: 8px; padding: 6px; }"
             "QPushButton[role=\"kindTab\"][current=\"true\"], QPushButton[role=\"clearKindTab\"][current=\"true\"], "
             "QPushButton[role=\"kindChip\"][current=\"true\"] { background: %3; color: #FFFFFF; }"
             // A cheque's status box: clear, a thin rounded outline, the
             // text in the theme's text colour (readable on either theme).
             "QPushButton[role=\"outlinedBox\"] { background: transparent; color: %5; border: 1px solid %4; "
             "border-radius: 6px; padding: 3px 10px; }")
             .arg(t.card, t.schemeOnSurface, t.schemePrimary, t.hint, t.schemeSecondary) +
         QStringLiteral(
             // A support ticket's conversation: the ticket's box, the replies'
             // bubbles (the restaurant's own in blue), the reply form.
             "QFrame[role=\"ticketBox\"] { background: #FFE9CC; border-radius: 8px; }"
             "QFrame[role=\"ownReply\"] { background: #DCEBFF; border-radius: 10px; }"
             "QFrame[role=\"supportReply\"] { background: #EEEEEE; border-radius: 10px; }"
             "QFrame[role=\"ticketReplyForm\"] { background: %1; border-radius: 12px; }"
             "QLabel[role=\"ticketSubject\"] { color: black; font-size: 16pt; font-weight: bold; }"
             "QLabel[role=\"ownReplyWho\"] { color: #1E6FD9; font-weight: bold; }"
             "QLabel[role=\"supportReplyWho\"] { color: black; font-weight: bold; }"
             "QLabel[role=\"replyTime\"] { color: grey; font-size: 10pt; }"
             "QPushButton[role=\"attachmentTile\"] { background: white; border: 1px solid #BDBDBD; "
             "border-radius: 6px; color: #1E6FD9; text-decoration: underline; font-size: 12pt; padding: 0 6px; }"
             // A service's rich text, its viewport and bars included.
             "*[role=\"richText\"], *[role=\"richText\"] * { background: transparent; color: black; "
             "font-size: 14px; }")
             .arg(t.card);
}

void setRole(QWidget* widget, const char* role) {
  widget->setProperty("role", QString::fromLatin1(role));
  if (qstrcmp(role, "blackPage") == 0 || qstrcmp(role, "transparent") == 0)
    widget->setAttribute(Qt::WA_StyledBackground);
  repolish(widget);
}

void setTextRole(QWidget* widget, const char* role) {
  widget->setProperty("textRole", role ? QString::fromLatin1(role) : QString());
  repolish(widget);
}

void setCurrent(QWidget* widget, bool current) {
  widget->setProperty("current", current);
  repolish(widget);
}

void repolish(QWidget* widget) {
  // A widget not polished yet takes its style when it is first shown.
  if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}

}  // namespace mezalo

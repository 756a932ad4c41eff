#pragma once

#include <QString>

class QWidget;

namespace mezalo {

struct ThemeData;

// The application's one style sheet, built from the theme and applied to the
// whole application once per theme. Widgets take a role (a dynamic
// property) instead of a style sheet of their own:
//   role:      "card" (rounded card background), "divider", "bareEdit" (a
//              line edit without frame inside a drawn box), "bareTool",
//              "link" (a flat text button), "roundButton" (a circle),
//              "blackPage", "transparent" (no background), "pickerField"
//              (the number picker's outlined field), "searchList" (the
//              lists of the search drop-down and the Jalali chooser),
//              "windowNotice" (a lasting notice across the window),
//              "kindTab", "clearKindTab", "kindChip" (a list's or a form's
//              kinds; the current one takes `current` true, setCurrent),
//              "outlinedBox" (a clear button in a thin outline), and the
//              support conversation's "ticketBox", "ownReply",
//              "supportReply", "ticketReplyForm", "ticketSubject",
//              "ownReplyWho", "supportReplyWho", "replyTime",
//              "attachmentTile", "richText"
//   textRole:  "primary", "secondary", "muted", "onPrimary" (white on the
//              primary colour; a "link" too), "error", "success" (the canvas green)
QString applicationStyleSheet(const ThemeData& theme);

void setRole(QWidget* widget, const char* role);
void setTextRole(QWidget* widget, const char* role);
// Marks the current one of a row of tabs or chips (the property `current`).
void setCurrent(QWidget* widget, bool current);
// Re-applies the style after a property the sheet selects on has changed.
void repolish(QWidget* widget);

}  // namespace mezalo

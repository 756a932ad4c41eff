#pragma once

#include <QSize>

class QDialog;
class QString;
class QWidget;

namespace mezalo {

// Dims the window behind `dialog` (black at 54 %) while the dialog is open
// (for a dialog opened from an overlay dialog, the window under that one),
// as the application's dialogs are shown: the page stays visible but steps
// back, so a card of the page's own colour still stands out. The dim is a
// child of that window and goes when the dialog closes or is
// destroyed. Nothing happens for a dialog without a parent.
void dimBehind(QDialog* dialog);

// The frame of the application's overlay dialogs: frameless and see-through
// around its card, deleted once closed. `content` (made with the dialog as
// its parent) fills it with no margins; put it in with setOverlayContent.
QDialog* newOverlayDialog(QWidget* parent, const QString& objectName);
void setOverlayContent(QDialog* dialog, QWidget* content);

// Opens `dialog` window-modal at `size`, kept 10 pixels inside the window
// behind it (as dimBehind finds it) on each side and centred over it, its
// corners rounded by `radius` (none for 0) and that window dimmed.
void openOverlayDialog(QDialog* dialog, QSize size, qreal radius);

// A dialog card's contents: `body` in a frameless scroll area that fills
// `owner`, so a tall form scrolls inside a window of any height.
void fillWithScrolling(QWidget* owner, QWidget* body);

}  // namespace mezalo

#pragma once

#include <functional>

class QDialog;
class QString;
class QWidget;

namespace mezalo {

// Dims the window behind `dialog` (black at 54 %) while the dialog is open
// (for a dialog opened from an overlay dialog, the window under that one),
// as the application's dialogs are shown: the page stays visible but steps
// back, so a card of the page's own colour still stands out. The dim is a
// child of that window and goes when the dialog closes or is
// destroyed. Nothing happens for a dialog without a parent. With `tapCloses`
// a press on the dimmed window rejects the dialog (which then opens
// without blocking the window, so the press reaches the dim), or runs
// `onTap` instead when given (a form asks first).
void dimBehind(QDialog* dialog, bool tapCloses = false, std::function<void()> onTap = {});

// The window a dialog stands over: its parent's window or, when that is an
// overlay dialog itself (see-through around its rounded card), the first
// window below it that is not. Without a compositor a see-through window
// cannot be dimmed (its half-black shows as black frame corners), and a
// dialog opened from a dialog is sized and centred over the whole window.
// None for a dialog without a parent.
QWidget* windowBehind(const QDialog* dialog);
// The same for a dialog about to open over `parent`.
QWidget* windowUnder(const QWidget* parent);

}  // namespace mezalo

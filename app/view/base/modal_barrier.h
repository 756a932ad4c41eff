#pragma once

class QDialog;

namespace mezalo {

// Dims the window behind `dialog` (black at 54 %) while the dialog is open,
// as the application's dialogs are shown: the page stays visible but steps
// back, so a card of the page's own colour still stands out. The dim is a
// child of the dialog's parent window and goes when the dialog closes or is
// destroyed. Nothing happens for a dialog without a parent.
void dimBehind(QDialog* dialog);

}  // namespace mezalo

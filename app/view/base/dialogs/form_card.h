#pragma once

// The application's forms: one card (the title, the rows, the send button
// and, for an edit, "لغو بروزرسانی"), a row builder so a form's constructor
// says what its rows are, and the one way a dialog opens. The same card is
// hosted in a dialog (openFormDialog) or in a page of its own (a route: the
// page's frame and side bar around the card, see the page constructor).
//
// The keyboard path is the card's: Enter in a row moves to the next row and,
// in the last one, presses the send button (its busy state ignores presses
// while a send runs); Escape closes the dialog, or leaves the page (back to
// the page under it).
//
// Closing without saving (Escape, the close icon, a tap beside a dialog that
// a tap closes; Escape on a page) asks first while the card holds unsaved
// changes: what is typed or chosen differs from what it showed when its
// dialog opened or its page was first shown. "بله" closes it; "خیر" keeps it
// with its input.
//
// Why FormCard's surface is as wide as it is (about fifty members): it is the
// one frame of all 31 forms, and each part below is what every form would
// otherwise write by hand, once per form; none holds a form's own logic (that
// is its FormEditor's, in core). The parts, in the order the class lists them:
// - what a form's owner and its tests reach (the title, the send and cancel
//   buttons, whether it is a page's);
// - closing without saving (hasUnsavedChanges, markSaved, requestClose): one
//   rule for every form's Escape, close icon and tap beside;
// - the send protocol's face (follow): the busy send button, the closing
//   after a save, the lost reply's notice and what the button then offers,
//   wired here once for every form instead of in each form's constructor;
// - the frame (the two constructors, setTitle, setPageWidth, the field
//   column and the title's row, the dialog's height);
// - the row builder (add*Row, addButtons, addCloseButton, addToEnterPath,
//   fillHeight): each row is a titled control with the form's look and its
//   place in the Enter path, so a form's constructor says only what its rows
//   are;
// - a page's loading view, for a page card with nothing to show yet.
// The row builder is the largest part; it stays a part of the card because
// each row joins the card's Enter path and its unsaved-changes rule, which
// are the card's.

#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "controllers/forms/form_editor.h"
#include "routes/page_ids.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/theme/app_icons.h"

class QComboBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace mezalo {

class CustomButton;
class CustomTextField;
class DurvanSwitch;

// The notice of a send whose reply was lost (FormEditor::outcomeNotice): a
// label in the notice's role, wrapped whole, shown while there is one and
// brought into sight where it scrolls. A form card keeps one above its send
// button (FormCard::followOutcome); a form laid out around a card of its own
// (the sign-in, the confirmation's resend) places one itself.
class OutcomeNotice : public QLabel {
  Q_OBJECT
public:
  OutcomeNotice(const QString& objectName, QWidget* parent);
  // Shows what `editor` says from now on.
  void follow(FormEditor& editor);
  void showNotice(const QString& notice);
};

class FormCard : public QWidget {
  Q_OBJECT
public:
  QLabel* titleLabel() const { return title_; }
  CustomButton* sendButton() const { return send_; }
  // None in add mode.
  QPushButton* cancelButton() const { return cancel_; }
  // Closes the dialog holding the card without sending (a cancel button's
  // deliberate choice: nothing is asked).
  void reject() { Q_EMIT closeRequested(); }

  // Whether the card is a page's (the page constructor) rather than a
  // dialog's.
  bool isPage() const { return page_; }

  // Whether what the card shows differs from what it showed when its dialog
  // opened or its page was first shown (or at the last markSaved): the text of every line and text area,
  // each drop-down's choice, each check box, radio button and switch, and the
  // value shown by the date and choice rows. A form whose choices take effect
  // as they are made says false.
  virtual bool hasUnsavedChanges() const;
  // What the card shows now counts as saved (openFormDialog calls it as the
  // dialog opens, a page's card as it is first shown).
  void markSaved();
  // Closing asked for by the user: at once without unsaved changes, else
  // after the confirmation's "بله" (dismissed, the dialog rejected).
  void requestClose();
  // The confirmation's text under "آیا مطمئنید؟".
  static QString unsavedChangesText();

  // The card follows the editor of its form (once; the send protocol's face,
  // wired here for every form): the send button is busy while a send runs
  // (its presses ignored); an accepted send, or one the lists show saved
  // after a lost reply, counts as saved (markSaved: leaving it asks nothing)
  // and closes the card's dialog (closeRequested); the
  // notice of a lost reply stands above the send button, wrapped whole,
  // while the editor says one (FormEditor::outcomeNotice; a dialog grows to
  // show it, kept inside its window), and the send button then offers what
  // the editor offers (FormEditor::offerLabel: "ارسال دوباره", or the page's
  // other way).
  void follow(FormEditor& editor);
  // The editor the card follows (none before follow).
  FormEditor* editor() const { return editor_; }
  // None until the card follows an editor.
  QLabel* outcomeNoticeLabel() const { return outcomeNotice_; }

Q_SIGNALS:
  // The dialog holding the card closes (accepted): a save or a choice made.
  void closeRequested();
  // The dialog holding the card closes without a save (rejected); a page's
  // card leaves its page (the page under it comes back).
  void dismissed();

protected:
  // A dialog's card (openFormDialog frames it).
  FormCard(const QString& name, QWidget* parent);
  // A page's card: the card is the page (registered for `page`), its frame
  // the page's (the app bar and `page`'s side bar; neither for a page outside
  // the workspace, the sign-up), the card at the top of the page's body,
  // scrolling with it. Without a title the title's row is not shown.
  FormCard(const QString& name, PageId page, QWidget* parent);
  void setTitle(const QString& title);
  // A page's card at most `width` wide, centred in the page's body (a short
  // form on a wide window). Page cards only.
  void setPageWidth(int width);
  // The column the rows go in (a form adds what the builder has not).
  QVBoxLayout* fieldColumn() const { return fields_; }
  // The title's row (a form adds a button beside the title).
  QHBoxLayout* titleRow() const { return head_; }
  // The height the card's rows and buttons take as they are now shown.
  int naturalHeight() const;
  // The dialog holding the card takes that height (kept inside the window
  // behind it, centred over it as when it opened): for a form whose rows open
  // and close.
  void fitDialogHeight();

  // ---- The rows, in the order they are added ----------------------------
  // A titled text field.
  CustomTextField* addTextRow(const QString& title, const QString& hint, const QString& objectName);
  // A titled field of digits (a count, a priority, a price as typed).
  CustomTextField* addNumberRow(const QString& title, const QString& hint, const QString& objectName);
  // A titled amount of money, its digits grouped as typed (`whole`: no
  // decimal point is taken).
  CustomTextField* addAmountRow(const QString& title, const QString& hint, const QString& objectName,
                                bool whole = false);
  // The date's button: it shows the form's date text, and a press opens the
  // date picker (the form connects clicked and sets the text).
  QPushButton* addDateRow(const QString& objectName);
  // A titled field that searches a list as typed and picks from it.
  SearchDropdown* addPickerRow(const SearchDropdown::Options& options, const QString& objectName);
  // The person picker of a form that names a person (an expense, a person's
  // payment): "نام شخص" searching the people `items` gives, starting at
  // `initialText`; each edit goes to `typed` (a pick hands the person to the
  // people's controller itself; typing without a pick may let the selected
  // person go), and the list follows the people's changes.
  SearchDropdown* addPersonPickerRow(UserController& people, const QString& initialText,
                                     std::function<std::vector<Json>()> items,
                                     std::function<void(const QString&)> typed, const QString& objectName);
  // A titled phone field: the dialling code's picker showing `dialCode`
  // beside the number.
  CustomTextField* addPhoneRow(const QString& title, const QString& hint, const QString& dialCode,
                               const QString& objectName);
  // A titled password field with its eye.
  CustomTextField* addPasswordRow(const QString& title, const QString& hint, const QString& objectName);
  // Two titled text fields side by side (first and last name), in the Enter
  // path in that order.
  std::pair<CustomTextField*, CustomTextField*> addTextPairRow(const QString& firstTitle, const QString& firstHint,
                                                               const QString& firstName, const QString& secondTitle,
                                                               const QString& secondHint, const QString& secondName);
  // A drop-down of fixed choices under its title (none: no title), showing
  // `placeholder` while nothing is chosen. The form fills it. The row (title
  // and drop-down) is its parent widget, to show or hide as one.
  QComboBox* addChoiceRow(const QString& title, const QString& placeholder, const QString& objectName);
  // A button under its title that opens a choice (a sheet, a list); the form
  // connects clicked and sets the text. The row is its parent widget.
  QPushButton* addChooserRow(const QString& title, const QString& objectName);
  // A date under its label: the label beside the date's button and, with
  // `clearable`, a delete button that takes the date away (named
  // `objectName` + "Clear"; the form connects both and shows or hides it).
  struct LabelledDate {
    QWidget* row = nullptr;
    QPushButton* button = nullptr;
    QPushButton* clear = nullptr;
  };
  LabelledDate addLabelledDateRow(const QString& label, bool clearable, const QString& objectName);
  // A section of a larger form: a widget holding rows of its own (a block of
  // switches, a composite control), parted from the rows above it by a thin
  // line (none for the first row). `title`, when given, heads the section
  // (named `section`'s name + "Title").
  QWidget* addSectionRow(QWidget* section, const QString& title = {});
  // Below the rows: the send button (which Enter presses; `sendIcon` beside
  // its label) and, with `withCancel`, "لغو بروزرسانی" (or `cancelLabel`).
  void addButtons(const QString& sendLabel, bool withCancel, const QString& cancelLabel = {},
                  AppIcon sendIcon = AppIcon::Add);
  // A close icon beside the title; a press closes without saving
  // (requestClose).
  QToolButton* addCloseButton(const QString& objectName);
  // The rows take the card's spare height (a form whose list grows, scrolling
  // in a row of its own); call before addButtons, which then keeps the send
  // button at the bottom without a gap above it.
  void fillHeight();
  // A text field the form laid out itself (beside a picture, in a grid),
  // taken into the Enter path after the rows added before it. A field
  // deleted later (a page that builds its fields afresh) leaves the path.
  CustomTextField* addToEnterPath(CustomTextField* field);

  // A page's view while it has nothing to show yet (a loading view): it
  // fills the page's body in the card's place while shown (showLoadingView).
  // Page cards only.
  void setLoadingView(QWidget* view);
  void showLoadingView(bool on);
  bool showsLoadingView() const;

  // Run when send or cancel is pressed.
  virtual void onSend() = 0;
  virtual void onCancel() = 0;

  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  // The rounded card and its column, in a scroll area (returned) named
  // `name` + "Scroll".
  QWidget* buildCard(const QString& name);
  CustomTextField* addRow(CustomTextField* field);
  // `control` under its title, in a row widget of its own.
  QWidget* addTitledRow(const QString& title, QWidget* control);
  void submitFrom(CustomTextField* field);

  // What every control that holds a value shows, in the card's order.
  QStringList shownValues() const;

  // Shows what the followed editor says: the notice and the send button's label.
  void showEditorState();

  QLabel* title_;
  QHBoxLayout* head_;
  QPointer<FormEditor> editor_;
  OutcomeNotice* outcomeNotice_ = nullptr;
  QString sendLabel_;  // while `offering_`: the label the offer stands in place of
  bool offering_ = false;
  // A page's body: the card's scroll area and the loading view.
  QStackedWidget* pageStack_ = nullptr;
  QWidget* cardScroll_ = nullptr;
  QWidget* card_ = nullptr;
  QVBoxLayout* bodyColumn_ = nullptr;
  QWidget* loadingView_ = nullptr;
  QVBoxLayout* column_;
  QVBoxLayout* fields_;
  std::vector<QPointer<CustomTextField>> typedRows_;
  CustomButton* send_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool fillHeight_ = false;
  QStringList saved_;
  bool asking_ = false;
  bool page_ = false;
  bool shown_ = false;
};

// What a tap beside the dialog does: nothing (the window behind is dimmed and
// blocked), or close it (a press on the dimmed window rejects the dialog).
enum class TapBeside { Ignored, Closes };

// The one way a dialog opens: `content` fills a frameless dialog (deleted once
// closed) named `objectName`, opened window-modal at `size` (kept 10 pixels
// inside the parent's window and centred over it), its corners rounded by
// `radius` (none for 0), the window dimmed behind it. Escape closes it. A
// FormCard's closeRequested accepts it, its dismissed rejects it, and Escape
// or a tap beside asks the card first (FormCard::requestClose). Lists and
// pickers open this way too. With TapBeside::Closes a tap on the dimmed window
// closes it.
QDialog* openFormDialog(QWidget* parent, QWidget* content, QSize size, const QString& objectName, qreal radius = 10,
                        TapBeside tap = TapBeside::Ignored);

}  // namespace mezalo

#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "controllers/orders/variation_choice.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace mezalo {

class CustomButton;
class NumberPicker;
class ProductController;

// The choice of a menu item's variation groups, for a new cart line or to
// change a line's choice: a card up to 500 wide with one block per group and
// "تایید" below it, in a scrolling column.
//
// An option group's block shows its name (none when empty), "اختیاری" or
// "اجباری" and a check box per option; a tray group's block shows a row per
// item with its name (from every menu item) and a number picker bound to its
// count, and the "افزودن به سینی" drop-down of the menu items not yet in the
// tray. Tray blocks follow changes of the menu.
//
// The widget edits its own VariationChoice (copies of the groups and the
// preset); "تایید" hands a copy of it to `onSubmit` when it passes the check,
// else shows the validation notice and stays. It never closes itself: its
// caller closes it after taking the result.
class SelectVariationDialog : public QWidget {
  Q_OBJECT
public:
  using Submit = std::function<void(VariationChooser::Choice choice)>;

  SelectVariationDialog(const std::vector<Variations>& groups, const std::optional<std::vector<Variant>>& preset,
                        Submit onSubmit, ProductController& products, QWidget* parent = nullptr);

  // Opens the widget in a dialog over `parent`'s window, as wide as the card
  // and its margins where the window allows and leaving the window's top
  // free for the validation notice (deleted once closed). `onSubmit` runs
  // with the confirmed choice; closing it is the caller's part.
  static QDialog* openDialog(QWidget* parent, ProductController& products, const std::vector<Variations>& groups,
                             const std::optional<std::vector<Variant>>& preset, Submit onSubmit);

  const VariationChoice& choice() const { return choice_; }

  // ---- What a test drives ------------------------------------------------------
  QWidget* card() const { return card_; }
  QWidget* block(int group) const;
  QLabel* titleLabel(int group) const;     // none for a group without a name
  QLabel* requiredLabel(int group) const;  // "اختیاری" or "اجباری"
  QCheckBox* optionBox(int group, int value) const;
  QLabel* trayName(int group, int item) const;
  NumberPicker* trayPicker(int group, int item) const;
  QComboBox* trayAdder(int group) const;
  CustomButton* confirmButton() const { return confirm_; }
  QToolButton* closeButton() const { return close_; }

  // The check, then `onSubmit` or the notice.
  void confirm();

Q_SIGNALS:
  // The close button was pressed: the caller dismisses the dialog.
  void dismissRequested();

private:
  struct Block {
    QWidget* box = nullptr;
    QLabel* title = nullptr;
    QLabel* required = nullptr;
    std::vector<QCheckBox*> options;
    QWidget* trayRows = nullptr;
    QVBoxLayout* trayLayout = nullptr;
    std::vector<QLabel*> trayNames;
    std::vector<NumberPicker*> trayPickers;
    QComboBox* adder = nullptr;
  };

  QWidget* makeBlock(std::size_t group);
  void addOptionRows(std::size_t group, QVBoxLayout* column);
  void addTrayRows(std::size_t group, QVBoxLayout* column);
  // Shows the choice's ticks of one option group.
  void syncOptions(std::size_t group);
  // Rebuilds a tray's item rows and the drop-down's list from the choice and the menu.
  void fillTray(std::size_t group);
  void fillTrays();

  VariationChoice choice_;
  Submit onSubmit_;
  ProductController& products_;
  std::vector<Block> blocks_;
  QWidget* card_ = nullptr;
  CustomButton* confirm_ = nullptr;
  QToolButton* close_ = nullptr;
};

}  // namespace mezalo

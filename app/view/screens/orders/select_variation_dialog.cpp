/*
 * Builds an editing form around one VariationChoice, which holds the state while the widgets show
 * it. The constructor makes a block per group, check boxes for option groups and counted rows with
 * a drop-down for trays, and blocks_ keeps their pointers under the group's index. An edit is
 * written to the choice first; where it is refused, the widget is set back to what the choice
 * holds. Trays are also rebuilt when the product controller signals a change. confirm() checks the
 * choice and passes the result to the callback, which leaves closing to the dialog's owner.
 */
#include "view/screens/orders/select_variation_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/menu/product_controller.h"
#include "platform/ui_host.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/number_picker.h"
#include "view/base/controls/text_label.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

constexpr int kCardWidth = 500;
constexpr int kPadding = 10;

// A raised row of a block: the secondary header colour, corners of 10.
RoundedBox* raisedTile(QWidget* parent) {
  const ThemeData t = activeTheme();
  auto* tile = new RoundedBox(parent);
  tile->setFill(QColor(t.secondaryHeader));
  tile->setRadius(10);
  auto* shadow = new QGraphicsDropShadowEffect(tile);
  shadow->setBlurRadius(10);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, 70));
  tile->setGraphicsEffect(shadow);
  return tile;
}

}  // namespace

// The blocks are built from choice_, so it has to be initialised before the body runs. products is
// held by reference and must outlive this widget, since each tray refill reads it again.
SelectVariationDialog::SelectVariationDialog(const std::vector<Variations>& groups,
                                             const std::optional<std::vector<Variant>>& preset, Submit onSubmit,
                                             ProductController& products, QWidget* parent)
    : QWidget(parent), choice_(groups, preset), onSubmit_(std::move(onSubmit)), products_(products) {
  setObjectName(QStringLiteral("selectVariationDialog"));
  setLayoutDirection(Qt::RightToLeft);
  const ThemeData t = activeTheme();

  // The sheet under the card and the button: the page's colour, so the
  // dialog reads as one rounded piece also where windows cannot be see-through.
  auto* sheet = new RoundedBox(this);
  sheet->setObjectName(QStringLiteral("variationSheet"));
  sheet->setFill(QColor(t.background));
  sheet->setRadius(20);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(sheet);
  auto* sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 6, 0, 6);
  auto* scroll = new QScrollArea(sheet);
  scroll->setObjectName(QStringLiteral("variationScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll, "transparent");
  setRole(scroll->viewport(), "transparent");
  sheetLayout->addWidget(scroll);

  auto* content = new QWidget;
  setRole(content, "transparent");
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(kPadding);
  scroll->setWidget(content);

  auto* card = new RoundedBox(content);
  card->setObjectName(QStringLiteral("variationCard"));
  card->setFill(QColor(t.card));
  card->setBorder(QColor(t.secondaryHeader));
  card->setRadius(20);
  card->setMaximumWidth(kCardWidth);
  card_ = card;
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  cardColumn->setSpacing(kPadding);

  close_ = new QToolButton(card);
  close_->setObjectName(QStringLiteral("variationClose"));
  close_->setAutoRaise(true);
  close_->setIcon(AppIcons::icon(AppIcon::Close, 22, QColor(t.schemeSecondary)));
  close_->setCursor(Qt::PointingHandCursor);
  setRole(close_, "bareTool");
  cardColumn->addWidget(close_, 0, Qt::AlignLeading);

  // Sized once and before the first makeBlock(), which fills its entry by index; the entries do
  // not move afterwards, so references taken to them while building stay good.
  blocks_.resize(choice_.size());
  for (std::size_t g = 0; g < choice_.size(); ++g) cardColumn->addWidget(makeBlock(g));
  // Centred, 500 wide where the window allows, narrower where it does not.
  card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* centred = new QHBoxLayout;
  centred->addStretch();
  // The factor of 100 against the stretches' 0 gives the card the row's width first; what is left
  // above its maximum of 500 goes to the two sides.
  centred->addWidget(card, 100);
  centred->addStretch();
  column->addLayout(centred);

  CustomButton::Options o;
  o.label = QStringLiteral("تایید");
  o.width = kCardWidth;
  o.isBold = true;
  confirm_ = new CustomButton(o, content);
  confirm_->setObjectName(QStringLiteral("variationConfirm"));
  confirm_->setDefault(true);  // Enter confirms (Escape closes the dialog)
  confirm_->setMaximumWidth(kCardWidth);
  confirm_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* centredButton = new QHBoxLayout;
  centredButton->addStretch();
  centredButton->addWidget(confirm_, 100);
  centredButton->addStretch();
  column->addLayout(centredButton);
  column->addStretch();

  // Comes after the blocks exist, because it finds the trays by their drop-downs. Option groups
  // have already set their ticks in addOptionRows().
  fillTrays();
  connect(&products_, &ProductController::changed, this, &SelectVariationDialog::fillTrays);
  connect(confirm_, &QPushButton::clicked, this, &SelectVariationDialog::confirm);
  connect(close_, &QToolButton::clicked, this, &SelectVariationDialog::dismissRequested);
}

QWidget* SelectVariationDialog::makeBlock(std::size_t group) {
  const ThemeData t = activeTheme();
  const Variations& g = choice_.groups()[group];
  Block& b = blocks_[group];
  auto* box = new RoundedBox(card_);
  box->setObjectName(QStringLiteral("variationBlock"));
  box->setFill(QColor(t.card));
  box->setBorder(QColor(t.secondaryHeader));
  box->setRadius(10);
  b.box = box;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(6);
  if (!g.name.empty()) {
    b.title = textLabel(QString::fromStdString(g.name), 20, true, box);
    b.title->setObjectName(QStringLiteral("variationTitle"));
    column->addWidget(b.title);
  }
  const bool required = g.required == VariationRequired::on;
  b.required = textLabel(required ? QStringLiteral("اجباری") : QStringLiteral("اختیاری"), 15, false, box);
  b.required->setObjectName(QStringLiteral("variationRequired"));
  setTextRole(b.required, required ? "error" : "muted");
  column->addWidget(b.required);
  // A collection is edited as counts, the other types as ticks. Only the tray branch sets b.adder,
  // which is how fillTrays() tells the two apart later.
  if (g.type == VariationType::collection)
    addTrayRows(group, column);
  else
    addOptionRows(group, column);
  return box;
}

void SelectVariationDialog::addOptionRows(std::size_t group, QVBoxLayout* column) {
  const Variations& g = choice_.groups()[group];
  Block& b = blocks_[group];
  // The limit is told only where several options may be ticked and a maximum is set: a multi group
  // with max 3 reads "حداکثر 3 گزینه", one with max 0 gets no line.
  if (g.type == VariationType::multi && g.max > 0) {
    auto* limit = textLabel(QStringLiteral("حداکثر %1 گزینه").arg(g.max), 13, false, b.box);
    limit->setObjectName(QStringLiteral("variationLimit"));
    setTextRole(limit, "muted");
    column->addWidget(limit);
  }
  for (std::size_t v = 0; v < g.values.size(); ++v) {
    auto* tile = raisedTile(b.box);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 2, 12, 2);
    auto* check = new QCheckBox(QString::fromStdString(g.values[v].label.value_or("")), tile);
    check->setObjectName(QStringLiteral("variationOption"));
    QFont f = check->font();
    f.setPixelSize(15);
    check->setFont(f);
    check->setCursor(Qt::PointingHandCursor);
    setTextRole(check, "secondary");
    // As wide as its box and label, so a press beside it is no tick.
    row->addWidget(check);
    row->addStretch();
    column->addWidget(tile);
    b.options.push_back(check);
    // clicked comes from a click, not from setChecked(), so syncOptions() cannot set off this
    // handler again. The whole group is read back, not just the box that was clicked.
    connect(check, &QCheckBox::clicked, this, [this, group, v](bool on) {
      choice_.setChosen(group, v, on);  // a refused tick is undone below
      syncOptions(group);
    });
  }
  syncOptions(group);
}

void SelectVariationDialog::addTrayRows(std::size_t group, QVBoxLayout* column) {
  const ThemeData t = activeTheme();
  Block& b = blocks_[group];
  b.trayRows = new QWidget(b.box);
  setRole(b.trayRows, "transparent");
  b.trayLayout = new QVBoxLayout(b.trayRows);
  b.trayLayout->setContentsMargins(0, 0, 0, 0);
  b.trayLayout->setSpacing(8);
  column->addWidget(b.trayRows);

  auto* tile = raisedTile(b.box);
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(12, 4, 12, 4);
  auto* plus = new QLabel(tile);
  plus->setPixmap(AppIcons::pixmap(AppIcon::Add, 22, QColor(t.schemeSecondary)));
  b.adder = new QComboBox(tile);
  b.adder->setObjectName(QStringLiteral("trayAdder"));
  b.adder->setPlaceholderText(QStringLiteral("افزودن به سینی"));
  b.adder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  row->addWidget(plus);
  row->addWidget(b.adder, 1);
  column->addWidget(tile);
  // activated fires on a user's pick, not on changes made in code, so refilling the list in
  // fillTray() does not come back here. Only the group's index is captured, and the drop-down is
  // looked up by it.
  connect(b.adder, &QComboBox::activated, this, [this, group](int index) {
    QComboBox* adder = blocks_[group].adder;
    const QVariant id = adder->itemData(index);
    // An entry without data adds nothing; the refill still runs and puts the drop-down back to its
    // placeholder.
    if (id.isValid()) choice_.addTrayItem(group, id.toLongLong());
    fillTray(group);
  });
}

void SelectVariationDialog::syncOptions(std::size_t group) {
  const Block& b = blocks_[group];
  for (std::size_t v = 0; v < b.options.size(); ++v) {
    const QSignalBlocker quiet(b.options[v]);
    b.options[v]->setChecked(choice_.isChosen(group, v));
  }
}

void SelectVariationDialog::fillTrays() {
  for (std::size_t g = 0; g < blocks_.size(); ++g) {
    if (blocks_[g].adder) fillTray(g);
  }
}

void SelectVariationDialog::fillTray(std::size_t group) {
  Block& b = blocks_[group];
  // The rows are made anew; nothing of them is on the call stack here (the
  // drop-down that may have asked stays).
  for (QWidget* row : b.trayRows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete row;
  // These pointed into the rows just deleted. They are refilled below in item order, so trayName()
  // and trayPicker() find an item under its index in collections.
  b.trayNames.clear();
  b.trayPickers.clear();

  const auto& everyItem = products_.allProducts();
  const auto nameOf = [&](std::optional<std::int64_t> id) {
    for (const ProductModel& p : everyItem) {
      // id is tested first because two missing ids would compare equal, and an item without a
      // food_id would take the name of a product without an id. An id that is not in the menu
      // gives an empty name.
      if (id && p.id == id) return QString::fromStdString(p.name.value_or(""));
    }
    return QString();
  };
  const auto& items = choice_.groups()[group].collections;
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* tile = raisedTile(b.trayRows);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 2, 12, 2);
    auto* name = textLabel(nameOf(items[i].food_id), 15, false, tile);
    name->setObjectName(QStringLiteral("trayName"));
    auto* picker = new NumberPicker(static_cast<int>(choice_.count(group, i)), tile);
    row->addWidget(name, 1);
    row->addWidget(picker);
    b.trayLayout->addWidget(tile);
    b.trayNames.push_back(name);
    b.trayPickers.push_back(picker);
    // i stays the item's place in collections for the life of the row, because adding an item goes
    // through fillTray(), which makes all rows anew.
    connect(picker, &NumberPicker::changed, this, [this, group, i, picker](int count) {
      // The picker never goes below 0; a refused count is shown back as held.
      if (!choice_.setCount(group, i, count)) picker->setCount(static_cast<int>(choice_.count(group, i)));
    });
  }

  const QSignalBlocker quiet(b.adder);
  b.adder->clear();
  // The id travels as qlonglong, which the activated handler reads back with toLongLong(). Each
  // candidate must have an id, as it is dereferenced here.
  for (const ProductModel* p : choice_.trayCandidates(group, everyItem))
    b.adder->addItem(QString::fromStdString(p->name.value_or("")), QVariant::fromValue<qlonglong>(*p->id));
  // No current entry, so the placeholder shows again: the drop-down is used to add, not to hold a
  // selection.
  b.adder->setCurrentIndex(-1);
}

void SelectVariationDialog::confirm() {
  // A refused choice leaves everything as it is, so the user can correct it and press again.
  // result() is read only after check() has passed.
  if (!choice_.check()) {
    showValidationNotice(variationNotice());
    return;
  }
  if (onSubmit_) onSubmit_(choice_.result());
}

// Also the range check for the accessors below: each group has a box once the constructor is done,
// so null here means the index is out of range.
QWidget* SelectVariationDialog::block(int group) const {
  return group >= 0 && group < static_cast<int>(blocks_.size()) ? blocks_[group].box : nullptr;
}

QLabel* SelectVariationDialog::titleLabel(int group) const { return block(group) ? blocks_[group].title : nullptr; }

QLabel* SelectVariationDialog::requiredLabel(int group) const {
  return block(group) ? blocks_[group].required : nullptr;
}

QCheckBox* SelectVariationDialog::optionBox(int group, int value) const {
  if (!block(group) || value < 0 || value >= static_cast<int>(blocks_[group].options.size())) return nullptr;
  return blocks_[group].options[value];
}

QLabel* SelectVariationDialog::trayName(int group, int item) const {
  if (!block(group) || item < 0 || item >= static_cast<int>(blocks_[group].trayNames.size())) return nullptr;
  return blocks_[group].trayNames[item];
}

NumberPicker* SelectVariationDialog::trayPicker(int group, int item) const {
  if (!block(group) || item < 0 || item >= static_cast<int>(blocks_[group].trayPickers.size())) return nullptr;
  return blocks_[group].trayPickers[item];
}

QComboBox* SelectVariationDialog::trayAdder(int group) const { return block(group) ? blocks_[group].adder : nullptr; }

QDialog* SelectVariationDialog::openDialog(QWidget* parent, ProductController& products,
                                           const std::vector<Variations>& groups,
                                           const std::optional<std::vector<Variant>>& preset, Submit onSubmit) {
  auto* content = new SelectVariationDialog(groups, preset, std::move(onSubmit), products);

  // As wide as the card with its margins and a scroll bar; as tall as the
  // blocks need, within the window less a band at the top and bottom (the
  // notice of a refused confirmation shows in the top band).
  const QWidget* window = parent ? parent->window() : nullptr;
  // The 12 matches the sheet's top and bottom margins of 6 each. The card is found by its object
  // name and used without a null check, so the name set in the constructor and this one must stay
  // the same.
  const int needed = content->findChild<QWidget*>(QStringLiteral("variationCard"))->sizeHint().height() +
                     content->confirmButton()->sizeHint().height() + 4 * kPadding + 12;
  // In a window 800 high, blocks needing 900 get 800 - 180 = 620; blocks needing 150 are raised to
  // 200 below. Without a window the cap is 700.
  const int height = window ? std::min(needed, window->height() - 2 * 90) : std::min(needed, 700);
  QDialog* dialog = openFormDialog(parent, content, QSize(kCardWidth + 2 * kPadding + 16, std::max(height, 200)),
                                   QStringLiteral("variationDialog"), 20);
  // Only dismissal is wired to the dialog; after a confirmation it stays open until the caller
  // closes it.
  connect(content, &SelectVariationDialog::dismissRequested, dialog, &QDialog::reject);
  return dialog;
}

}  // namespace mezalo

/*
 * Shows the kind control and its pop-up, and keeps one PaymentPartBlock for each part of a
 * PaymentParts store. Picking a kind, deleting a part and choosing a date follow one path: the
 * store is changed first, then rebuild() discards the old blocks and makes new ones, so each
 * block's index matches its part again. A change of width takes a lighter path that only moves the
 * existing blocks between grid cells. The store also holds the pop-up's open state, and the widget
 * copies it after each change.
 */
#include "view/screens/money/payment_parts_editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/money/payment_part_block.h"

namespace mezalo {

namespace {

// A picture beside the control's text that lets clicks through to the button.
QLabel* kindButtonIcon(AppIcon icon, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(AppIcons::pixmap(icon, 20, colour));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

PaymentPartsEditor::PaymentPartsEditor(PaymentParts& parts, RestaurantMoney* money, QWidget* parent)
    : QWidget(parent), parts_(parts) {
  setObjectName(QStringLiteral("paymentPartsEditor"));
  const ThemeData t = activeTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);

  // "نوع پرداخت": add icon, text, arrow.
  kindButton_ = new QPushButton(this);
  kindButton_->setObjectName(QStringLiteral("paymentKindButton"));
  kindButton_->setCursor(Qt::PointingHandCursor);
  kindButton_->setFixedSize(210, 44);
  auto* inside = new QHBoxLayout(kindButton_);
  inside->setContentsMargins(12, 0, 12, 0);
  inside->setSpacing(6);
  const QColor onButton(t.schemeOnPrimary);
  inside->addWidget(kindButtonIcon(AppIcon::Add, onButton, kindButton_));
  auto* text = new QLabel(QStringLiteral("نوع پرداخت"), kindButton_);
  text->setObjectName(QStringLiteral("paymentKindText"));
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  setTextRole(text, "onPrimary");
  inside->addWidget(text, 1);
  inside->addWidget(kindButtonIcon(AppIcon::ExpandMore, onButton, kindButton_));
  column->addWidget(kindButton_, 0, Qt::AlignLeading);

  // The pop-up hangs below the control, as wide as it, of the form's height.
  popUp_ = new RoundedBox(this);
  popUp_->setObjectName(QStringLiteral("paymentKindPopUp"));
  popUp_->setFill(QColor(t.card));
  popUp_->setBorder(QColor(t.secondaryHeader));
  popUp_->setRadius(6);
  popUp_->setFixedSize(210, parts_.settings().popUpHeight);
  auto* popUpLayout = new QVBoxLayout(popUp_);
  popUpLayout->setContentsMargins(2, 2, 2, 2);
  kindList_ = new QListWidget(popUp_);
  kindList_->setObjectName(QStringLiteral("paymentKindList"));
  kindList_->setFrameShape(QFrame::NoFrame);
  setRole(kindList_, "searchList");
  // Each row carries its entry's id as 64-bit user data, and the click handler reads it back from
  // there, so neither the row's position nor its name matters to pick().
  for (const PaymentKindEntry& entry : parts_.settings().kinds) {
    auto* item = new QListWidgetItem(entry.name, kindList_);
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(entry.id));
    item->setSizeHint(QSize(0, 44));
  }
  popUpLayout->addWidget(kindList_);
  popUp_->setVisible(false);
  column->addWidget(popUp_, 0, Qt::AlignLeading);

  blockArea_ = new QWidget(this);
  blockArea_->setObjectName(QStringLiteral("paymentBlocks"));
  grid_ = new QGridLayout(blockArea_);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(kSpacing);
  column->addWidget(blockArea_);
  column->addStretch();

  connect(kindButton_, &QPushButton::clicked, this, &PaymentPartsEditor::togglePopUp);
  connect(kindList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { pick(item->data(Qt::UserRole).toLongLong()); });
  // Queued: a pick in a picker selects its account, and the picker's list
  // must not be refilled inside its own click.
  if (money)
    connect(money, &RestaurantMoney::changed, this, &PaymentPartsEditor::refreshAccounts, Qt::QueuedConnection);
  // Comes last because it needs grid_ and blockArea_. The editor may not be in its final window
  // yet, so the column count chosen here is checked again in showEvent().
  rebuild();
}

// The sign is checked before the cast, since -1 as a size_t would become a huge index. An index
// out of range gives nullptr.
PaymentPartBlock* PaymentPartsEditor::block(int index) const {
  return index >= 0 && index < blockCount() ? blocks_[static_cast<std::size_t>(index)] : nullptr;
}

void PaymentPartsEditor::togglePopUp() {
  parts_.togglePopUp();
  kindList_->setCurrentRow(-1);  // no entry marked from the last pick
  kindList_->clearSelection();
  popUp_->setVisible(parts_.isPopUpOpen());
}

// The pop-up's visibility is read back from the store after the pick instead of being assumed
// closed.
void PaymentPartsEditor::pick(std::int64_t entryId) {
  parts_.pickKind(entryId);
  popUp_->setVisible(parts_.isPopUpOpen());
  rebuild();
}

// Blocks keep the index they were made with, so all are remade. If index 1 of three parts goes,
// the block made for index 2 would otherwise point past the end.
void PaymentPartsEditor::remove(std::size_t index) {
  parts_.remove(index);
  rebuild();
}

void PaymentPartsEditor::askDate(std::size_t index) {
  if (index >= parts_.size()) return;
  // The answer can arrive after the form has closed or after parts were deleted. The QPointer
  // covers the first case, and testing the index again covers the second.
  const QPointer<PaymentPartsEditor> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(parts_.chequeDate(index)), [self, index](std::optional<QDate> day) {
    if (!self || !day || index >= self->parts_.size()) return;  // cancelled: nothing changes
    self->parts_.setChequeDate(index, *day);
    self->rebuild();
  });
}

// May run inside a signal of one of the blocks it discards, as when a delete button is clicked, so
// nothing here may destroy a block at once.
void PaymentPartsEditor::rebuild() {
  // A new part takes the unpaid rest before its block is made.
  parts_.assignUnpaidRest();
  // deleteLater() keeps the sending block alive until its handler has returned. Hiding it keeps
  // the old block from showing until then.
  for (PaymentPartBlock* b : blocks_) {
    grid_->removeWidget(b);
    b->hide();
    b->deleteLater();
  }
  blocks_.clear();
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    auto* b = new PaymentPartBlock(parts_, i, blockArea_);
    // A part of an unknown kind shows nothing and is still sent.
    if (b->kind() == PaymentParts::Block::None) b->setVisible(false);
    connect(b, &PaymentPartBlock::deleteRequested, this, &PaymentPartsEditor::remove);
    connect(b, &PaymentPartBlock::dateRequested, this, &PaymentPartsEditor::askDate);
    // Hidden blocks are stored too, so that position i in blocks_ stays part i; only the grid
    // skips them.
    blocks_.push_back(b);
  }
  // Must be set before placeBlocks(), which divides by it.
  columns_ = wantedColumns();
  placeBlocks();
}

void PaymentPartsEditor::refreshAccounts() {
  for (PaymentPartBlock* b : blocks_) b->refreshAccounts();
}

// Measures the whole window, not the editor, which can be narrower than the window it stands in.
int PaymentPartsEditor::wantedColumns() const {
  if (!parts_.settings().gridOnWideWindows) return 1;
  const QWidget* top = window();
  return PlatformHelper::isDesktopLike(top ? top->width() : width()) ? 2 : 1;
}

// Takes all blocks out first, so none keeps a cell from the former column count. Cells count
// visible blocks only: with two columns, the first three go to (0,0), (0,1) and (1,0).
void PaymentPartsEditor::placeBlocks() {
  for (PaymentPartBlock* b : blocks_) grid_->removeWidget(b);
  int cell = 0;
  for (PaymentPartBlock* b : blocks_) {
    if (b->kind() == PaymentParts::Block::None) continue;
    grid_->addWidget(b, cell / columns_, cell % columns_, Qt::AlignTop);
    ++cell;
  }
  // Both columns are set each time. After a change from two columns to one, the second would
  // otherwise keep its stretch and still claim width while empty.
  for (int c = 0; c < 2; ++c) grid_->setColumnStretch(c, c < columns_ ? 1 : 0);
}

// Blocks are moved only when the column count changes, not at every step of a resize. They are not
// rebuilt, so what is being typed is not disturbed.
void PaymentPartsEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (const int wanted = wantedColumns(); wanted != columns_) {
    columns_ = wanted;
    placeBlocks();
  }
}

// Before the first show the window's width may not be settled, so the choice made in the
// constructor is tested again here.
void PaymentPartsEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (const int wanted = wantedColumns(); wanted != columns_) {
    columns_ = wanted;
    placeBlocks();
  }
}

}  // namespace mezalo

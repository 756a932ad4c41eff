/*
 * Shows one menu item as a form whose state lives in the ProductEditor, not in the widgets. Text
 * fields write each edit back to the editor, and buttons call it; its change signal, like those of
 * the product and stock controllers, asks for a rebuild. Requests are gathered into one queued
 * call, which makes a new content widget from the editor, swaps it for the old one and restores
 * scroll position and focus. Widgets inside the content therefore live only until the next build,
 * and anything that must survive has to be in the editor.
 */
#include "view/screens/menu/product_screen.h"
#include "registration.h"
#include "view/base/controls/text_label.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/auth/splash_controller.h"
#include "controllers/menu/product_controller.h"
#include "controllers/menu/product_editor.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/registry.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_image.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/menu/product_form_parts.h"
#include "view/screens/menu/product_usage_panel.h"
#include "view/screens/menu/variation_groups_card.h"

namespace mezalo {

namespace {

constexpr int kPictureSide = 200;

bool darkThemeOn(const Services& services) {
  // The registration is tested first, so the theme service is not asked for when no controller
  // exists; the tiles then take their light look.
  return Registry::instance().isRegistered<ThemeController>() && services.theme().isDarkTheme();
}

// Gives the base address for stored pictures, or an empty string as soon as one step towards it is
// absent: the controller, the configuration, its address block or the picture entry itself.
QString productImageBase(const Services& services) {
  if (!Registry::instance().isRegistered<SplashController>()) return {};
  const auto& config = services.splash().configModel();
  if (!config || !config->base_urls || !config->base_urls->product_image_url) return {};
  return QString::fromStdString(*config->base_urls->product_image_url);
}

CustomTextField* formField(const QString& title, const QString& hint, bool showTitle, const QString& objectName,
                           QWidget* parent) {
  CustomTextField::Options o;
  o.title = title;
  o.hintText = hint;
  o.showTitle = showTitle;
  o.showBorder = true;  // on the card the box's fill is the card's own
  auto* field = new CustomTextField(o, parent);
  field->setObjectName(objectName);
  return field;
}

// The name of the field holding the focus (a form field or the description).
QString focusedFieldName(QWidget* content) {
  // The focus usually sits on a line edit inside a field, so the walk goes up through the parents
  // until a field is met. It stops at `content`, and focus elsewhere gives an empty name. A field
  // called "customTextField" is passed over, as that name does not single out one field for the
  // search after a rebuild.
  for (QWidget* w = QApplication::focusWidget(); w && w != content; w = w->parentWidget()) {
    if (qobject_cast<CustomTextField*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
      if (w->objectName() != QStringLiteral("customTextField")) return w->objectName();
    }
  }
  return {};
}

}  // namespace

// The editor comes first because the title, the buttons and the first build read from it. The
// change signals are connected after that build, so changes announced while the form is being
// filled do not queue another one.
ProductsScreen::ProductsScreen(const Services& services, std::int64_t productId, QWidget* parent)
    : FormCard(QStringLiteral("productsScreen"), PageId::ProductsScreen, parent), services_(services) {
  ProductController& products = services_.products();
  editor_ = new ProductEditor(productId, products, this);
  // The page's frame and its side bar (the menu group's entry of the item
  // list), and the card's scroll area.
  frame_ = findChild<DurvanScaffold*>();
  // The base class must have made the frame by now: it is used here without a null test.
  sideBar_ = qobject_cast<SideBarPanel*>(frame_->sideBar());
  scroll_ = findChild<QScrollArea*>(QStringLiteral("productsScreenScroll"));
  setTitle(editor_->isNew() ? QStringLiteral("افزودن غذای جدید") : QStringLiteral("بروزرسانی غذا"));

  // The first build fills the form; later builds never fill it again.
  editor_->initVariations();
  // This build has to follow initVariations, since the groups card is made from the editor's
  // groups. It also sets content_, which the control getters below rely on.
  rebuild();
  if (editor_->isNew()) {
    addButtons(QStringLiteral("ارسال"), false, {}, AppIcon::Check);
  } else {
    addButtons(QStringLiteral("اعمال تغییرات"), false);
    if (QLabel* icon = sendButton()->iconLabel()) icon->hide();
  }
  connect(editor_, &ProductEditor::changed, this, &ProductsScreen::requestRebuild);
  follow(*editor_);
  connect(&products, &ProductController::changed, this, &ProductsScreen::requestRebuild);
  // Without a restaurant controller there is no stock list to follow, and the page works without
  // that signal.
  if (Registry::instance().isRegistered<RestaurantController>())
    connect(&services_.restaurant().stock(), &RestaurantStock::changed, this, &ProductsScreen::requestRebuild);
}

void ProductsScreen::onSend() { editor_->send(); }

ProductsScreen::~ProductsScreen() = default;

// The layout is chosen by the width of the whole window, not of the card. Until the page stands in
// another window, window() returns the page itself and its own width is used.
int ProductsScreen::windowWidth() const {
  const QWidget* top = window();
  return top && top != this ? top->width() : width();
}

// Packs three yes-or-no width tests into one number, so a single comparison tells whether the
// layout must change. A desktop-like width above kOneRowWidth gives 1 + 2 = 3, and a mobile-like
// width at or below it gives 4. The starting value of layoutClass_, -1, equals none of the
// results.
int ProductsScreen::layoutClassOf(int width) const {
  return (PlatformHelper::isDesktopLike(width) ? 1 : 0) | (width > VariationGroupsCard::kOneRowWidth ? 2 : 0) |
         (PlatformHelper::isMobileLike(width) ? 4 : 0);
}

void ProductsScreen::resizeEvent(QResizeEvent* event) {
  FormCard::resizeEvent(event);
  // Resizing within one layout class costs no rebuild. A change of class is queued rather than
  // built here, so the content is not replaced in the middle of its own resize.
  if (layoutClassOf(windowWidth()) != layoutClass_) requestRebuild();
}

void ProductsScreen::showEvent(QShowEvent* event) {
  // Built for the window first: what the card shows when first shown is
  // what leaving without a change keeps.
  if (layoutClassOf(windowWidth()) != layoutClass_) rebuild();
  FormCard::showEvent(event);
}

// Any number of requests before the queued call runs lead to one rebuild. Qt drops the call if the
// page is destroyed first, since the page is its context object.
void ProductsScreen::requestRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the build, so that a request made during it queues a further rebuild
        // instead of being lost.
        rebuildPending_ = false;
        rebuild();
      },
      Qt::QueuedConnection);
}

// Runs at once and takes the present content out of the page, so a control's own signal handler
// should use requestRebuild instead. The new content is complete before the swap.
void ProductsScreen::rebuild() {
  const int width = windowWidth();
  layoutClass_ = layoutClassOf(width);
  twoColumns_ = PlatformHelper::isDesktopLike(width);
  // Scroll position and focused field are read before the swap, because hiding the old content
  // takes the focus away from its fields. On the first build there is no content yet and the name
  // stays empty.
  const int scrolled = scroll_->verticalScrollBar()->value();
  const QString focused = content_ ? focusedFieldName(content_) : QString();

  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("productContent"));
  setRole(content, "transparent");
  // The whole form runs from right to left; its child widgets inherit this direction unless they
  // set their own.
  content->setLayoutDirection(Qt::RightToLeft);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(twoColumns_ ? 10 : 0, 4, twoColumns_ ? 10 : 0, 4);
  column->setSpacing(18);

  column->addWidget(buildNameAndPicture(content));
  column->addWidget(buildFields(content));
  // Dialogs of the panels belong to the page and may outlive a build.
  QPointer<ProductsScreen> self(this);
  // The guarded pointer turns the callback into a no-op once the page is gone, so a dialog still
  // holding a copy may call it at any time.
  const auto rebuildLater = [self] {
    if (self) self->requestRebuild();
  };
  ProductController& products = services_.products();
  column->addWidget(new ProductUsagePanel(*editor_, products, rebuildLater, this, content));
  // The card gets the window's width, the same value layoutClassOf compares with kOneRowWidth;
  // crossing that limit therefore changes the layout class and brings a new card.
  column->addWidget(new VariationGroupsCard(editor_->groups(), products, width, rebuildLater, this, content));

  QWidget* old = content_;
  if (old) {
    // Out of the card at once (what it shows is the new build's), deleted
    // once the current event is handled.
    delete fieldColumn()->replaceWidget(old, content);
    old->hide();
    old->setParent(nullptr);
  } else {
    fieldColumn()->addWidget(content);
  }
  content_ = content;
  if (old) old->deleteLater();
  // The scroll bar holds the value within its range at this moment, so a position beyond that
  // range ends at the nearest limit.
  scroll_->verticalScrollBar()->setValue(scrolled);
  if (!focused.isEmpty()) {
    // The field is found again by name, since the old widget is on its way out. The caret goes to
    // the end with nothing selected; its earlier place in the text is not kept.
    if (auto* field = content->findChild<CustomTextField*>(focused)) {
      field->lineEdit()->setFocus();
      field->lineEdit()->end(false);
    } else if (auto* edit = content->findChild<QPlainTextEdit*>(focused)) {
      edit->setFocus();
      edit->moveCursor(QTextCursor::End);
    }
  }
}

// Makes the name, the description and the picture in one of two arrangements. Both text widgets
// are filled from the editor and then write every change back, so a rebuild in the middle of
// typing loses no text.
QWidget* ProductsScreen::buildNameAndPicture(QWidget* parent) {
  ProductEditor::Texts& texts = editor_->texts();
  auto* holder = new QWidget(parent);
  setRole(holder, "transparent");

  CustomTextField* name =
      formField(QStringLiteral("نام"),
                twoColumns_ ? QStringLiteral("نام غذا را وارد کنید ...") : QStringLiteral("نام غذا را وارد کنید"),
                !twoColumns_, QStringLiteral("productName"), holder);
  name->setText(texts.name);
  connect(name, &CustomTextField::changed, this, [this](const QString& t) { editor_->texts().name = t; });

  auto* description = new QPlainTextEdit(holder);
  description->setObjectName(QStringLiteral("productDescription"));
  description->setPlaceholderText(twoColumns_ ? QStringLiteral("توضیحات مورد نیاز را به صورت خلاصه بنویسید ...")
                                              : QStringLiteral("راجب این غذا کوتاه توضیح دهید"));
  // Filled before textChanged is connected, so the form's own filling is not reported to the
  // editor as an edit. The name field above keeps the same order.
  description->setPlainText(texts.description);
  // Beside the picture the description takes 200 - 60 = 140, leaving room for the name above it;
  // in one column it takes 120.
  description->setFixedHeight(twoColumns_ ? kPictureSide - 60 : 120);
  QFont f = description->font();
  f.setPixelSize(Dimensions::fontSizeLarge());
  description->setFont(f);
  connect(description, &QPlainTextEdit::textChanged, this,
          [this, description] { editor_->texts().description = description->toPlainText(); });
  QObject::connect(name, &CustomTextField::submitted, description, [description] { description->setFocus(); });

  if (twoColumns_) {
    // Name and description beside the picture.
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    auto* fields = new QVBoxLayout;
    fields->setSpacing(10);
    fields->addWidget(name);
    fields->addWidget(description);
    row->addLayout(fields, 1);
    row->addWidget(buildPicture(holder), 0, Qt::AlignTop);
    return holder;
  }
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(name);
  column->addWidget(textLabel(QStringLiteral("توضیح کوتاه"), Dimensions::fontSizeLarge(), false, holder));
  column->addWidget(description);
  RoundedBox* card = formCard(holder, "pictureCard");
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(14, 10, 14, 14);
  cardColumn->addWidget(textLabel(QStringLiteral("تصویر غذا"), 17, true, card));
  cardColumn->addWidget(buildPicture(card), 0, Qt::AlignHCenter);
  column->addWidget(card);
  return holder;
}

// Makes the picture as one large button, with a view of the current picture laid over it and a
// small delete button in its corner. Clicks are passed to the editor, and what they change appears
// with a later build.
QWidget* ProductsScreen::buildPicture(QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QStringLiteral("productPicture"));
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFixedSize(kPictureSide, kPictureSide);
  setRole(button, "transparent");
  QWidget* picture = nullptr;
  // Each case must set `picture`, which is used right after the switch. It also records its kind
  // as a property, the value pictureKind() reads back.
  switch (editor_->pictureShown()) {
    case ProductEditor::Picture::Picked:
      picture = new CustomFileImage(editor_->picture()->path, button);
      picture->setProperty("pictureKind", QStringLiteral("picked"));
      break;
    case ProductEditor::Picture::Stored:
      picture =
          new CustomImage(editor_->storedPictureUrl(productImageBase(services_)), kPictureSide, kPictureSide, button);
      picture->setProperty("pictureKind", QStringLiteral("stored"));
      break;
    case ProductEditor::Picture::Upload: {
      auto* label = new QLabel(button);
      label->setPixmap(PaintedIcons::upload(kPictureSide, kPictureSide, QColor(activeTheme().primary)));
      picture = label;
      picture->setProperty("pictureKind", QStringLiteral("upload"));
      break;
    }
  }
  picture->setObjectName(QStringLiteral("productPictureView"));
  picture->setGeometry(0, 0, kPictureSide, kPictureSide);
  // The view covers the whole button, so it has to let mouse events through or the button would
  // receive no clicks.
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(button, &QPushButton::clicked, this, [this] { editor_->pickPicture(); });

  // The delete control on the picture's corner.
  const ThemeData t = activeTheme();
  auto* remove = new QToolButton(button);
  remove->setObjectName(QStringLiteral("removePicture"));
  remove->setIcon(AppIcons::icon(AppIcon::Delete, 20, Qt::white));
  remove->setIconSize(QSize(20, 20));
  remove->setToolTip(twoColumns_ ? QStringLiteral("حذف عکس") : QStringLiteral("Remove image"));
  remove->setCursor(Qt::PointingHandCursor);
  remove->setAutoRaise(true);
  auto* back = new RoundedBox(button);
  back->setFill(QColor(t.schemeError));
  back->setRadius(8);
  back->setGeometry(6, 6, 34, 34);
  // The tool button moves onto the coloured square, which serves as its background, and fills it
  // completely: a click on the square removes the picture and does not open the picker beneath.
  // Changing the parent also hides a widget, but here nothing has been shown yet.
  remove->setParent(back);
  remove->setGeometry(0, 0, 34, 34);
  setRole(remove, "bareTool");
  connect(remove, &QToolButton::clicked, this, [this] { editor_->removePicture(); });
  return button;
}

QWidget* ProductsScreen::buildAmountRow(const QString& label, CustomTextField* field, QWidget* parent) {
  auto* row = new QWidget(parent);
  setRole(row, "transparent");
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  QLabel* text = textLabel(label, Dimensions::fontSizeLarge(), false, row);
  // A common minimum label width lets the fields of stacked rows begin at the same place as long
  // as no label is wider than 60.
  text->setMinimumWidth(60);
  line->addWidget(text);
  // Adding the field to this layout moves it from its first parent to the row; the stretch of 1
  // gives it the space the label leaves.
  line->addWidget(field, 1);
  return row;
}

// Makes the category list, the two time tiles and the three number fields once, then arranges the
// same widgets in two columns or in one. Values come from the editor at build time, and the
// connections send the user's input back to it.
QWidget* ProductsScreen::buildFields(QWidget* parent) {
  ProductEditor::Texts& texts = editor_->texts();
  auto* holder = new QWidget(parent);
  setRole(holder, "transparent");

  // Category, start and end.
  auto* category = new QComboBox(holder);
  category->setObjectName(QStringLiteral("productCategory"));
  category->setPlaceholderText(QStringLiteral("دسته بندی را وارد کنید  (الزامی)"));
  category->setMinimumHeight(50);
  category->setCursor(Qt::PointingHandCursor);
  for (const ProductEditor::CategoryEntry& entry : editor_->categoryEntries())
    category->addItem(entry.name, QVariant::fromValue(entry.id));
  const auto chosen = editor_->categoryIndex();
  // With no category chosen the index is -1 and the box shows its placeholder.
  category->setCurrentIndex(chosen ? static_cast<int>(*chosen) : -1);
  // `activated` fires for a choice by the user and not for setCurrentIndex, so filling the box
  // above does not write to the editor. The id travels as item data, which keeps the choice
  // independent of the entry's position.
  connect(category, &QComboBox::activated, this, [this, category](int index) {
    if (index < 0)
      editor_->chooseCategory(std::nullopt);
    else
      editor_->chooseCategory(category->itemData(index).toLongLong());
  });
  const bool dark = darkThemeOn(services_);
  auto* start =
      new TimeTile(QStringLiteral("زمان شروع"), ProductEditor::timeText(editor_->startInForce()), dark, holder);
  start->setObjectName(QStringLiteral("startTimeTile"));
  // The page does not call setTime on its tiles: a newly chosen time appears when a rebuild makes
  // the tile again from the editor.
  connect(start, &QAbstractButton::clicked, this, [this] { editor_->selectStartTime(); });
  auto* end = new TimeTile(QStringLiteral("زمان پایان"), ProductEditor::timeText(editor_->endInForce()), dark, holder);
  end->setObjectName(QStringLiteral("endTimeTile"));
  connect(end, &QAbstractButton::clicked, this, [this] { editor_->selectEndTime(); });

  // Price, discount and preparation time.
  CustomTextField::Options amount;
  amount.showTitle = false;
  amount.isAmount = true;
  amount.showBorder = true;
  amount.hintText = QStringLiteral("قیمت غذا را وارد کنید... (الزامی)");
  auto* price = new CustomTextField(amount, holder);
  price->setObjectName(QStringLiteral("productPrice"));
  price->setText(texts.price);
  connect(price, &CustomTextField::changed, this, [this](const QString& t) { editor_->texts().price = t; });
  // Price and discount share one set of options, so the hint has to be changed after the price
  // field is made and before the discount field is.
  amount.hintText = QStringLiteral("تخفیف غذا را وارد کنید...");
  auto* discount = new CustomTextField(amount, holder);
  discount->setObjectName(QStringLiteral("productDiscount"));
  discount->setText(texts.discount);
  connect(discount, &CustomTextField::changed, this, [this](const QString& t) { editor_->texts().discount = t; });
  CustomTextField::Options number;
  number.showTitle = false;
  number.inputType = CustomTextField::InputType::Number;
  number.showBorder = true;
  number.hintText = QStringLiteral("زمان آماده سازی غذا را وارد کنید...");
  auto* preparing = new CustomTextField(number, holder);
  preparing->setObjectName(QStringLiteral("productPreparingTime"));
  preparing->setText(texts.preparingTime);
  connect(preparing, &CustomTextField::changed, this, [this](const QString& t) { editor_->texts().preparingTime = t; });

  // Enter: the price, the discount, the preparation time, then the send.
  for (CustomTextField* field : {price, discount, preparing}) addToEnterPath(field);

  QWidget* priceRow = buildAmountRow(QStringLiteral("قیمت"), price, holder);
  QWidget* discountRow = buildAmountRow(QStringLiteral("تخفیف"), discount, holder);
  QWidget* preparingRow = buildAmountRow(QStringLiteral("زمان"), preparing, holder);

  if (twoColumns_) {
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(30);
    auto* first = new QVBoxLayout;
    auto* second = new QVBoxLayout;
    first->setSpacing(14);
    second->setSpacing(14);
    // The casts give the braced list a single element type; without them the mixed pointer types
    // would not compile in this loop.
    for (QWidget* w : {static_cast<QWidget*>(category), static_cast<QWidget*>(start), static_cast<QWidget*>(end)})
      first->addWidget(w);
    for (QWidget* w : {priceRow, discountRow, preparingRow}) second->addWidget(w);
    row->addLayout(first, 1);
    row->addLayout(second, 1);
    return holder;
  }
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  for (QWidget* w : {static_cast<QWidget*>(category), static_cast<QWidget*>(start), static_cast<QWidget*>(end),
                     priceRow, discountRow, preparingRow})
    column->addWidget(w);
  return holder;
}

// This and the following getters search the current content at each call. A pointer they return
// should not be kept, since the next rebuild replaces the widget behind it.
CustomTextField* ProductsScreen::nameField() const {
  return content_->findChild<CustomTextField*>(QStringLiteral("productName"));
}
QPlainTextEdit* ProductsScreen::descriptionEdit() const {
  return content_->findChild<QPlainTextEdit*>(QStringLiteral("productDescription"));
}
QComboBox* ProductsScreen::categoryPicker() const {
  return content_->findChild<QComboBox*>(QStringLiteral("productCategory"));
}
TimeTile* ProductsScreen::startTile() const { return content_->findChild<TimeTile*>(QStringLiteral("startTimeTile")); }
TimeTile* ProductsScreen::endTile() const { return content_->findChild<TimeTile*>(QStringLiteral("endTimeTile")); }
CustomTextField* ProductsScreen::priceField() const {
  return content_->findChild<CustomTextField*>(QStringLiteral("productPrice"));
}
CustomTextField* ProductsScreen::discountField() const {
  return content_->findChild<CustomTextField*>(QStringLiteral("productDiscount"));
}
CustomTextField* ProductsScreen::preparingField() const {
  return content_->findChild<CustomTextField*>(QStringLiteral("productPreparingTime"));
}
QWidget* ProductsScreen::pictureButton() const {
  return content_->findChild<QWidget*>(QStringLiteral("productPicture"));
}
QToolButton* ProductsScreen::removePictureButton() const {
  return content_->findChild<QToolButton*>(QStringLiteral("removePicture"));
}
QString ProductsScreen::pictureKind() const {
  auto* view = content_->findChild<QWidget*>(QStringLiteral("productPictureView"));
  // Gives the word stored by buildPicture, or an empty string when there is no picture view.
  return view ? view->property("pictureKind").toString() : QString();
}
// The panel and the groups card are found by type alone, which works while the content holds one
// of each.
ProductUsagePanel* ProductsScreen::usagePanel() const { return content_->findChild<ProductUsagePanel*>(); }
VariationGroupsCard* ProductsScreen::groupsCard() const { return content_->findChild<VariationGroupsCard*>(); }

}  // namespace mezalo

/*
 * Builds the restaurant's settings page as one form card and keeps it in step with settings_,
 * which holds the edited values. Input goes from the widgets to settings_; change signals from it,
 * the venue and the money part lead back to refresh, which sets the widgets from the held values.
 * The text boxes stand apart: writeTexts alone fills them, with writing_ raised so that filling is
 * not taken for typing. arrange fits the layout to the window's width at construction, show and
 * resize. The last function registers this page and the printer page.
 */
#include "view/screens/settings/setting_screen.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controllers/auth/splash_controller.h"
#include "controllers/compose/page_helper.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/registry.h"
#include "registration.h"
#include "view/base/controls/code_picker_widget.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_image.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/frame/page_factory.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/menu/product_form_parts.h"
#include "view/screens/settings/printer_setting.h"
#include "view/screens/settings/restaurant_time.h"

namespace mezalo {

namespace {

// Height of the logo button, and its width too once the window reaches kLogoBeside.
constexpr int kLogoHeight = 400;
// Window widths at which arrange changes the layout. At 800 the sales switches are still stacked
// (800 < 1000), while the logo already has its fixed width of 400 (800 >= 700).
constexpr int kSalesSideBySide = 1000;
constexpr int kLogoBeside = 700;

// A section of the card: a block of rows of its own.
QWidget* section(QBoxLayout*& column, const QString& name) {
  // Hands back two things: the box to add to the card, and through column the layout that takes
  // its rows. The constructor reuses one column variable, so a section's rows must be added before
  // the next call replaces it.
  auto* box = new QWidget;
  box->setObjectName(name);
  column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  return box;
}

QLabel* heading(const QString& text) {
  auto* l = new QLabel(text);
  setTextRole(l, "primary");
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setWordWrap(true);
  return l;
}

// A label with its switch at the end of the line.
QWidget* switchRow(const QString& text, DurvanSwitch*& toggle, const QString& name) {
  auto* row = new QWidget;
  setRole(row, "transparent");
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(text);
  setTextRole(label, "primary");
  label->setWordWrap(true);
  line->addWidget(label, 1);
  // The switch starts off and is handed to the caller through the reference; its real position
  // comes with the first refresh.
  toggle = new DurvanSwitch(false);
  toggle->setObjectName(name);
  line->addWidget(toggle);
  return row;
}

QComboBox* choiceBox(QBoxLayout* column, const QString& label, const QString& name) {
  auto* title = new QLabel(label);
  setTextRole(title, "secondary");
  column->addWidget(title);
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setPlaceholderText(label);
  box->setMinimumHeight(40);
  // Sized by a minimum of eight characters instead of the longest entry, so a long bank name
  // cannot widen the whole card.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(8);
  column->addWidget(box);
  return box;
}

QPlainTextEdit* textArea(const QString& hint, int lines, const QString& name) {
  auto* edit = new QPlainTextEdit;
  edit->setObjectName(name);
  edit->setPlaceholderText(hint);
  const int line = edit->fontMetrics().lineSpacing();
  // Fixed height for the given number of text lines plus 16 pixels: with a line spacing of 20, six
  // lines give 20 * 6 + 16 = 136. Longer text scrolls inside the box.
  edit->setFixedHeight(line * lines + 16);
  return edit;
}

QWidget* titled(const QString& title, QWidget* field) {
  auto* block = new QWidget;
  setRole(block, "transparent");
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* label = new QLabel(title);
  setTextRole(label, "secondary");
  column->addWidget(label);
  column->addWidget(field);
  return block;
}

}  // namespace

// settings_ is built from services_, so services_ must be declared before it. The body then makes
// the sections from top to bottom, connects the input, connects the change signals, and fills the
// widgets last.
SettingScreen::SettingScreen(const Services& services, QWidget* parent)
    : FormCard(QStringLiteral("settingScreen"), PageId::Setting, parent),
      services_(services),
      settings_(std::make_unique<VenueSettings>(services_.restaurant(), services_.pageHelper(), services_.users(),
                                                services_.splash())) {
  auto& restaurant = services_.restaurant();
  setTitle(QStringLiteral("مدیریت رستوران"));

  QBoxLayout* column = nullptr;
  // Closing the restaurant.
  QWidget* block = section(column, QStringLiteral("settingClosedCard"));
  column->addWidget(switchRow(QStringLiteral("رستوران را ببندید"), closed_, QStringLiteral("settingClosed")));
  addSectionRow(block);

  // The three choices.
  block = section(column, QStringLiteral("settingChoicesCard"));
  bank_ = choiceBox(column, QStringLiteral("بانک پیش فرض"), QStringLiteral("settingBank"));
  currency_ = choiceBox(column, QStringLiteral("ارز پیش فرض"), QStringLiteral("settingCurrency"));
  startPage_ = choiceBox(column, QStringLiteral("صفحه پیش فرض"), QStringLiteral("settingStartPage"));
  addSectionRow(block);

  // Sales.
  block = section(column, QStringLiteral("settingSalesCard"));
  // Kept as a member with a changeable direction, so arrange can put the two switches side by side
  // without moving them to another layout.
  salesRows_ = new QBoxLayout(QBoxLayout::TopToBottom);
  salesRows_->setSpacing(10);
  salesRows_->addWidget(switchRow(QStringLiteral("  سفارش بیرون بر"), takeAway_, QStringLiteral("settingTakeAway")));
  salesRows_->addWidget(switchRow(QStringLiteral("  سفارش داخل رستوران"), indoor_, QStringLiteral("settingIndoor")));
  column->addLayout(salesRows_);
  addSectionRow(block, QStringLiteral("تنظیمات فروش"));

  // The accounting day.
  block = section(column, QStringLiteral("settingDayCard"));
  const bool dark = services_.theme().isDarkTheme();
  startTile_ = new TimeTile(QStringLiteral("زمان شروع"), settings_->startText(), dark);
  startTile_->setObjectName(QStringLiteral("settingStartTime"));
  endTile_ = new TimeTile(QStringLiteral("زمان پایان"), settings_->endText(), dark);
  endTile_->setObjectName(QStringLiteral("settingEndTime"));
  tiles_ = new QBoxLayout(QBoxLayout::TopToBottom);
  tiles_->setSpacing(10);
  tiles_->addWidget(startTile_);
  tiles_->addWidget(endTile_);
  column->addLayout(tiles_);
  addSectionRow(block, QStringLiteral("روز کاری (برای حسابداری)"));

  // The profile's fields.
  block = section(column, QStringLiteral("settingProfileCard"));
  CustomTextField::Options o;
  o.title = QStringLiteral("نام رستوران");
  o.hintText = QStringLiteral("نام رستوران خود را وارد کنید");
  o.showBorder = true;  // on the card the box's fill is the card's own
  name_ = new CustomTextField(o);
  name_->setObjectName(QStringLiteral("settingName"));
  CustomTextField::Options p;
  p.title = QStringLiteral("شماره تماس");
  p.hintText = QStringLiteral("شماره تماس رستوران خود را وارد کنید");
  p.inputType = CustomTextField::InputType::Phone;
  p.isPhone = true;
  // The dial code is read once, when the field is made.
  p.countryDialCode = settings_->country();
  p.showBorder = true;
  phone_ = new CustomTextField(p);
  phone_->setObjectName(QStringLiteral("settingPhone"));
  if (CodePickerWidget* picker = phone_->codePicker()) {
    // Here the country can be picked (it is not sent).
    picker->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  }
  CustomTextField::Options t;
  t.title = QStringLiteral("مالیات");
  t.hintText = QStringLiteral("درصد مالیات");
  t.inputType = CustomTextField::InputType::Number;
  t.isNumber = true;
  t.showBorder = true;
  tax_ = new CustomTextField(t);
  tax_->setObjectName(QStringLiteral("settingTax"));
  // Enter: the name, the contact, the tax, then "ارسال".
  for (CustomTextField* field : {name_, phone_, tax_}) addToEnterPath(field);
  // The address and its title form one block, which arrange moves between two places in the grid.
  // The footer's block sits under the grid, where refresh can hide it whole.
  address_ = textArea(QStringLiteral("آدرس رستوران خود را وارد کنید"), 6, QStringLiteral("settingAddress"));
  addressBlock_ = titled(QStringLiteral("آدرس رستوران"), address_);
  footer_ = textArea(QStringLiteral("متن پایین فاکتور خود را وارد کنید"), 3, QStringLiteral("settingFooter"));
  footerBlock_ = titled(QStringLiteral("متن پایین فاکتور"), footer_);
  // Left empty here; arrange puts the name, phone, tax and address into it according to the width.
  fields_ = new QGridLayout;
  fields_->setHorizontalSpacing(16);
  fields_->setVerticalSpacing(10);
  column->addLayout(fields_);
  column->addWidget(footerBlock_);
  addSectionRow(block, QStringLiteral("ویرایش اطلاعات رستوران"));

  // The weekly opening hours, its heading its own; in line with the other
  // sections.
  time_ = new RestaurantTime(restaurant);
  if (QLayout* hours = time_->layout()) hours->setContentsMargins(0, 0, 0, 0);
  addSectionRow(time_);

  // The logo.
  block = section(column, QStringLiteral("settingLogoCard"));
  logoHeading_ = heading(QStringLiteral("لوگوی رستوران"));
  column->addWidget(logoHeading_);
  logoButton_ = new QPushButton;
  logoButton_->setObjectName(QStringLiteral("settingLogo"));
  logoButton_->setCursor(Qt::PointingHandCursor);
  logoButton_->setToolTip(QStringLiteral("انتخاب لوگو"));
  setRole(logoButton_, "transparent");
  logoButton_->setFixedHeight(kLogoHeight);
  auto* logoLayout = new QVBoxLayout(logoButton_);
  logoLayout->setContentsMargins(0, 0, 0, 0);
  logo_ = new CustomImage(settings_->logoUrl(), kLogoHeight, kLogoHeight);
  // The image covers the button, so it lets the mouse through; otherwise clicks on the logo would
  // not reach the button.
  logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
  logoLayout->addWidget(logo_);
  column->addWidget(logoButton_, 0, Qt::AlignHCenter);
  addSectionRow(block);

  // Send and reset.
  addButtons(QStringLiteral("ارسال"), true, QStringLiteral("بازنشانی"), AppIcon::Check);

  // What the user changes.
  connect(closed_, &DurvanSwitch::changeRequested, this, [this] { settings_->flipClosed(); });
  connect(takeAway_, &DurvanSwitch::changeRequested, this, [this] { settings_->flipTakeAway(); });
  connect(indoor_, &DurvanSwitch::changeRequested, this, [this] { settings_->flipIndoor(); });
  connect(startTile_, &QAbstractButton::clicked, this, [this] { settings_->pickTime(false); });
  connect(endTile_, &QAbstractButton::clicked, this, [this] { settings_->pickTime(true); });
  // activated comes only from the user's choice, not from setCurrentIndex, so refresh can set the
  // boxes without sending the choice back to settings_. The bank is passed by its name, not its
  // index.
  connect(bank_, &QComboBox::activated, this, [this](int index) { settings_->chooseBank(bank_->itemText(index)); });
  // Goes by position: index 1 is rial and everything else toman. refresh uses the same mapping, so
  // the order of currencyNames must agree with both.
  connect(currency_, &QComboBox::activated, this,
          [this](int index) { settings_->chooseCurrency(index == 1 ? Currency::rial : Currency::toman); });
  // The page's id travels as the item's data, so the order of the entries does not matter here.
  connect(startPage_, &QComboBox::activated, this,
          [this](int index) { settings_->chooseStartPage(startPage_->itemData(index).toInt()); });
  connect(logoButton_, &QPushButton::clicked, this, [this] { settings_->pickLogo(); });
  // The setters run at every edit, so settings_ holds the current text before sending. The same
  // guard stands in the handlers of all five text fields.
  connect(name_, &CustomTextField::changed, this, [this](const QString& s) {
    if (!writing_) settings_->setName(s);
  });
  connect(phone_, &CustomTextField::changed, this, [this](const QString& s) {
    if (!writing_) settings_->setPhone(s);
  });
  connect(tax_, &CustomTextField::changed, this, [this](const QString& s) {
    if (!writing_) settings_->setTax(s);
  });
  connect(address_, &QPlainTextEdit::textChanged, this, [this] {
    if (!writing_) settings_->setAddress(address_->toPlainText());
  });
  connect(footer_, &QPlainTextEdit::textChanged, this, [this] {
    if (!writing_) settings_->setFooter(footer_->toPlainText());
  });

  // What the page shows. Only a profile read from its table refills the
  // text fields; every other change leaves what was typed.
  connect(settings_.get(), &VenueSettings::textsReplaced, this, &SettingScreen::writeTexts);
  follow(*settings_);
  connect(settings_.get(), &VenueSettings::changed, this, &SettingScreen::refresh);
  connect(&restaurant.venue(), &RestaurantVenue::changed, this, &SettingScreen::refresh);
  connect(&restaurant.money(), &RestaurantMoney::changed, this, &SettingScreen::refresh);
  // The user's change refills the list of start pages as well, which a plain refresh would not do.
  connect(&services_.users(), &UserController::changed, this, &SettingScreen::fillChoices);

  // Filling comes after connecting, which the writing_ guard allows. The choices must be in their
  // boxes before refresh can select one.
  writeTexts();
  fillChoices();
  refresh();
  arrange();
}

SettingScreen::~SettingScreen() = default;

void SettingScreen::onSend() { settings_->send(); }

// The second button means reset on this page: no close is requested, unlike in a dialog.
void SettingScreen::onCancel() { settings_->reset(); }

// Compares the texts now held with the copy from the last writeTexts. Typing a letter and deleting
// it again therefore leaves nothing unsaved, while a picked logo counts as long as it is held.
bool SettingScreen::hasUnsavedChanges() const {
  // The switches, times and choices are the held profile's already; typed
  // text and a picked logo live on this page only.
  return settings_->texts() != written_ || settings_->logo().has_value();
}

void SettingScreen::writeTexts() {
  // Setting a box's text can emit its change signal. Without the flag the handlers would store the
  // half-written form as if it had been typed.
  writing_ = true;
  const auto& t = settings_->texts();
  name_->setText(t.name);
  phone_->setText(t.phone);
  tax_->setText(t.tax);
  address_->setPlainText(t.address);
  footer_->setPlainText(t.footer);
  // The new baseline for hasUnsavedChanges, taken from the held texts and not read back from the
  // boxes.
  written_ = t;
  writing_ = false;
}

// Empties and refills the start pages and currencies. Clearing loses the selection, so refresh
// must follow to set it again.
void SettingScreen::fillChoices() {
  startPage_->clear();
  for (const VenueSettings::Choice& choice : settings_->startPages()) startPage_->addItem(choice.title, choice.id);
  currency_->clear();
  currency_->addItems(VenueSettings::currencyNames());
  refresh();
}

// Can run at any time and as often as signals arrive, since it reads the held state and stores
// nothing in it. It leaves the text boxes alone.
void SettingScreen::refresh() {
  closed_->setStatus(settings_->closed());
  takeAway_->setStatus(settings_->takeAway());
  indoor_->setStatus(settings_->indoor());
  startTile_->setTime(settings_->startText());
  endTile_->setTime(settings_->endText());
  footerBlock_->setVisible(settings_->showsFooter());

  // The bank box is refilled only if its entries differ from the current names, so that an
  // unrelated change does not clear it. This comes before the selection, which searches the
  // entries.
  const QStringList banks = settings_->bankNames();
  QStringList shown;
  for (int i = 0; i < bank_->count(); ++i) shown << bank_->itemText(i);
  if (shown != banks) {
    bank_->clear();
    bank_->addItems(banks);
  }
  // A name that is not in the list gives -1, which leaves the box without a selection.
  bank_->setCurrentIndex(bank_->findText(settings_->defaultBankName()));
  currency_->setCurrentIndex(PriceHelper::currency() == Currency::rial ? 1 : 0);
  // No stored start page, or one that is not among the entries, also ends in -1.
  const auto start = settings_->startPage();
  startPage_->setCurrentIndex(start ? startPage_->findData(*start) : -1);

  // The picked file, else the stored logo at the service.
  const QString picked = settings_->logo() ? settings_->logo()->path : QString();
  // shownPick_ remembers the path on display, so the file is loaded once per pick and not at each
  // refresh. Picking a.png turns the path from empty to a.png and loads it; the next refresh finds
  // them equal. When the pick is gone the path is empty again, and the stored logo returns.
  if (picked != shownPick_) {
    shownPick_ = picked;
    if (picked.isEmpty())
      logo_->setImage(settings_->logoUrl());
    else
      logo_->setPicture(QPixmap(picked));
  } else if (picked.isEmpty() && logo_->image() != settings_->logoUrl()) {
    // Nothing is picked before or now, but the stored logo's address has changed, so the image is
    // set anew.
    logo_->setImage(settings_->logoUrl());
  }
}

void SettingScreen::arrange() {
  // The breakpoints go by the window's width, not the page's. A page without a parent is its own
  // window and uses its own width.
  const QWidget* top = window();
  const int width = top && top != this ? top->width() : this->width();
  // Most of the work depends on the width alone, so an unchanged width ends here. This also stops
  // resizes caused by the new layout from arranging again.
  if (width == arrangedWidth_) return;
  arrangedWidth_ = width;
  const bool mobile = PlatformHelper::isMobileLike(width);
  // Side by side in reading order (the box mirrors LeftToRight in right-to-left).
  salesRows_->setDirection(width >= kSalesSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  tiles_->setDirection(PlatformHelper::isDesktopLike(width) ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // With mobile widths the title itself names the unit, percent.
  if (QLabel* taxTitle = tax_->titleLabel())
    taxTitle->setText(mobile ? QStringLiteral("مالیات (درصد)") : QStringLiteral("مالیات"));
  QWidget* column[] = {name_, phone_, tax_};
  // The four widgets leave their old cells before getting new ones. On the first call they are not
  // in the grid yet, and removing them does nothing.
  for (QWidget* w : column) fields_->removeWidget(w);
  fields_->removeWidget(addressBlock_);
  // Narrow: one column, with the name in row 0, phone in 1, tax in 2 and the address in 3.
  if (mobile) {
    int row = 0;
    for (QWidget* w : column) fields_->addWidget(w, row++, 0);
    fields_->addWidget(addressBlock_, row, 0);
    // Takes back the stretch a wide layout gave the second column, which would otherwise keep a
    // share of the width while empty.
    fields_->setColumnStretch(1, 0);
  } else {
    for (int row = 0; row < 3; ++row) fields_->addWidget(column[row], row, 0);
    // Wide: the address starts at row 0 of the second column and spans three rows, beside the
    // name, phone and tax. The two equal stretches below share the width.
    fields_->addWidget(addressBlock_, 0, 1, 3, 1, Qt::AlignTop);
    fields_->setColumnStretch(0, 1);
    fields_->setColumnStretch(1, 1);
  }
  const bool beside = width >= kLogoBeside;
  logoHeading_->setVisible(!beside);
  if (beside) {
    logoButton_->setFixedWidth(kLogoHeight);
  } else {
    // setFixedWidth sets both the minimum and the maximum, so both are undone here; otherwise the
    // button would stay 400 wide after the window shrinks.
    logoButton_->setMinimumWidth(0);
    logoButton_->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  // Centred while its width is fixed; with no alignment the button fills the column. The check
  // covers a button without a parent or a layout.
  if (auto* cardLayout = logoButton_->parentWidget() ? logoButton_->parentWidget()->layout() : nullptr)
    cardLayout->setAlignment(logoButton_, beside ? Qt::AlignHCenter : Qt::Alignment());
}

void SettingScreen::resizeEvent(QResizeEvent* event) {
  FormCard::resizeEvent(event);
  arrange();
}

// The page may have been built before it was placed in its window, or the window resized while it
// was hidden, so the width is checked again on show.
void SettingScreen::showEvent(QShowEvent* event) {
  FormCard::showEvent(event);
  arrange();
}

// Registers how to make the two pages; neither is built until the factory calls its function. The
// lambdas hold their own copy of services, since they run after this call has returned. Each new
// page is handed the parent, which owns it under Qt's rules.
void registerSettingPages(const Services& services) {
  PageFactory::registerPage(
      PageId::Setting, [services](const ParsedRoute&, QWidget* parent) { return new SettingScreen(services, parent); });
  PageFactory::registerPage(PageId::PrinterSetting, [services](const ParsedRoute&, QWidget* parent) {
    return new PrinterSetting(services, parent);
  });
}

}  // namespace mezalo

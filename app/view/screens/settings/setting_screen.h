#pragma once

#include <memory>

#include "controllers/compose/venue_settings.h"
#include "registration.h"
#include "view/base/dialogs/form_card.h"

class QComboBox;
class QGridLayout;
class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mezalo {

struct Services;

class CustomImage;
class CustomTextField;
class DurvanSwitch;
class RestaurantTime;
class TimeTile;

// "/setting" (SettingScreen): the restaurant's profile and business settings,
// a page's form card. Under the title, each block a section of the card: the
// closing switch, the three drop-downs (default account, currency of this
// run, start page of this device), the two sales switches (side by side from
// 1000 wide), the accounting day's two tiles (in a row on desktop-like
// widths), the profile's fields (one column below 600, name, contact and tax
// beside the address otherwise; the invoice footer for vendor type 1 only),
// the weekly opening hours (RestaurantTime), the logo (400 high; headed
// "لوگوی رستوران" below 700) and "ارسال" / "بازنشانی". Enter moves from the
// name to the contact and the tax, and sends from the tax. The state is
// VenueSettings'. The switches, times and choices take effect as they are
// made; leaving asks first while typed text or a picked logo would be lost.
class SettingScreen : public FormCard {
  Q_OBJECT
public:
  explicit SettingScreen(const Services& services, QWidget* parent = nullptr);
  ~SettingScreen() override;

  VenueSettings& settings() { return *settings_; }
  DurvanSwitch* closedSwitch() const { return closed_; }
  DurvanSwitch* takeAwaySwitch() const { return takeAway_; }
  DurvanSwitch* indoorSwitch() const { return indoor_; }
  QComboBox* bankBox() const { return bank_; }
  QComboBox* currencyBox() const { return currency_; }
  QComboBox* startPageBox() const { return startPage_; }
  TimeTile* startTile() const { return startTile_; }
  TimeTile* endTile() const { return endTile_; }
  CustomTextField* nameField() const { return name_; }
  CustomTextField* phoneField() const { return phone_; }
  CustomTextField* taxField() const { return tax_; }
  QPlainTextEdit* addressField() const { return address_; }
  QWidget* footerBlock() const { return footerBlock_; }
  RestaurantTime* restaurantTime() const { return time_; }
  QPushButton* logoButton() const { return logoButton_; }
  QLabel* logoHeading() const { return logoHeading_; }
  QPushButton* resetButton() const { return cancelButton(); }

  bool hasUnsavedChanges() const override;

protected:
  void onSend() override;
  void onCancel() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void arrange();
  void refresh();
  void writeTexts();
  void fillChoices();

  Services services_;
  std::unique_ptr<VenueSettings> settings_;
  DurvanSwitch* closed_ = nullptr;
  DurvanSwitch* takeAway_ = nullptr;
  DurvanSwitch* indoor_ = nullptr;
  QBoxLayout* salesRows_ = nullptr;
  QComboBox* bank_ = nullptr;
  QComboBox* currency_ = nullptr;
  QComboBox* startPage_ = nullptr;
  QBoxLayout* tiles_ = nullptr;
  TimeTile* startTile_ = nullptr;
  TimeTile* endTile_ = nullptr;
  QGridLayout* fields_ = nullptr;
  CustomTextField* name_ = nullptr;
  CustomTextField* phone_ = nullptr;
  CustomTextField* tax_ = nullptr;
  QWidget* addressBlock_ = nullptr;
  QPlainTextEdit* address_ = nullptr;
  QWidget* footerBlock_ = nullptr;
  QPlainTextEdit* footer_ = nullptr;
  RestaurantTime* time_ = nullptr;
  QLabel* logoHeading_ = nullptr;
  QPushButton* logoButton_ = nullptr;
  CustomImage* logo_ = nullptr;
  // What the text fields were last filled with (leaving loses what differs).
  VenueSettings::Texts written_;
  QString shownPick_;  // the picked file the logo shows; empty: the stored logo
  int arrangedWidth_ = -1;
  bool writing_ = false;
};

// Registers "/setting" and "/printerSetting".
void registerSettingPages(const Services& services);

}  // namespace mezalo

#pragma once

#include <QWidget>
#include <memory>

#include "controllers/compose/venue_settings.h"

class QComboBox;
class QGridLayout;
class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mezalo {

class CustomButton;
class CustomImage;
class CustomTextField;
class DurvanSwitch;
class RestaurantTime;
class TimeTile;

// "/setting" (SettingScreen): the restaurant's profile and business settings.
// Top to bottom, each block a card: the title, the closing switch, the three
// drop-downs (default account, currency of this run, start page of this
// device), the two sales switches (side by side from 1000 wide), the
// accounting day's two tiles (in a row on desktop-like widths), the profile's
// fields (one column below 600, name, contact and tax beside the address
// otherwise; the invoice footer for vendor type 1 only), the weekly opening
// hours (RestaurantTime), the logo (400 high; headed "لوگوی رستوران" below
// 700) and "ارسال" / "بازنشانی". The state is VenueSettings'.
class SettingScreen : public QWidget {
  Q_OBJECT
public:
  explicit SettingScreen(QWidget* parent = nullptr);
  ~SettingScreen() override;

  VenueSettings& settings() { return *settings_; }
  QLabel* titleLabel() const { return title_; }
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
  QPlainTextEdit* footerField() const { return footer_; }
  QWidget* footerBlock() const { return footerBlock_; }
  RestaurantTime* restaurantTime() const { return time_; }
  QPushButton* logoButton() const { return logoButton_; }
  CustomImage* logoImage() const { return logo_; }
  QLabel* logoHeading() const { return logoHeading_; }
  CustomButton* sendButton() const { return send_; }
  QPushButton* resetButton() const { return reset_; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void arrange();
  void refresh();
  void writeTexts();
  void fillChoices();

  std::unique_ptr<VenueSettings> settings_;
  QLabel* title_ = nullptr;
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
  CustomButton* send_ = nullptr;
  QPushButton* reset_ = nullptr;
  QString shownPick_;  // the picked file the logo shows; empty: the stored logo
  int arrangedWidth_ = -1;
  bool writing_ = false;
};

// Registers "/setting" and "/printerSetting".
void registerSettingPages();

}  // namespace mezalo

#pragma once

#include <map>
#include <memory>
#include <string>

#include "view/base/dialogs/form_card.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace mezalo {

class RestaurantClub;

struct Services;

class CrmSettings;
class CustomTextField;
class DurvanSwitch;
class Loading;
class PlanScreen;

// "/crmConfig" (the page CrmConfig): the customer-club settings, a page's
// form card. While no settings record is held, the full-page loading view
// (and, once, the creation post); then the card: the title, the SMS
// packages, the messages left, the five campaign sections and "ارسال"
// (Enter moves from one number to the next and, in the last, sends). Every
// control edits the held record in place through CrmSettings (core), which
// also sends it; the edits stay with the record when the page is left, so
// leaving asks nothing.
class CrmConfig : public FormCard {
  Q_OBJECT
public:
  static constexpr int kFieldWidth = 170;
  static constexpr int kRowHeight = 48;

  explicit CrmConfig(RestaurantClub& club, QWidget* parent = nullptr);
  ~CrmConfig() override;

  CrmSettings& settings() { return *settings_; }
  bool showsLoading() const { return showsLoadingView(); }
  QLabel* smsCountLabel() const { return smsCount_; }
  PlanScreen* plans() const { return plans_; }
  bool hasUnsavedChanges() const override { return false; }
  DurvanSwitch* switchFor(const std::string& key) const;
  QPushButton* timeBoxFor(const std::string& key) const;
  QComboBox* typeBoxFor(const std::string& key) const;
  CustomTextField* fieldFor(const std::string& key) const;

protected:
  void onSend() override;
  void onCancel() override {}

private:
  void buildContent();
  void refresh();

  RestaurantClub& club_;
  std::unique_ptr<CrmSettings> settings_;
  Loading* loading_ = nullptr;
  QLabel* smsCount_ = nullptr;
  PlanScreen* plans_ = nullptr;
  bool built_ = false;
  std::map<std::string, DurvanSwitch*> switches_;
  std::map<std::string, QPushButton*> times_;
  std::map<std::string, QComboBox*> types_;
  std::map<std::string, CustomTextField*> fields_;
};

void registerClubPages(const Services& services);

}  // namespace mezalo

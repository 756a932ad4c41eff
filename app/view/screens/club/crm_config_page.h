#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace mezalo {

class CrmSettings;
class CustomTextField;
class DurvanScaffold;
class DurvanSwitch;
class Loading;
class PlanScreen;

// "/crmConfig" (the page CrmConfig): the customer-club settings. While no
// settings record is held, the full-page loading view (and, once, the
// creation post); then the title, the SMS packages, the messages left, the
// five campaign cards and "ارسال". Every control edits the held record in
// place through CrmSettings (core), which also sends it.
class CrmConfig : public QWidget {
  Q_OBJECT
public:
  static constexpr int kFieldWidth = 170;
  static constexpr int kRowHeight = 48;

  explicit CrmConfig(QWidget* parent = nullptr);
  ~CrmConfig() override;

  CrmSettings& settings() { return *settings_; }
  DurvanScaffold* frame() const { return frame_; }
  bool showsLoading() const;
  QLabel* titleLabel() const { return title_; }
  QLabel* smsCountLabel() const { return smsCount_; }
  PlanScreen* plans() const { return plans_; }
  QPushButton* sendButton() const { return send_; }
  DurvanSwitch* switchFor(const std::string& key) const;
  QPushButton* timeBoxFor(const std::string& key) const;
  QComboBox* typeBoxFor(const std::string& key) const;
  CustomTextField* fieldFor(const std::string& key) const;

private:
  void buildContent();
  void refresh();

  std::unique_ptr<CrmSettings> settings_;
  DurvanScaffold* frame_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  Loading* loading_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* smsCount_ = nullptr;
  PlanScreen* plans_ = nullptr;
  QPushButton* send_ = nullptr;
  std::map<std::string, DurvanSwitch*> switches_;
  std::map<std::string, QPushButton*> times_;
  std::map<std::string, QComboBox*> types_;
  std::map<std::string, CustomTextField*> fields_;
};

void registerClubPages();

}  // namespace mezalo

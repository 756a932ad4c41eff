#pragma once

// What the customer-club settings page ("/crmConfig") shows and does. The
// page edits the settings record RestaurantClub holds, in place: every
// control writes straight into it (RestaurantClub::editCrmConfig) and "ارسال"
// posts it. The number fields' texts live here: they are filled from the
// record when the page opens with one, or when the first record arrives while
// it is open; a record that arrives later (a live update) refills only the
// fields of keys not edited since, so what the fields show is what is sent.

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controllers/forms/form_editor.h"
#include "util/json.h"
#include "util/text_forms.h"

namespace mezalo {

class RestaurantClub;

enum class CrmControl { Switch, SendTime, Whole, Decimal, Type };

// One row of a campaign card: its label at the start, its control at the end.
struct CrmRow {
  CrmControl control;
  QString label;
  std::string key;
  QString hint;  // number fields: shown while empty
};

struct CrmCard {
  std::string campaign;  // "birthday", "engament_day", ...
  std::vector<CrmRow> rows;
};

class CrmSettings : public FormEditor {
  Q_OBJECT
public:
  explicit CrmSettings(RestaurantClub& club, QObject* parent = nullptr);

  // The five campaign cards in order.
  static const std::vector<CrmCard>& cards();
  static QString title() { return QStringLiteral("تنظیمات باشگاه مشتریان"); }
  static QString sendTimeLabel() { return QStringLiteral("ساعت ارسال"); }
  static QStringList typeItems();
  static QString typeHint() { return QStringLiteral("درصدی، ثابت"); }
  static QString failureText() { return QStringLiteral("خطایی پیش آمده است"); }
  static QString route() { return QStringLiteral("/crmConfig"); }

  // Opening the page: without a record, posts the creation body
  // {"new": "true"} (not awaited; once per page); with one, fills the fields.
  void open();

  bool hasRecord() const;
  // `sms_count` as text, "0" when absent.
  QString smsCountText() const;

  // Switches: on when the key holds 1; a tap turns an "off" (0, absent or
  // any other value) on, and an "on" off.
  bool isOn(const std::string& key) const;
  void toggle(const std::string& key);

  // Send times: the stored text read by RestaurantVenue::_parseTimeString
  // (0:00 when it cannot be read or is no time of day), shown in the system's
  // short form as one left-to-right run (hours, then minutes, then any "AM");
  // a pick stores "HH:mm".
  TimeOfDay sendTime(const std::string& key) const;
  QString sendTimeText(const std::string& key) const;
  void pickSendTime(const std::string& key);

  // Discount types: the item of the stored type (0 "درصدی", 1 "ثابت"); the
  // first when absent; none for any other value.
  std::optional<int> typeIndex(const std::string& key) const;
  void setType(const std::string& key, int index);

  // Number fields: the text each shows; a change sets the key at once (a
  // whole number, or a decimal for the amounts; 0 when unreadable) without
  // a redraw.
  QString fieldText(const std::string& key) const;
  void setFieldText(const std::string& key, const QString& text);

  // "ارسال": posts the record's toJsonString() under the loading overlay
  // (the form protocol, `FormEditor::runSend`); shows the reply and opens the
  // page afresh after any answer; when the service cannot be reached,
  // "خطایی پیش آمده است" and the page stays with its edits. A press while a
  // send runs is ignored. changed() also follows the record: it arrived or
  // changed, or a control changed it (redraw).
  void send();

private:
  void clubChanged();
  void fill(bool all);
  Json value(const std::string& key) const;
  static QString textOf(const Json& value);

  RestaurantClub& club_;
  std::map<std::string, QString> texts_;
  bool hadRecord_ = false;
  bool creationPosted_ = false;
};

}  // namespace mezalo

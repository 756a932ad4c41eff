#pragma once

// The venue settings page's state: the five text fields, the accounting
// day's start and end, the picked logo, and what its switches and choices
// change. The switches, the accounting day and the default account change
// the venue part's own profile at once (the financial report sees them
// before they are sent); the currency lasts for this run and the start page
// is stored on this device at once. One send posts all of it, with the
// whole opening schedule, as the multipart "update-business-setup".
//
// The text fields are filled when the page opens and again only when the
// profile is replaced by a read of its table (a live update of the
// restaurant, the reset); other changes keep what was typed. They are
// cleared after an accepted send only.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "api/api_client.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/restaurant_venue.h"
#include "platform/file_dialog.h"
#include "util/price_helper.h"

namespace mezalo {

class RestaurantController;
class PageHelper;
class UserController;
class SplashController;

class VenueSettings : public FormEditor {
  Q_OBJECT
public:
  using TimeOfDay = RestaurantVenue::TimeOfDay;

  struct Texts {
    QString name;
    QString phone;
    QString tax;
    QString address;
    QString footer;
    bool operator==(const Texts&) const = default;
  };
  // A choice of a drop-down: its value and the text shown.
  struct Choice {
    int id = 0;
    QString title;
  };

  static QString invalidText() { return QStringLiteral("مشخصات را صحیح وارد کنید"); }

  VenueSettings(RestaurantController& restaurant, PageHelper& pages, UserController& users, SplashController& splash,
                QObject* parent = nullptr);

  // ---- Text fields ---------------------------------------------------------------
  const Texts& texts() const { return texts_; }
  void setName(const QString& text) { texts_.name = text; }
  void setPhone(const QString& text) { texts_.phone = text; }
  void setTax(const QString& text) { texts_.tax = text; }
  void setAddress(const QString& text) { texts_.address = text; }
  void setFooter(const QString& text) { texts_.footer = text; }
  // Whether the venue part holds a profile (none: its lists are read again).
  bool hasProfile() const;
  // The invoice footer field is shown for vendor type 1 only.
  bool showsFooter() const;
  // The country the phone field's picker starts at (the configuration's).
  QString country() const;

  // ---- Switches ------------------------------------------------------------------
  bool closed() const;    // `active` is 0
  bool takeAway() const;  // `take_away` is 1
  bool indoor() const;    // `indoor` is 1
  void flipClosed();
  void flipTakeAway();
  void flipIndoor();

  // ---- The accounting day --------------------------------------------------------
  TimeOfDay start() const { return start_; }
  TimeOfDay end() const { return end_; }
  // The tile's text: the system's short form, one left-to-right run.
  QString startText() const;
  QString endText() const;
  // Opens the time picker at the start (or end); a pick sets the page's
  // value and the profile's field ("HH:mm") at once.
  void pickTime(bool end);

  // ---- Choices -------------------------------------------------------------------
  // The money accounts' names, in order, and the default account's.
  QStringList bankNames() const;
  QString defaultBankName() const;
  // The first account with that name becomes the default account.
  void chooseBank(const QString& name);
  static QStringList currencyNames();  // "تومان", "ریال"
  static QString currencyName(Currency currency);
  // For the rest of this run.
  void chooseCurrency(Currency currency);
  // The side bar's groups the user's rights list, and the stored start page's.
  std::vector<Choice> startPages() const;
  std::optional<int> startPage() const;
  // Stored on this device at once.
  void chooseStartPage(int groupId);

  // ---- The logo ------------------------------------------------------------------
  // Opens the file dialog for one image; a cancelled dialog drops an earlier pick.
  void pickLogo();
  const std::optional<XFile>& logo() const { return logo_; }
  // The stored logo's address (restaurant image address "/" logo); empty when unknown.
  QString logoUrl() const;

  // ---- Sending -------------------------------------------------------------------
  // Name, contact number and address filled (blanks count), the tax a number from 0 to 100.
  FormRefusal check() const;
  // The body's text fields, in the service's order.
  ApiClient::Fields fields() const;
  void send();
  // Reads the profile, the schedule and the tables again: every unsent
  // change of switches, times, schedule and default account is dropped.
  void reset();

Q_SIGNALS:
  // The text fields were filled from the profile or emptied: the page writes them.
  void textsReplaced();

private:
  void fill();
  void readTimes();
  static QString wireTime(TimeOfDay time);
  static QString flagText(const std::optional<std::int64_t>& flag);

  RestaurantController& restaurant_;
  PageHelper& pages_;
  UserController& users_;
  SplashController& splash_;
  Texts texts_;
  TimeOfDay start_;
  TimeOfDay end_;
  std::optional<XFile> logo_;
};

}  // namespace mezalo

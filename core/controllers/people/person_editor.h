#pragma once

// The person dialog's logic: the form a person is loaded into, its checks,
// the add_user body, and what sending does in each mode. The dialog binds its
// fields to the form and calls these; nothing here touches a widget.
//
// In mode "order" the person becomes the customer of the order being entered
// and the dialog closes at once; add_user is posted afterwards only when the
// person is new or one of the fields the service keeps for a customer
// (first and last name, land phone, address, national id) changed.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "api/api_response.h"
#include "controllers/forms/form_editor.h"
#include "controllers/stock/stock_editors.h"
#include "records/people/city.h"
#include "records/people/province.h"
#include "records/people/user_model.h"
#include "reports/order_reports.h"
#include "util/json.h"

namespace mezalo {

class OrderController;
class UserController;

// Why the dialog is open: adding a person, editing one, or the customer of
// the order on the order screen.
enum class PersonEditorMode { userUpdate, user, order };

// The dialog's fields, as typed (never trimmed).
struct PersonForm {
  QString phone;  // the phone search
  QString company;
  QString title;
  QString firstName;
  QString lastName;
  QString alias;
  std::int64_t personType = 0;  // a PersonType
  QString walletBalance;        // the financial credit as shown (times the currency factor), as typed
  std::optional<std::int64_t> provinceId;
  std::optional<std::int64_t> cityId;
  QString address;
  QString landPhone;
  QString economicNumber;
  QString registrationNumber;
  QString nationalId;  // sent as `social_id`
  QString postalCode;  // sent as `zone_id`
  std::optional<JalaliDate> birthDate;
  std::optional<JalaliDate> marriageDate;
  JalaliDate membershipDate;

  bool operator==(const PersonForm&) const = default;
};

// Every field but the phone search, from the person (empty fields, type 0
// and no dates without one). A province or city is kept only when the list
// has it; a date the record lacks or that does not read is cleared, and a
// missing membership date is `today`.
PersonForm loadPersonForm(PersonForm form, const std::optional<UserModel>& person,
                          const std::vector<Province>& provinces, const std::vector<City>& cities, JalaliDate today);

// The add_user body: every value text; the financial credit as the stored
// amount (separators removed, divided by the currency factor, cut to whole). `type` "new" when no person is
// chosen, else the chosen person's `id` (a chosen person without a last name
// is still that person: sending it as new would make a duplicate).
Json personBody(const PersonForm& form, const std::optional<UserModel>& chosen);

// A refused send: the message, and whether it is a red snack bar or the
// validation notice titled "خطا".
struct PersonFormError {
  enum class Shown { snackBar, notice };
  Shown shown = Shown::snackBar;
  QString message;
  bool operator==(const PersonFormError&) const = default;
};
// The checks of the send button, in order: a last name, a phone when no
// person is chosen, then both names.
std::optional<PersonFormError> checkPersonForm(const PersonForm& form, bool personChosen);

// Mode "order": whether add_user is posted. Always for a new person; for a
// chosen one when the first name, last name, land phone, address or national
// id differs from the record (a missing value compares as empty text).
bool orderCustomerNeedsPost(const PersonForm& form, const std::optional<UserModel>& chosen);

// The person a reply of add_user carries under `data` (JSON text of a
// record, or the record itself); none otherwise.
std::optional<UserModel> personOfReply(const ApiResponse& reply);

// The dialog's state over the people controller's chosen person.
class PersonEditor : public FormEditor {
  Q_OBJECT
public:
  // Opens on the chosen person: its fields, and its phone in the phone
  // search. `orders` receives the customer in mode "order". Opened from
  // another form (the stock purchase's supplier), a save ends in that form
  // instead of the people list.
  PersonEditor(PersonEditorMode mode, UserController& users, OrderController* orders,
               EditorOpenedFrom from = EditorOpenedFrom::List, QObject* parent = nullptr);

  PersonEditorMode mode() const { return mode_; }
  EditorOpenedFrom openedFrom() const { return from_; }
  // " افزودن شخص جدید" in mode "userUpdate", " بروزرسانی شخص " otherwise.
  QString title() const;
  // "بروزرسانی شخص " in mode "user", "افزودن شخص " otherwise.
  QString sendLabel() const;
  PersonForm& form() { return form_; }
  const PersonForm& form() const { return form_; }
  bool sending() const { return isSending(); }

  // The alias suggestions of the company, title and names as they stand.
  QStringList aliasChoices() const;
  // A province pick: the cities become its own, and the city is cleared.
  void pickProvince(std::optional<std::int64_t> provinceId);
  // The cities of the province last picked in this form (loading a person
  // leaves them alone).
  const std::vector<City>& cityChoices() const { return cityChoices_; }

  // Reloads the fields (not the phone) when the chosen person is another
  // one than the person last loaded, as after a pick in the phone search.
  // True when it did.
  bool syncWithChosenPerson();

  struct SendOutcome {
    std::optional<QString> notice;  // to show as the validation notice
    bool closeDialog = false;       // mode "order": the customer is handed over
    bool posted = false;            // add_user went out
  };
  // The send button. A refused check shows its snack bar here and gives the
  // notice back. Mode "order" hands the body to the order, closes and posts
  // when needed; the other modes post through the form protocol
  // (sendFinished), and an accepted save opens the people list (opened
  // from a form: nothing more).
  // The reply is shown and the person it carries becomes the chosen person.
  // A press while a post runs is ignored.
  SendOutcome send();

private:
  // Posts add_user; the person of the reply becomes the chosen person.
  void post(const Json& body, ReplyHandler done);

  PersonEditorMode mode_;
  EditorOpenedFrom from_;
  UserController& users_;
  OrderController* orders_;
  PersonForm form_;
  std::optional<UserModel> lastLoaded_;
  std::vector<City> cityChoices_;
};

}  // namespace mezalo

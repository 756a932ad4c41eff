/*
 * Turns a chosen person, or none, into the fields of an edit form and turns the form back into the
 * JSON body that is posted. The form is loaded from the people controller's selected person, and
 * the last loaded selection is remembered so that a later change of selection can be noticed.
 * Sending checks the form, builds the body and then splits: in order mode the body goes to the
 * order controller and the dialog closes at once, otherwise the tracked form send waits for the
 * reply. Both ways post through the same method, which makes a person found in the reply the
 * selected one.
 */
#include "controllers/people/person_editor.h"

#include <QDateTime>
#include <QPointer>

#include "controllers/orders/order_controller.h"
#include "controllers/people/people_list.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/ui_host.h"
#include "util/price_helper.h"
#include "util/timestamp.h"

namespace mezalo {

namespace {

QString personText(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

// A loosely typed value (national id, postal code) as the field shows it.
QString personText(const Json& value) {
  if (value.is_null()) return {};
  return QString::fromStdString(textForm(value));
}

// Gives nothing for an absent text, one that does not parse, or a date that converts to year 0.
// The caller picks the fallback: birth and marriage dates stay unset, while the membership date
// becomes today. The day is taken in local time, matching the local midnight that sentDate starts
// from.
std::optional<JalaliDate> personDate(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const auto parsed = Timestamp::parse(*text);
  if (!parsed) return std::nullopt;
  const JalaliDate date = toJalali(parsed->toLocalDateTime().date());
  if (date.year == 0) return std::nullopt;
  return date;
}

// The day as the service takes it: its local midnight in ISO-8601 text.
std::string sentDate(const JalaliDate& date) {
  const QDateTime midnight(fromJalali(date), QTime(0, 0), Qt::LocalTime);
  return Timestamp::fromDateTime(midnight).toIso();
}

std::string sent(const QString& text) { return text.toStdString(); }

}  // namespace

// Starts from an empty form so that no field of a previously loaded person remains; only the phone
// is carried over from the form passed in. The chosen person's own phone is not read here, so a
// caller that wants it shown must put it in the form first, as the constructor does.
PersonForm loadPersonForm(PersonForm form, const std::optional<UserModel>& person,
                          const std::vector<Province>& provinces, const std::vector<City>& cities, JalaliDate today) {
  const QString phone = form.phone;
  form = PersonForm{};
  form.phone = phone;
  form.membershipDate = today;
  if (!person) return form;
  const UserModel& p = *person;
  form.company = personText(p.company);
  form.title = personText(p.title);
  form.firstName = personText(p.f_name);
  form.lastName = personText(p.l_name);
  form.alias = personText(p.alias);
  form.personType = p.type;
  // The stored amount as the field shows it: times the currency factor.
  form.walletBalance = PriceHelper::plainShown(p.wallet_balance);
  // The province is taken over only when the loaded list contains it, and the city below likewise.
  // An id missing from the list leaves the field unset, and personBody then leaves it out.
  for (const Province& province : provinces) {
    if (p.province_id && province.id == p.province_id) form.provinceId = p.province_id;
  }
  for (const City& city : cities) {
    if (p.city_id && city.id == p.city_id) form.cityId = p.city_id;
  }
  form.address = personText(p.address);
  form.landPhone = personText(p.land_phone);
  form.economicNumber = personText(p.economic_number);
  form.registrationNumber = personText(p.registration_number);
  form.nationalId = personText(p.social_id);
  form.postalCode = personText(p.zone_id);
  form.birthDate = personDate(p.birth_date);
  form.marriageDate = personDate(p.date_of_marriage);
  form.membershipDate = personDate(p.date_of_membership).value_or(today);
  return form;
}

namespace {
// Describes the send for the form's record keeping: how a repeat is to be judged if the outcome is
// not known.
SentRecord sentPerson(DatabaseHelper& db, const Json& body, bool edit) {
  // An edit by the person's id writes the same values again; a new person is
  // found by the phone, or by the names when there is none.
  if (edit) return SentRecord::repeatHarmless();
  // A missing key reads as an empty string, so the phone test below treats absent and empty alike.
  const auto text = [&](const char* key) { return body.value(key, Json(std::string())); };
  std::vector<std::pair<std::string, Json>> key;
  if (text("phone").is_string() && !text("phone").get<std::string>().empty())
    key = {{"phone", text("phone")}};
  else
    key = {{"f_name", text("f_name")}, {"l_name", text("l_name")}};
  return SentRecord::created(db, {"users", std::move(key), QStringLiteral("فهرست اشخاص")});
}
}  // namespace

// Text fields are always in the body, an empty one as "", and numbers travel as text. An unset
// province, city, birth date or marriage date has no key at all.
Json personBody(const PersonForm& form, const std::optional<UserModel>& chosen) {
  Json body = Json::object();
  body["f_name"] = sent(form.firstName);
  body["l_name"] = sent(form.lastName);
  body["phone"] = sent(form.phone);
  body["address"] = sent(form.address);
  body["land_phone"] = sent(form.landPhone);
  body["social_id"] = sent(form.nationalId);
  body["zone_id"] = sent(form.postalCode);
  // The stored amount: separators removed, divided by the currency factor.
  body["wallet_balance"] =
      form.walletBalance.isEmpty() ? std::string() : PriceHelper::toStoredWholeMoney(form.walletBalance).text();
  body["company"] = sent(form.company);
  body["title"] = sent(form.title);
  body["alias"] = sent(form.alias);
  body["user_type"] = std::to_string(form.personType);
  body["economic_number"] = sent(form.economicNumber);
  body["registration_number"] = sent(form.registrationNumber);
  if (form.provinceId) body["province_id"] = std::to_string(*form.provinceId);
  if (form.cityId) body["city_id"] = std::to_string(*form.cityId);
  if (form.birthDate) body["birth_date"] = sentDate(*form.birthDate);
  if (form.marriageDate) body["date_of_marriage"] = sentDate(*form.marriageDate);
  body["date_of_membership"] = sentDate(form.membershipDate);
  // Exactly one of "type" and "id" is set: "new" without a chosen person, otherwise that person's
  // id, which is empty text when the record has none.
  if (!chosen)
    body["type"] = "new";
  else
    body["id"] = chosen->id ? std::to_string(*chosen->id) : std::string();
  return body;
}

// Returns only the first failure, in the order last name, phone, first name: a wholly empty form
// for a new person reports the last name. The phone is required only while no person is chosen.
std::optional<PersonFormError> checkPersonForm(const PersonForm& form, bool personChosen) {
  using Shown = PersonFormError::Shown;
  if (form.lastName.isEmpty())
    return PersonFormError{Shown::snackBar, QStringLiteral("نام خانوادگی شخص نمیتواند خالی باشد")};
  if (!personChosen && form.phone.isEmpty())
    return PersonFormError{Shown::snackBar, QStringLiteral("شماره شخص نمیتواند خالی باشد")};
  if (form.firstName.isEmpty()) return PersonFormError{Shown::notice, QStringLiteral("مشخصات را صحیح وارد کنید")};
  return std::nullopt;
}

// A new person always needs the post. For a chosen one only the two names, land phone, address and
// national id are compared, so an edit of the company alone, for example, gives false.
bool orderCustomerNeedsPost(const PersonForm& form, const std::optional<UserModel>& chosen) {
  if (!chosen) return true;
  const UserModel& p = *chosen;
  return form.firstName != personText(p.f_name) || form.lastName != personText(p.l_name) ||
         form.landPhone != personText(p.land_phone) || form.address != personText(p.address) ||
         form.nationalId != personText(p.social_id);
}

// Accepts "data" either as an object or as a string that itself holds JSON, which is decoded
// first. Any other shape, or a record the model rejects, gives nothing, and the caller then keeps
// the present selection.
std::optional<UserModel> personOfReply(const ApiResponse& reply) {
  if (!reply.body.is_object()) return std::nullopt;
  const auto data = reply.body.find("data");
  if (data == reply.body.end()) return std::nullopt;
  Json record = *data;
  if (record.is_string()) {
    auto decoded = decodeJson(record.get_ref<const std::string&>());
    if (!decoded) return std::nullopt;
    record = std::move(*decoded);
  }
  if (!record.is_object()) return std::nullopt;
  auto person = UserModel::fromJson(record);
  if (!person) return std::nullopt;
  return std::move(*person);
}

PersonEditor::PersonEditor(PersonEditorMode mode, UserController& users, OrderController* orders, EditorOpenedFrom from,
                           QObject* parent)
    : FormEditor(FormId::Person, parent), mode_(mode), from_(from), users_(users), orders_(orders) {
  const auto& chosen = users_.selectedUser();
  // Set before loading because loadPersonForm keeps the phone it is handed.
  form_.phone = chosen ? personText(chosen->phone) : QString();
  form_ = loadPersonForm(std::move(form_), chosen, users_.provinces(), users_.cities(), jalaliToday());
  lastLoaded_ = chosen;
}

QString PersonEditor::title() const {
  return mode_ == PersonEditorMode::userUpdate ? QStringLiteral(" افزودن شخص جدید") : QStringLiteral(" بروزرسانی شخص ");
}

QString PersonEditor::sendLabel() const {
  return mode_ == PersonEditorMode::user ? QStringLiteral("بروزرسانی شخص ") : QStringLiteral("افزودن شخص ");
}

QStringList PersonEditor::aliasChoices() const {
  return aliasSuggestions(form_.company, form_.title, form_.firstName, form_.lastName);
}

// The city is cleared on every pick, since it belongs to the province before it, and the choices
// are rebuilt from that province's cities. Picking no province leaves the choices empty.
void PersonEditor::pickProvince(std::optional<std::int64_t> provinceId) {
  form_.provinceId = provinceId;
  form_.cityId.reset();
  cityChoices_.clear();
  if (!provinceId) return;
  for (const City& city : users_.cities()) {
    if (city.province_id == provinceId) cityChoices_.push_back(city);
  }
}

// Compares the selection with the one last loaded, not with the form, so typed edits survive as
// long as the selection stays the same. A changed selection replaces every field but the phone;
// returns whether that happened.
bool PersonEditor::syncWithChosenPerson() {
  const auto& chosen = users_.selectedUser();
  if (chosen == lastLoaded_) return false;
  form_ = loadPersonForm(std::move(form_), chosen, users_.provinces(), users_.cities(), jalaliToday());
  lastLoaded_ = chosen;
  return true;
}

// While an earlier send is running, this returns an untouched outcome and does nothing. A failed
// check is either shown here as a snack bar or handed back as a notice for the caller to show.
PersonEditor::SendOutcome PersonEditor::send() {
  SendOutcome outcome;
  if (isSending()) return outcome;
  // A copy, so the check, the body and the send record all work from the same person even if the
  // selection changes meanwhile.
  const std::optional<UserModel> chosen = users_.selectedUser();
  if (auto error = checkPersonForm(form_, chosen.has_value())) {
    if (error->shown == PersonFormError::Shown::snackBar)
      showCustomSnackBar(error->message, true);
    else
      outcome.notice = error->message;
    return outcome;
  }
  const Json body = personBody(form_, chosen);
  if (mode_ == PersonEditorMode::order) {
    const bool needsPost = orderCustomerNeedsPost(form_, chosen);
    // The order gets the form's values whether or not a post follows, so an edit that needs no
    // post still reaches it.
    if (orders_) orders_->setUser(body);
    outcome.closeDialog = true;
    // The dialog has closed before the reply comes: it is shown, nothing waits for it.
    if (needsPost) post(body, [](const ApiResponse& reply) { showFormReply(reply); });
    outcome.posted = needsPost;
    return outcome;
  }
  runSend({
      .post = [this, body](ReplyHandler done) { post(body, std::move(done)); },
      .leave =
          [toPeople = from_ == EditorOpenedFrom::List] {
            // Only an editor opened from the list goes back to the people page; the flag is
            // captured by value, so this step does not touch the editor.
            if (toPeople) uiHost().replaceAllRoutes(QStringLiteral("/users?page=0"));
          },
      .record = sentPerson(users_.database(), body, chosen.has_value()),
  });
  outcome.posted = true;
  return outcome;
}

void PersonEditor::post(const Json& body, ReplyHandler done) {
  // The person the reply carries becomes the chosen one on the people
  // controller, which outlives the dialog.
  UserController* users = &users_;
  // The callback holds the controller instead of the editor, because in order mode the dialog
  // closes before the reply arrives. The selection is updated before `done` runs, so the handler
  // already sees the replied person.
  users_.addUser(body, [users, done = std::move(done)](const ApiResponse& reply) {
    if (auto person = personOfReply(reply)) users->setItem(std::move(*person));
    done(reply);
  });
}

}  // namespace mezalo

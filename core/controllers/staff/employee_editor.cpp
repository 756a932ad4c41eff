/*
 * Runs the form that adds a staff member, edits one or changes the own profile, from its first
 * field values to the send. The constructor picks the mode and fills the fields from the employee
 * selected in the UserController, which also holds the chosen role. save() then hands the form's
 * steps to runSend(): check() judges the input, body() turns it into JSON and sentRecord()
 * describes the send. The dialling code is split off the stored phone at the start and joined to
 * the number again by body() and sentRecord().
 */
#include "controllers/staff/employee_editor.h"

#include <memory>

#include "controllers/auth/auth_controller.h"
#include "controllers/auth/sign_in_steps.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/staff/staff_lists.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "routes/route_helper.h"
#include "util/country_codes.h"

namespace mezalo {

namespace {
QString text(const std::optional<std::string>& value) { return value ? QString::fromStdString(*value) : QString(); }
}  // namespace

SplitPhone splitPhone(const QString& stored, const QString& fallbackDialCode) {
  const auto national = CountryCodes::withoutDialCode(stored);
  if (!national) return {fallbackDialCode, stored};
  // The dialling code is whatever stands before the national part, so that part must be the tail
  // of the stored text. If "+989121234567" yields "9121234567", 13 - 10 = 3 characters are left:
  // "+98". A phone with no known code is kept whole beside the fallback.
  return {stored.left(stored.size() - national->size()), *national};
}

// The profile flag wins over the id: flag 1 with id 0 is still the profile, not a new employee.
// Adding and editing share one FormId.
EmployeeEditor::EmployeeEditor(int profileFlag, std::int64_t employeeId, UserController& users, QString dialCode,
                               QObject* parent)
    : FormEditor(profileFlag == 1 ? FormId::OwnProfile : FormId::Employee, parent),
      mode_(profileFlag == 1  ? EmployeeEditorMode::profile
            : employeeId == 0 ? EmployeeEditorMode::add
                              : EmployeeEditorMode::edit),
      employeeId_(employeeId),
      users_(users),
      dialCode_(std::move(dialCode)) {
  // A new employee's form starts with no role chosen, whatever an earlier
  // dialog left selected.
  if (mode_ == EmployeeEditorMode::add) users_.setSelectedRole(std::nullopt);
  const auto& selected = users_.selectedEmployee();
  // The employee must be selected before the editor is built, as the fields are filled here and
  // not later. With id 0 or nobody selected the form keeps its empty start and the dialling code
  // passed in.
  if (employeeId_ != 0 && selected) {
    initial_.firstName = text(selected->f_name);
    initial_.lastName = text(selected->l_name);
    if (selected->phone && !selected->phone->empty()) {
      // The stored phone less its own dialling code, which the form keeps,
      // so saving it unchanged sends the same number.
      const SplitPhone split = splitPhone(QString::fromStdString(*selected->phone), dialCode_);
      dialCode_ = split.dialCode;
      initial_.phone = split.number;
    }
  }
}

// The country stays empty while no configuration is loaded, so formDialCode() must cope with both
// texts being empty.
QString EmployeeEditor::defaultDialCode(const AuthController& auth, const SplashController& splash) {
  const QString remembered = auth.getUserCountryCode();
  QString country;
  const auto& config = splash.configModel();
  if (config && config->country) country = QString::fromStdString(*config->country);
  return CountryCodes::formDialCode(remembered, country);
}

QString EmployeeEditor::title() const {
  switch (mode_) {
    case EmployeeEditorMode::profile:
      return QStringLiteral("به روز رسانی پروفایل ");
    case EmployeeEditorMode::edit:
      return QStringLiteral("به روز رسانی نیرو ");
    case EmployeeEditorMode::add:
      break;
  }
  return QStringLiteral(" افزودن نیروی جدید");
}

QString EmployeeEditor::buttonLabel() const {
  // The add label is written out because the add title begins with a space.
  return mode_ == EmployeeEditorMode::add ? QStringLiteral("افزودن نیروی جدید") : title();
}

std::vector<EmployeeRoleModel> EmployeeEditor::roleChoices() const { return listedRoles(users_.roles()); }

bool EmployeeEditor::keepsOwnerRole() const {
  if (mode_ != EmployeeEditorMode::edit) return false;
  const auto& employee = users_.selectedEmployee();
  // An employee without a role compares unequal to the owner's id, so the answer is false.
  return employee && employee->role_id == kOwnerRoleId;
}

QString EmployeeEditor::chosenRoleName() const {
  const auto& role = users_.selectedRole();
  return role ? roleNameText(*role) : QString();
}

// Roles are matched by their shown name: of two with the same name the first is taken, and an
// unknown name leaves the earlier choice in place.
void EmployeeEditor::chooseRole(const QString& name) {
  for (const auto& role : roleChoices()) {
    if (roleNameText(role) == name) {
      users_.setSelectedRole(role);
      return;
    }
  }
}

// Returns the message of the first failed test, or nothing when the form passes. The first name is
// not tested, and the password is required on the add path alone, where one message covers every
// missing part.
std::optional<QString> EmployeeEditor::check(const EmployeeForm& form) {
  if (addPath()) {
    const auto& role = users_.selectedRole();
    if (form.lastName.isEmpty() || form.phone.isEmpty() || form.password.isEmpty() || !role || !role->id)
      return QStringLiteral("مشخصات را صحیح وارد کنید");
    return std::nullopt;
  }
  // An edit whose role was not touched asks for the employee's present role, with 0 when there is
  // none. This has to come before the role test below, which reads the selection again.
  if (mode_ == EmployeeEditorMode::edit && !users_.selectedRole()) {
    const auto& employee = users_.selectedEmployee();
    users_.getRoleById(employee ? employee->role_id.value_or(0) : 0);
  }
  if (form.lastName.isEmpty()) return QStringLiteral("نام خانوادگی صحیح وارد کنید");
  if (mode_ == EmployeeEditorMode::edit && !(users_.selectedRole() && users_.selectedRole()->id))
    return QStringLiteral("نقش را صحیح وارد کنید");
  if (form.phone.isEmpty()) return QStringLiteral("شماره تلفن را صحیح وارد کنید");
  return std::nullopt;
}

Json EmployeeEditor::body(const EmployeeForm& form) const {
  Json out = Json::object();
  const auto& employee = users_.selectedEmployee();
  const auto& role = users_.selectedRole();
  // The id is what ties the send to an existing account; 0 goes out when no employee, or one
  // without an id, is selected.
  if (!addPath()) out["id"] = employee && employee->id ? *employee->id : 0;
  out["f_name"] = form.firstName.toStdString();
  out["l_name"] = form.lastName.toStdString();
  // sentRecord() looks a new account up by this same joined phone, so the two calls must stay
  // alike.
  out["phone"] = SignInSteps::fullPhone(dialCode_, form.phone).toStdString();
  // The own profile keeps the account's role; the other forms send the chosen one.
  std::optional<std::int64_t> roleId;
  if (mode_ == EmployeeEditorMode::profile && !addPath())
    roleId = employee ? employee->role_id : std::nullopt;
  else
    roleId = role ? role->id : std::nullopt;
  // The key is present even without a role, with null as its value.
  out["role_id"] = roleId ? Json(*roleId) : Json();
  // Always sent, an edit's empty field as "" (the service keeps the stored
  // password for it).
  out["password"] = form.password.toStdString();
  return out;
}

// Tells the user that sending the same values again rewrites the same account, which holds only as
// long as the profile's body names that account by its id.
QString EmployeeEditor::ownProfileUnknownText() {
  return QStringLiteral(
      "پاسخ سرور نرسید و معلوم نیست نمایه شما ذخیره شد یا نه. نمایه فهرستی ندارد؛ ارسال دوباره همین نام، شماره و "
      "رمز را دوباره روی همین حساب می‌نشاند و حساب دیگری نمی‌سازد.");
}

SentRecord EmployeeEditor::sentRecord(const EmployeeForm& form) const {
  // A new account is found by its phone; an edit (the own profile's too)
  // writes the same values on the same account again.
  if (addPath())
    return SentRecord::created(users_.database(),
                               {"vendor_employees",
                                {{"phone", SignInSteps::fullPhone(dialCode_, form.phone).toStdString()}},
                                QStringLiteral("فهرست کارکنان")});
  return SentRecord::repeatHarmless(mode_ == EmployeeEditorMode::profile ? ownProfileUnknownText() : QString());
}

// False means a send is already running, and `done` is then not called. True means only that the
// steps were handed over: a refused form also returns true and is reported through `done`.
bool EmployeeEditor::save(const EmployeeForm& form, std::function<void(const Outcome&)> done) {
  if (isSending()) return false;
  // Shared because both the check and the reply report through it; `done` may be empty, hence the
  // test before each call.
  auto report = std::make_shared<std::function<void(const Outcome&)>>(std::move(done));
  // Every save lands on the staff page, the own profile's too, where the
  // account's rights open it; a profile saved without them only closes.
  const bool leavesToStaff =
      mode_ != EmployeeEditorMode::profile ||
      RouteHelper::resolve(QString::fromLatin1(kStaffRoute)).outcome == RouteResolution::Outcome::Page;
  // The steps hold their own copy of the form, since the caller's may be gone when the reply
  // comes.
  runSend({
      .check =
          [this, form, report] {
            const auto failed = check(form);
            if (!failed) return FormRefusal{};
            if (*report) (*report)(Outcome{false, false, false, *failed});
            return FormRefusal::notice(*failed);
          },
      .post =
          [this, form, report](ReplyHandler handle) {
            // The protocol shows the reply and ends the send first (a save
            // leaves for the staff page); then the caller hears the outcome.
            auto answered = [handle = std::move(handle), report](const ApiResponse& reply) {
              handle(reply);
              // The callback holds `handle` and `report` but not `this`, so reporting does not
              // need the editor to outlive the page change.
              Outcome outcome;
              outcome.sent = true;
              outcome.saved = isAccepted(reply);
              outcome.closes = outcome.saved;
              if (!outcome.saved) qCDebug(lcPeople) << "employee editor: store_employee answered" << reply.statusCode;
              if (*report) (*report)(outcome);
            };
            // Built in this step and not beforehand, so that a role check() asked for can be
            // included.
            const Json sent = body(form);
            // An edit goes through addEmployee() as well; the id in its body sets it apart from a
            // new employee.
            if (mode_ == EmployeeEditorMode::profile && !addPath())
              users_.updateEmployee(sent, std::move(answered));
            else
              users_.addEmployee(sent, std::move(answered));
          },
      .leave =
          [leavesToStaff] {
            if (leavesToStaff) uiHost().replaceAllRoutes(QString::fromLatin1(kStaffRoute));
          },
      .record = sentRecord(form),
  });
  return true;
}

}  // namespace mezalo

#include "controllers/staff/role_editor.h"

#include "controllers/restaurant/user_controller.h"
#include "controllers/staff/staff_lists.h"
#include "platform/logging.h"
#include "platform/ui_host.h"

namespace mezalo {

const QString& RoleEditor::checkMessage() {
  static const QString text = QStringLiteral("مشخصات را صحیح وارد کنید");
  return text;
}

RoleEditor::RoleEditor(UserController& users, int mode, std::int64_t restaurantId, QObject* parent)
    : FormEditor(FormId::Role, parent),
      users_(users),
      mode_(mode == 1 ? Mode::Update : Mode::Add),
      restaurantId_(restaurantId),
      role_(users.selectedRole().value_or(newRoleTemplate())) {
  if (mode_ == Mode::Update) name_ = roleNameText(role_);
}

QString RoleEditor::title() const {
  return mode_ == Mode::Update ? QStringLiteral("به روز رسانی نقش ") : QStringLiteral(" افزودن نقش جدید");
}

QString RoleEditor::buttonLabel() const {
  return mode_ == Mode::Update ? QStringLiteral("به روز رسانی نقش ") : QStringLiteral("افزودن نقش جدید");
}

bool RoleEditor::flagOn(const std::string& key) const { return roleFlagOn(role_, key); }

void RoleEditor::setFlag(const std::string& key, bool on) {
  auto changed = withRoleFlag(role_, key, on);
  if (!changed) {
    qCWarning(lcPeople).noquote() << "role editor: no role flag" << QString::fromStdString(key);
    return;
  }
  role_ = std::move(*changed);
  Q_EMIT this->changed();
}

Json RoleEditor::body() const {
  Json out = role_.toJson();
  out["name"] = name_.toStdString();
  // A role without a status, no flag switched (a new one among them), goes
  // out active, as the local table takes a role the service sent without one.
  if (out["status"].is_null()) out["status"] = 1;
  if (mode_ == Mode::Add) out["rest_id"] = restaurantId_;
  return out;
}

void RoleEditor::send() {
  runSend({
      .check = [this] { return FormRefusal::notice(name_.trimmed().isEmpty() ? checkMessage() : QString()); },
      .post = [this](ReplyHandler done) { users_.addRole(body(), std::move(done)); },
      .accepted = [this] { name_.clear(); },
      .leave = [] { uiHost().replaceAllRoutes(QString::fromLatin1(kRolesRoute)); },
      // A new role is found by its name; an edit of a role by its id sets
      // the same values again.
      .record = mode_ == Mode::Add
                    ? SentRecord::created(users_.database(), {"employee_roles",
                                                              {{"name", name_.toStdString()}},
                                                              QStringLiteral("فهرست نقش‌ها")})
                    : SentRecord::repeatHarmless(),
  });
}

}  // namespace mezalo

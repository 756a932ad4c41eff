/*
 * Keeps the chosen start page in memory and in one configuration row, and opens it for the first
 * dashboard that asks. The step takes the page number from the row, builds the side-bar items from
 * the user's rights and taps the matching item. If the rights are not there yet, it tries again at
 * each change of the user controller until they are.
 */
#include "controllers/compose/page_helper.h"

#include <memory>

#include "controllers/compose/side_bar_items.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"

namespace mezalo {

PageHelper::PageHelper(DatabaseHelper& db, QObject* parent) : QObject(parent), db_(db) {}

DbResult<void> PageHelper::setPageIndex(int index) {
  pageIndex_ = index;
  Q_EMIT changed();
  return save();
}

DbResult<void> PageHelper::save() {
  if (!pageIndex_) return {};
  // The number is stored as a JSON string, so 7 becomes "7"; read() parses that form and also
  // accepts a plain integer.
  auto saved = db_.saveLocalConfig(kConfigName, Json(std::to_string(*pageIndex_)));
  if (!saved) return std::unexpected(saved.error());
  return {};
}

DbResult<std::optional<int>> PageHelper::read() {
  auto rows = db_.localConfigRows(kConfigName);
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) {
    qCDebug(lcUi) << "page = null";
    return pageIndex_;
  }
  const Json& settings = rows->back()["settings"];
  qCDebug(lcUi).noquote() << "page =" << QString::fromStdString(settings.dump());
  std::optional<int> value;
  if (settings.is_string()) {
    bool ok = false;
    // Spaces around the number are accepted, but "7a" leaves ok false and the value none.
    const int n = QString::fromStdString(settings.get<std::string>()).trimmed().toInt(&ok, 10);
    if (ok) value = n;
  } else if (settings.is_number_integer()) {
    value = settings.get<int>();
  }
  if (value != pageIndex_) {
    pageIndex_ = value;
    Q_EMIT changed();
  }
  return pageIndex_;
}

void StartPageStep::run(QObject* context) {
  if (!pending_) return;
  // Cleared before the first attempt, so a second dashboard cannot subscribe or open the page
  // again while the rights are awaited.
  pending_ = false;
  if (openWhenRightsKnown()) return;
  // The rights are not loaded yet: wait for them while the dashboard lives.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = connect(&users_, &UserController::changed, context, [this, connection] {
    // The handle exists only once connect returns, so the lambda reaches it through the shared
    // pointer. Without the disconnect, each later change would open the page again.
    if (openWhenRightsKnown()) QObject::disconnect(*connection);
  });
}

bool StartPageStep::openWhenRightsKnown() {
  const auto& permission = users_.permission();
  if (!permission) return false;
  auto index = pages_.init();
  // True means that the waiting is over, not that a page was opened: a failed read, no saved page
  // and a group outside the rights all end the step.
  if (!index) {
    qCWarning(lcUi).noquote() << "the start page cannot be read:" << index.error().message;
    return true;
  }
  if (!*index) return true;
  const auto items = SideBar::getItems(*permission, {}, -1, -1);
  if (const MenuItemData* item = SideBar::findItem(items, **index)) item->onTap();
  return true;
}

}  // namespace mezalo

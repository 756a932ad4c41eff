#pragma once

// The start page: the side-bar group that opens by itself when the dashboard
// is first shown after a sign-in.

#include <QObject>
#include <cstdint>
#include <optional>

#include "storage/database_helper.h"

namespace mezalo {

class UserController;

// The device's chosen start page (a group id of the side bar), kept in
// memory and in the one local_configs row "default_page_index" (the id as
// decimal text). The row is the device's: it survives sign-out.
class PageHelper : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kConfigName = "default_page_index";

  explicit PageHelper(DatabaseHelper& db, QObject* parent = nullptr);

  // The value in memory: none until the first read or choice.
  std::optional<int> pageIndex() const { return pageIndex_; }
  // Takes the choice at once (changed), then stores it.
  DbResult<void> setPageIndex(int index);
  // Writes the value in memory to the row, keeping one row (nothing to write without a value).
  DbResult<void> save();
  // Loads the row into memory and returns the value: a row whose text is not
  // a whole number gives none; no row leaves memory as it was.
  DbResult<std::optional<int>> read();
  DbResult<std::optional<int>> init() { return read(); }

Q_SIGNALS:
  void changed();

private:
  DatabaseHelper& db_;
  std::optional<int> pageIndex_;
};

// The dashboard's start-page step: once per sign-in (this object is made
// again with the registry at sign-out), the first dashboard shown opens the
// saved start page, when the user's rights list its group. Without rights
// yet it waits for the user controller's change, for as long as the
// dashboard that asked lives; nothing polls.
class StartPageStep : public QObject {
  Q_OBJECT
public:
  // `users` tells the rights; `pages` holds the saved start page.
  StartPageStep(UserController& users, PageHelper& pages) : users_(users), pages_(pages) {}

  bool pending() const { return pending_; }
  // Runs the step for the dashboard `context`; later calls do nothing.
  void run(QObject* context);

private:
  // Opens the start page if the rights are known; false while they are not.
  bool openWhenRightsKnown();

  UserController& users_;
  PageHelper& pages_;
  bool pending_ = true;
};

}  // namespace mezalo

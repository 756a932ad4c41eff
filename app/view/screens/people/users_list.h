#pragma once

#include <QLabel>
#include <cstdint>
#include <optional>

#include "records/people/user_model.h"
#include "util/timestamp.h"
#include "view/base/tables/management_list_page.h"

namespace mezalo {

struct Services;

class PeopleList;
class SecondTicker;
class UserController;

// The last-order cell: the time since the person's last order, written anew
// at each tick of the page's one ticker (no timer of its own).
class TimeWidget : public QWidget {
  Q_OBJECT
public:
  TimeWidget(std::optional<Timestamp> lastOrder, SecondTicker* ticker, QWidget* parent = nullptr);
  // The text at the clock's present time.
  QString text() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::optional<Timestamp> lastOrder_;
};

// "/users?page=" (the page UsersList): every person the business deals with
// ("همه", page 0) or the debtors (any other page; the tab "بدهکار " is
// page 1), with the name, phone, number of orders, time since the last
// order, the active switch (awaited) and edit and delete. A row opens the
// person's account over the list. Either tab is read a page at a time
// (PeopleList, the columns' search and sort in SQL); the debtors' page is
// read again whenever the orders change, the held ones or not.
class UsersList : public ManagementListPage {
  Q_OBJECT
public:
  UsersList(const Services& services, int tab, QWidget* parent = nullptr);
  ~UsersList() override;

  int tab() const { return tab_; }
  std::vector<DurvanTableColumn<UserModel>> tableColumns();
  SecondTicker* ticker() const { return ticker_; }
  // The tab buttons ("usersTab0", "usersTab1").
  QWidget* tabs() const { return tabs_; }

  // The route of a person's account, pushed above the list.
  static QString accountRoute(std::int64_t personId);

protected:
  void build() override;
  void add() override;

private:
  void edit(std::int64_t id);
  void deletePerson(std::int64_t id);
  QWidget* makeTabs();

  int tab_;
  UserController& users_;
  PeopleList* list_;
  SecondTicker* ticker_;
  QWidget* tabs_ = nullptr;
};

}  // namespace mezalo

#pragma once

// What the people list shows, worked out without a window: its pages (every
// person or the debtors, read through SQL a page at a time), the "time since
// the last order" text, the sort key of the last order, and the alias
// suggestions of the person dialog.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "controllers/shell/sql_list_page.h"
#include "records/people/user_model.h"
#include "storage/database_helper.h"
#include "util/timestamp.h"

namespace mezalo {

class OrderController;

// The last-order cell's text at `now`: "در دسترس نیست" without a last order;
// whole days " روز پیش" from one day on; else hours " ساعت و " minutes
// " دقیقه پیش", or minutes " دقیقه پیش" below an hour. A last order in the
// future counts as now ("0 دقیقه پیش").
QString lastOrderText(const std::optional<Timestamp>& lastOrder, const QDateTime& now);
// The last order as the column searches and sorts it: the local date-time
// "yyyy-MM-dd HH:mm:ss.zzz", which sorts in time order; without one, a text
// that sorts after every date.
QString lastOrderSortText(const std::optional<Timestamp>& lastOrder);

// The alias suggestions for company C, title T, first name F and last name
// L, in order: C; then (with L) "C - L", L, and with T "C - T L", "T L";
// then (with F) "C - F L", "C - L،F", "F L", "L،F", and with T "C - T F L",
// "T F L". The entries starting with "C - " keep that start with C empty.
QStringList aliasSuggestions(const QString& company, const QString& title, const QString& firstName,
                             const QString& lastName);

// The person types' labels by number: "مشتری", "تامین کننده", "سهام دار", "کارمند".
QStringList personTypeLabels();

// The people list's tabs: every person the business deals with, or the
// debtors among them (owing an order that is neither paid nor canceled, nor
// deleted).
enum class PeopleTab { all, debtors };

// One page of a tab: the people in person order, unless sorted (a row its
// record cannot read is left out), the page they are, the last page index
// and the number of the tab's rows.
struct PeoplePage {
  std::vector<UserModel> rows;
  int page = 0;
  int lastPage = 0;
  std::int64_t total = 0;
};

// The list's columns as the page shows them: the eye, the name ("first
// last"), the phone, the number of orders, the last order (its sort key,
// lastOrderSortText), the status ("1" active, else "0") and the actions.
// Neither tab counts its rows while nothing is searched: both numbers are
// kept beside the people (storage/sales_sums.h), and the debtors are read
// along their own index, so a page costs the same whatever the history.
SqlList peopleList(DatabaseHelper& db, PeopleTab tab);
DbResult<PeoplePage> readPeoplePage(DatabaseHelper& db, PeopleTab tab, const ListPageQuery& query);

// The people list of one tab, read a page at a time. The debtors follow
// the orders: after a change of the held orders, rows of orders stored by a
// live update, or a reload of the orders, `changed()` tells the page to read
// its page again.
class PeopleList : public QObject {
  Q_OBJECT
public:
  // Over `db`; `orders` (may be none) and the process's live-update events
  // say when the orders changed.
  PeopleList(PeopleTab tab, OrderController* orders, DatabaseHelper& db, QObject* parent = nullptr);

  PeopleTab tab() const { return tab_; }
  DbResult<PeoplePage> page(const ListPageQuery& query) const { return readPeoplePage(db_, tab_, query); }

Q_SIGNALS:
  void changed();

private:
  void ordersChanged();

  PeopleTab tab_;
  DatabaseHelper& db_;
};

}  // namespace mezalo

/*
 * Shows the messages sent for the customer club in a paged table inside the usual frame with the
 * side bar. The constructor lays out the title and table and calls rebuild() directly; later
 * changes of the club or of the people go through requestRebuild(), which gathers them into one
 * rebuild. rebuild() hands the table its columns and a function that reads one page on demand, so
 * the page itself keeps no rows.
 */
#include "view/screens/club/smses_page.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/compose/side_bar_items.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/registry.h"
#include "registration.h"
#include "routes/page_ids.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/controls/text_label.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/tables/management_list_page.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

Smses::Smses(const Services& services, QWidget* parent)
    : QWidget(parent), club_(services.restaurant().club()), people_(services.users()) {
  setObjectName(QStringLiteral("smses"));
  auto* body = new QWidget;
  setRole(body, "transparent");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(12);

  auto* title = styledText(new FittedLabel(sentSmsTitle(), body), 20, true);
  title->setObjectName(QStringLiteral("smsesTitle"));
  title->setAlignment(Qt::AlignCenter);
  title_ = title;
  column->addWidget(title_);

  table_ = new DurvanTable(body);
  table_->setObjectName(QStringLiteral("smsesTable"));
  column->addWidget(table_, 1);

  frame_ = new DurvanScaffold(body, new SideBarPanel(SideBar::selectionForPage(PageId::Smses)), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);

  // The people are followed as well because sentSmsPage() takes them along with the club, so a
  // change in either can alter the rows.
  connect(&club_, &RestaurantClub::changed, this, &Smses::requestRebuild);
  connect(&people_, &UserController::changed, this, &Smses::requestRebuild);
  rebuild();
}

// Each column pairs a plain text value with a builder for the cell's widget. Person and message
// are cut to two lines, which fits the fixed row height.
std::vector<DurvanTableColumn<SentSmsRow>> Smses::tableColumns() {
  using V = ColumnValue<SentSmsRow>;
  std::vector<DurvanTableColumn<SentSmsRow>> c;
  // To whom the message went; the list gives up none of its three (they fit).
  c.push_back({QStringLiteral("کاربر"), V::text([](const SentSmsRow& r) { return r.person; }),
               [](const SentSmsRow& r) -> QWidget* { return new ElidedText(r.person, 2); }, ColumnWeight::normal,
               ColumnFit::whoOrWhatColumn()});
  c.push_back({QStringLiteral("تاریخ ارسال"), V::text([](const SentSmsRow& r) { return r.time; }),
               [](const SentSmsRow& r) -> QWidget* {
                 return new FittedLines({{r.date, 12}, {r.time, 12}});
               }});
  c.push_back({QStringLiteral("پیام"), V::text([](const SentSmsRow& r) { return r.message; }),
               [](const SentSmsRow& r) -> QWidget* { return new ElidedText(r.message, 2); }});
  return c;
}

// Merges a burst of changes into one rebuild: if three signals arrive before control returns to
// the event loop, the first starts the timer and the other two return at once.
void Smses::requestRebuild() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before rebuild(), so a change that arrives during the rebuild can schedule the next
    // one.
    pending_ = false;
    rebuild();
  });
}

void Smses::rebuild() {
  DurvanTableArgs<SentSmsRow> a;
  // Captures the two controllers by reference and not the page. They have to outlive the table,
  // which may call this whenever it needs a page.
  a.readPage = [&club = club_, &people = people_](const DurvanTableQuery& q) {
    return tablePageOf<SentSmsRow>(sentSmsPage(club, people, listPageQuery(q)));
  };
  a.columns = tableColumns();
  a.rowHeight = kRowHeight;
  a.pageSize = kPageSize;
  table_->build(std::move(a));
}

}  // namespace mezalo

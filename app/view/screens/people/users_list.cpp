/*
 * Lists people, all of them or the debtors, with their last order, an active switch and edit and
 * delete buttons. PeopleList supplies the rows a page at a time, while UserController holds the
 * chosen person and carries out the status and delete requests. Changes of either end in
 * requestRebuild. The table's callbacks run long after the columns are built, so they hold guarded
 * pointers and copied ids instead of the page or the record itself. TimeWidget, the last-order
 * cell, works its text out at each paint, driven by the one ticker the page owns.
 */
#include "view/screens/people/users_list.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "api/api_response.h"
#include "controllers/people/people_list.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/second_ticker.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "routes/route_helper.h"
#include "util/bidi_text.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/eye.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/people/user_add.h"

namespace mezalo {

namespace {

constexpr int kTabHeight = 50;
constexpr int kNamePx = 14;

QString text(const std::optional<std::string>& value) { return QString::fromStdString(value.value_or(std::string())); }

// The joining space is there even when a name is missing: a first name alone ends in a space, and
// a person with neither name gives a single space.
QString nameOf(const UserModel& p) { return text(p.f_name) + QStringLiteral(" ") + text(p.l_name); }

std::int64_t orderCount(const UserModel& p) { return p.order_count.value_or(0); }

// Any status other than 1 counts as off, both for the switch and for the column's value.
bool isActive(const UserModel& p) { return p.status == 1; }

// The id travels as text: 7 becomes {"id": "7"}.
Json idBody(std::int64_t id) { return Json{{"id", std::to_string(id)}}; }

}  // namespace

// ---- TimeWidget ---------------------------------------------------------------

TimeWidget::TimeWidget(std::optional<Timestamp> lastOrder, SecondTicker* ticker, QWidget* parent)
    : QWidget(parent), lastOrder_(std::move(lastOrder)) {
  setObjectName(QStringLiteral("usersLastOrder"));
  // Without a last order there is nothing that ages, so such a cell does not listen to the ticker.
  // A null ticker is accepted too: the text is then renewed only when something else causes a
  // repaint.
  if (ticker && lastOrder_) connect(ticker, &SecondTicker::ticked, this, qOverload<>(&QWidget::update));
}

QString TimeWidget::text() const { return lastOrderText(lastOrder_, appClock().now()); }

// Measures a fixed long sample, "23 hours and 59 minutes ago", instead of the present text, so the
// wished width stays the same while the time runs on.
QSize TimeWidget::sizeHint() const {
  const QFontMetrics fm(font());
  return {fm.horizontalAdvance(QStringLiteral("23 ساعت و 59 دقیقه پیش")), fm.height()};
}

// A minimum width of 0 lets the column shrink below the text; paintEvent then cuts the text with
// an ellipsis.
QSize TimeWidget::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void TimeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The colour is read from the active theme at each paint, so nothing here has to be told of a
  // theme change beyond a repaint.
  painter.setPen(QColor(activeTheme().schemeSecondary));
  const QString full = text();
  const QString shown = QFontMetrics(font()).elidedText(full, Qt::ElideRight, width());
  // Cut short, the whole text shows on hover.
  setToolTip(shown == full ? QString() : full);
  painter.drawText(rect(), Qt::AlignCenter, shown);
}

// ---- UsersList ----------------------------------------------------------------

UsersList::UsersList(const Services& services, int tab, QWidget* parent)
    : ManagementListPage(
          services,
          [] {
            Config c{QStringLiteral("usersList"), PageId::UsersList, 0, RoundAdd::OnMobileLike};
            return c;
          }(),
          parent),
      tab_(tab),
      users_(services.users()),
      list_(new PeopleList(tab == 0 ? PeopleTab::all : PeopleTab::debtors, &services.orders(), services.database(),
                           this)),
      ticker_(new SecondTicker(this)) {
  // Both sources go through requestRebuild, not rebuild: the controller reports changes of people,
  // the list changes of what its tab reads.
  connect(&users_, &UserController::changed, this, &UsersList::requestRebuild);
  connect(list_, &PeopleList::changed, this, &UsersList::requestRebuild);
  // The tab row is made once and handed to the base page before the first rebuild; build() renews
  // only the header and the table. Another tab is another route, so the checked button never has
  // to move within one page.
  tabs_ = makeTabs();
  setAboveTable(tabs_);
  rebuild();
}

UsersList::~UsersList() = default;

QString UsersList::accountRoute(std::int64_t personId) { return RouteHelper::getUserOrderRoute(personId, 0, 0); }

QWidget* UsersList::makeTabs() {
  auto* tabs = new QWidget;
  tabs->setObjectName(QStringLiteral("usersTabs"));
  auto* row = new QHBoxLayout(tabs);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const std::pair<int, QString> entries[] = {{0, QStringLiteral("همه")}, {1, QStringLiteral("بدهکار ")}};
  for (const auto& entry : entries) {
    const int id = entry.first;
    const QString& label = entry.second;
    auto* button = new QPushButton(label, tabs);
    button->setObjectName(QStringLiteral("usersTab") + QString::number(id));
    button->setFixedHeight(kTabHeight);
    button->setCheckable(true);
    button->setChecked(id == tab_);
    button->setCursor(Qt::PointingHandCursor);
    setRole(button, "kindTab");
    setCurrent(button, id == tab_);
    // The route is replaced, not pushed, so going back does not step through the tabs visited
    // before. The lambda needs only the id, which is why the button itself can be its context.
    connect(button, &QPushButton::clicked, button, [id] { uiHost().replaceRoute(RouteHelper::getUsersRoute(id)); });
    row->addWidget(button, 1);
  }
  return tabs;
}

void UsersList::build() {
  setHeader(QStringLiteral("لیست تمام مشتریان"), QStringLiteral("افزودن شخص جدید"));
  showPages<UserModel>(pageReader<UserModel>(PagedList::People,
                                             [list = QPointer<PeopleList>(list_)](const ListPageQuery& q) {
                                               // The reader may be asked after the list is gone; it
                                               // then answers with an empty page, not an error.
                                               if (!list) return DbResult<PeoplePage>(PeoplePage{});
                                               // The query is passed on unchanged, so PeopleList
                                               // does the searching, sorting and paging. A row
                                               // without an id opens the route of person 0.
                                               return list->page(q);
                                             }),
                       tableColumns(), [](const UserModel& p) { uiHost().pushRoute(accountRoute(p.id.value_or(0))); });
}

void UsersList::add() {
  // A new person: the form must not open on the one chosen before.
  users_.setItem(std::nullopt);
  UserAdd::openDialog(this, users_, pageServices().orders(), PersonEditorMode::userUpdate);
}

void UsersList::edit(std::int64_t id) {
  // The form is given the controller, not an id, so the person must be made the chosen one before
  // the dialog opens. In the other order it would start on whoever was chosen last.
  users_.setItem(users_.getUserById(id));
  UserAdd::openDialog(this, users_, pageServices().orders(), PersonEditorMode::user);
}

void UsersList::deletePerson(std::int64_t id) {
  // confirmDeletion gets three parts: the request to run, the record describing what was deleted,
  // and what to do with the reply. The request captures the controller and the id, not the page,
  // so it does not need the page to still exist when it runs.
  confirmDeletion(
      FormId::DeletePerson,
      [&users = users_, id](FormEditor::ReplyHandler done) { users.deleteUser(idBody(id), std::move(done)); },
      SentRecord::deleted(users_.database(), {"users", {{"id", id}}, QStringLiteral("فهرست اشخاص")}),
      [](const ApiResponse& reply) { showDeleteReply(reply, RefusalShown::ByList); });
}

// Each column is given its title, a value taken from the record, the function that builds its
// cell, and how it behaves when space is short. The eye and the actions have an empty value, as
// they show no data of the person. The value may differ from what the cell shows: the phone is
// plain text as a value but wrapped as a left-to-right run in its cell.
std::vector<DurvanTableColumn<UserModel>> UsersList::tableColumns() {
  using V = ColumnValue<UserModel>;
  QPointer<UsersList> self(this);
  std::vector<DurvanTableColumn<UserModel>> c;
  c.push_back({QString(), {}, [](const UserModel&) -> QWidget* { return new Eye; }});
  c.push_back({QStringLiteral("نام"), V::text(&nameOf),
               [](const UserModel& p) -> QWidget* {
                 auto* cell = new ElidedText(nameOf(p), 1);
                 QFont f = cell->font();
                 f.setPointSize(kNamePx);
                 f.setBold(true);
                 cell->setFont(f);
                 return cell;
               },
               ColumnWeight::key, ColumnFit::whoOrWhatColumn()});
  // Where the list is narrow it gives up the order count, the status switch,
  // the edit and delete, then the phone: they stand under the row's
  // columns; the name and the last order's time stay.
  c.push_back({QStringLiteral("شماره تماس"), V::text([](const UserModel& p) { return text(p.phone); }),
               [](const UserModel& p) { return textCell(leftToRightRun(text(p.phone)), 1); }, ColumnWeight::normal,
               ColumnFit::giveUp(4, "a way to reach the person, read once the name is found")});
  c.push_back({QStringLiteral("مجموع سفارش"),
               V::number([](const UserModel& p) { return static_cast<double>(orderCount(p)); }),
               [](const UserModel& p) { return textCell(QString::number(orderCount(p)), 1); }, ColumnWeight::normal,
               ColumnFit::giveUp(1, "a count the person's account shows too")});
  // The value comes from the order's timestamp, not from the words shown, since a text such as "3
  // hours ago" changes with the clock and would not sort by time.
  c.push_back({QStringLiteral("آخرین سفارش"),
               V::text([](const UserModel& p) { return lastOrderSortText(p.last_perches); }),
               [self](const UserModel& p) -> QWidget* {
                 return new TimeWidget(p.last_perches, self ? self->ticker_ : nullptr);
               }});
  c.push_back({QStringLiteral("وضعیت"),
               V::text([](const UserModel& p) { return isActive(p) ? QStringLiteral("1") : QStringLiteral("0"); }),
               [self](const UserModel& p) {
                 // The id is copied out because the switch is pressed later, when the record `p`
                 // refers to may be gone.
                 const std::int64_t id = p.id.value_or(0);
                 return awaitedSwitchCell(isActive(p), [self, id](bool on, SwitchDone done) {
                   // `done` has to be answered on this path too: the switch waits for it, and
                   // false tells it that the change did not happen.
                   if (!self) return done(false);
                   // Both values are sent as text: switching person 7 on gives {"id": "7",
                   // "status": "1"}.
                   const Json body{{"id", std::to_string(id)}, {"status", on ? "1" : "0"}};
                   // The switch is settled by the reply, not by the press: done(true) follows only
                   // an accepted reply, and a refused one is shown first and then answered with
                   // false.
                   self->users_.statusUser(body, [done = std::move(done)](const ApiResponse& reply) {
                     showDeleteReply(reply, RefusalShown::ByList);
                     done(isAccepted(reply));
                   });
                 });
               },
               ColumnWeight::normal, ColumnFit::giveUp(2, "its switch works as well under the row")});
  c.push_back({actionsTitle(),
               {},
               [self](const UserModel& p) {
                 const std::int64_t id = p.id.value_or(0);
                 return actionsCell(
                     [self, id] {
                       if (self) self->edit(id);
                     },
                     [self, id] {
                       if (self) self->deletePerson(id);
                     });
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(3, "its buttons work as well under the row")});
  return c;
}

}  // namespace mezalo

/*
 * Draws the money lists: the accounts of one kind, the turnover of one account and all transfers,
 * with the tabs that switch the kind. Each page connects RestaurantMoney's changed signal to
 * requestRebuild() and calls rebuild() in its constructor; its build() sets the header and passes
 * rows and tableColumns() to the table. The accounts are handed over as a whole list, the other
 * two through a reader that fetches page by page. Deletions go through confirmDeletion(),
 * transfers open the dialog of the account editors. registerAccountPages() ties the page ids to
 * these classes.
 */
#include "view/screens/accounts/account_pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <array>

#include "api/api_response.h"
#include "controllers/menu/menu_lists.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "records/orders/order_codes.h"
#include "registration.h"
#include "routes/page_ids.h"
#include "routes/route_helper.h"
#include "view/base/controls/custom_image.h"
#include "view/base/controls/eye.h"
#include "view/base/frame/page_factory.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/accounts/account_editors.h"

namespace mezalo {

namespace {

constexpr int kListLogoSide = 60;
constexpr int kTabHeight = 50;
constexpr int kTurnoverRowHeight = 70;

// Takes the list by value so that a temporary is moved into the rows and not copied. The table
// gets them shared and read-only.
template <class T>
std::shared_ptr<const TableRows<T>> accountTableRows(std::vector<T> list) {
  return tableRowsOf(std::move(list));
}

QString kindLabel(std::int64_t kind) { return QString::fromUtf8(accountKindLabel(kind)); }

// A text cell of the turnover in the row's colour (the error red or the
// canvas green), in at most `maxLines` lines; cut text shows whole on hover.
QWidget* turnoverCell(const QString& text, bool red, int maxLines) {
  // The ink is read from the active theme while the cell is made and is not followed afterwards,
  // so a new theme shows once the cells are made again.
  auto* cell = new ElidedText(text, maxLines);
  const ThemeData t = activeTheme();
  cell->setInk(QColor(red ? t.schemeError : t.canvas));
  return cell;
}

QString listRouteOf(std::int64_t kind) { return AccountEditor::listRoute(kind); }

// The delete routine of the money lists: posted, the reply's body shown,
// then the pop-up closes.
void showReply(const ApiResponse& reply) { showDeleteReply(reply, RefusalShown::ByList); }

}  // namespace

// Serves the accounts list and the account editor alike: routeOf decides which of the two a tab
// leads to. The strip is made without a parent, so the caller has to place it. A current kind
// outside 0 to 2 leaves all three tabs unchecked. The object names are the prefix and the kind:
// banksListTab and 2 give banksListTab2.
QWidget* accountKindTabs(std::int64_t current, QString (*routeOf)(std::int64_t kind), const QString& objectName) {
  auto* tabs = new QWidget;
  tabs->setObjectName(objectName);
  auto* row = new QHBoxLayout(tabs);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  for (std::int64_t kind = 0; kind < 3; ++kind) {
    auto* tab = new QPushButton(kindLabel(kind), tabs);
    tab->setObjectName(objectName + QString::number(kind));
    tab->setFixedHeight(kTabHeight);
    tab->setCheckable(true);
    tab->setChecked(kind == current);
    tab->setCursor(Qt::PointingHandCursor);
    setRole(tab, "kindTab");
    setCurrent(tab, kind == current);
    // The lambda copies the function pointer and the kind and holds nothing of the page, so the
    // strip works under whichever page places it.
    QObject::connect(tab, &QPushButton::clicked, tab, [routeOf, kind] { uiHost().replaceAllRoutes(routeOf(kind)); });
    row->addWidget(tab, 1);
  }
  return tabs;
}

// ---- Accounts list ------------------------------------------------------------

BanksList::BanksList(const Services& services, std::int64_t kind, QWidget* parent)
    : ManagementListPage(
          services, {QStringLiteral("banksList"), PageId::BanksList, static_cast<int>(kind), RoundAdd::Never}, parent),
      kind_(kind),
      money_(services.restaurant().money()) {
  connect(&money_, &RestaurantMoney::changed, this, &BanksList::requestRebuild);
  setAboveTable(accountKindTabs(kind_, &listRouteOf, QStringLiteral("banksListTab")));
  // Called from this constructor's body, when kind_ and money_ are set, since build() reads both.
  // During the base class's constructor neither would exist yet.
  rebuild();
}

void BanksList::build() {
  setHeader(QString(), QStringLiteral("افزودن"));
  QPointer<BanksList> self(this);
  // This list is read whole, for the page's one kind. A click on a row opens the turnover of that
  // account; a missing id becomes 0. The handler touches no member of the page, so it needs no
  // guard for the page's life.
  showRows<AccountRow>(accountTableRows(accountRows(money_, kind_)), tableColumns(), [](const AccountRow& row) {
    uiHost().replaceAllRoutes(RouteHelper::getBanksTurnover(row.account.id.value_or(0)));
  });
}

void BanksList::add() { uiHost().replaceAllRoutes(AccountEditor::editorRoute(0, 0)); }

void BanksList::deleteAccount(std::int64_t id) {
  // The lambda refers to the RestaurantMoney object and not to this page, so posting the deletion
  // does not reach through the page. The SentRecord names what is deleted by table and key, here
  // banks and the id, and showReply gets the answer.
  confirmDeletion(
      FormId::DeleteAccount,
      [&money = money_, id](FormEditor::ReplyHandler done) { money.deleteBank(deletionBody(id), std::move(done)); },
      SentRecord::deleted(money_.database(), {"banks", {{"id", id}}, QStringLiteral("فهرست حساب‌ها")}),
      showReply);
}

std::vector<DurvanTableColumn<AccountRow>> BanksList::tableColumns() {
  using V = ColumnValue<AccountRow>;
  // The column lambdas run after this function has returned. The page is therefore held by a
  // QPointer, which turns null when the page is destroyed, and the two buttons test it before they
  // use the page.
  QPointer<BanksList> self(this);
  std::vector<DurvanTableColumn<AccountRow>> c;
  c.push_back({QString(), {}, [](const AccountRow& row) -> QWidget* {
                 auto* eye = new Eye;
                 eye->setObjectName(QStringLiteral("banksListEye%1").arg(row.account.id.value_or(0)));
                 return eye;
               }});
  c.push_back({QStringLiteral("تصویر"), {}, [](const AccountRow& row) -> QWidget* {
                 if (!row.logoUrl) return nullptr;  // no placeholder
                 return new CustomImage(*row.logoUrl, kListLogoSide, kListLogoSide);
               }});
  // The name says which account, the balance is its amount; the list gives
  // up none of its five (they fit).
  auto name = [](const AccountRow& r) { return QString::fromStdString(r.account.name.value_or(std::string())); };
  // One lambda gives both the column's value and the cell's text, so the two cannot differ. An
  // account without a name gives an empty text.
  c.push_back({QStringLiteral("نام"), V::text(name), [name](const AccountRow& r) { return textCell(name(r), 2); },
               ColumnWeight::normal, ColumnFit::whoOrWhatColumn()});
  // The value is the number, the cell shows the text prepared with the row. Both have to come from
  // the same account row to agree.
  c.push_back({QStringLiteral("تراز"), V::money([](const AccountRow& r) { return r.balanceValue; }),
               [](const AccountRow& r) { return textCell(r.balanceText, 1); }});
  c.push_back({actionsTitle(), {}, [self](const AccountRow& row) {
                 // The row is only a reference passed to this call, so the id is copied into the
                 // buttons' lambdas, which run at a later click.
                 const std::int64_t id = row.account.id.value_or(0);
                 return actionsCell(
                     [self, id] {
                       // The page's kind can stand for the row's, because accountRows() was asked
                       // for this kind alone.
                       if (self) self->money_.getBankEdit(id, self->kind_);
                     },
                     [self, id] {
                       if (self) self->deleteAccount(id);
                     });
               }});
  return c;
}

// ---- Turnover ---------------------------------------------------------------

BankTurnover::BankTurnover(const Services& services, std::int64_t accountId, QWidget* parent)
    : ManagementListPage(
          services,
          {QStringLiteral("bankTurnover"), PageId::BankTurnover, 0, RoundAdd::BelowDesktopLike, kTurnoverRowHeight},
          parent),
      accountId_(accountId),
      money_(services.restaurant().money()) {
  connect(&money_, &RestaurantMoney::changed, this, &BankTurnover::requestRebuild);
  // accountId_ is set once and read by build(), so the page stays with one account; another
  // account's turnover is another page, opened by its own route.
  rebuild();
}

void BankTurnover::build() {
  setHeader(QStringLiteral("گردش حساب بانک"), QStringLiteral("ثبت انتقال"));
  // A page at a time through SQL: the turnover grows with the history.
  showPages<TurnoverRow>(pageReader<TurnoverRow>(PagedList::Turnover,
                                                 [&money = money_, accountId = accountId_](const ListPageQuery& q) {
                                                   // Runs when the table asks for a page, with q saying
                                                   // which. It holds a copy of the account id and a
                                                   // reference to the money object, not the page
                                                   // itself.
                                                   return turnoverPage(money, accountId, q);
                                                 }),
                         tableColumns());
}

// Both sides start at kind 0, a bank account, and the entry id is 0, where the edit button of the
// transfers list passes the entry's own id.
void BankTurnover::add() { openTransferDialog(this, money_, pageServices().reportScope(), 0, 0, 0); }

// The accounts list opens this page with replaceAllRoutes(), so the way back is a route of its
// own, the list of kind 0, and not a step back through earlier pages.
void BankTurnover::extendHeader(QHBoxLayout* row) {
  auto* back = new QToolButton;
  back->setObjectName(QStringLiteral("bankTurnoverBack"));
  back->setIcon(AppIcons::icon(AppIcon::Back, 24, QColor(activeTheme().schemeSecondary)));
  back->setToolTip(QStringLiteral("بازگشت"));
  back->setAutoRaise(true);
  back->setCursor(Qt::PointingHandCursor);
  connect(back, &QToolButton::clicked, back, [] { uiHost().replaceAllRoutes(listRouteOf(0)); });
  row->addWidget(back);
}

std::vector<DurvanTableColumn<TurnoverRow>> BankTurnover::tableColumns() {
  using V = ColumnValue<TurnoverRow>;
  std::vector<DurvanTableColumn<TurnoverRow>> c;
  // Makes a cell function from a member of TurnoverRow. The colour comes from the row's place.red
  // and not from the column, so the cells of one entry share one colour: with red set, the date,
  // the note and the amounts are all in the error colour. Field and line count are copied because
  // the returned lambda outlives this helper.
  auto cell = [](QString TurnoverRow::*field, int maxLines = 1) {
    return [field, maxLines](const TurnoverRow& r) { return turnoverCell(r.*field, r.place.red, maxLines); };
  };
  // The column's value is dateValue while the cell shows the date text, so a change to how dates
  // are written leaves the value alone.
  c.push_back({QStringLiteral("تاریخ"), V::text([](const TurnoverRow& r) { return r.dateValue; }),
               cell(&TurnoverRow::date), ColumnWeight::key});
  // The note says what the entry is and whom it concerns.
  c.push_back({QStringLiteral("شرح"), V::text([](const TurnoverRow& r) { return r.description; }),
               cell(&TurnoverRow::description, 2), ColumnWeight::normal, ColumnFit::whoOrWhatColumn()});
  c.push_back({QStringLiteral("بدهکار"), V::money([](const TurnoverRow& r) { return r.amountValue; }),
               cell(&TurnoverRow::debit)});
  c.push_back({QStringLiteral("بستانکار"), V::money([](const TurnoverRow& r) { return r.amountValue; }),
               cell(&TurnoverRow::credit)});
  c.push_back({QStringLiteral("تراز"), V::money([](const TurnoverRow& r) { return r.balanceValue; }),
               cell(&TurnoverRow::balance)});
  // Where the list is narrow it gives up the reference alone: the date, the
  // note and the three amounts stay.
  c.push_back({QStringLiteral("ارجاع"), V::text([](const TurnoverRow& r) { return r.reference; }),
               cell(&TurnoverRow::reference, 2), ColumnWeight::normal,
               ColumnFit::giveUp(1, "the entry's reference number, looked up rather than read along the turnover")});
  return c;
}

// ---- Transfers list -------------------------------------------------------------

BankTransition::BankTransition(const Services& services, QWidget* parent)
    : ManagementListPage(
          services, {QStringLiteral("bankTransition"), PageId::BankTransition, 0, RoundAdd::BelowDesktopLike}, parent),
      money_(services.restaurant().money()) {
  // A transfer sent from the dialog or deleted from a row is not added or taken out here by hand:
  // the list is built again when the money object reports a change.
  connect(&money_, &RestaurantMoney::changed, this, &BankTransition::requestRebuild);
  rebuild();
}

void BankTransition::build() {
  setHeader(QStringLiteral("لیست تمام انتقال ها"), QStringLiteral("ثبت انتقال "));
  // Unlike the turnover's reader this one passes no account id, so the pages are not limited to
  // one account.
  showPages<TransferRow>(
      pageReader<TransferRow>(PagedList::Transfers,
                              [&money = money_](const ListPageQuery& q) { return transferPage(money, q); }),
      tableColumns());
}

void BankTransition::add() { openTransferDialog(this, money_, pageServices().reportScope(), 0, 0, 0); }

std::vector<DurvanTableColumn<TransferRow>> BankTransition::tableColumns() {
  using V = ColumnValue<TransferRow>;
  QPointer<BankTransition> self(this);
  std::vector<DurvanTableColumn<TransferRow>> c;
  // The date and the amount are the row's key figures; the two accounts say
  // what the transfer is. Where the list is narrow it gives up the note,
  // then the edit and delete: they stand under the row's columns.
  auto column = [&c](const char* title, QString TransferRow::*field, int lines,
                     ColumnWeight weight = ColumnWeight::normal, ColumnFit fit = {}) {
    // The helper may hold c by reference, as it is called only inside this function. The two
    // lambdas it stores live on with the columns, so they copy the field and the line count.
    c.push_back({QString::fromUtf8(title), V::text([field](const TransferRow& r) { return r.*field; }),
                 [field, lines](const TransferRow& r) { return textCell(r.*field, lines); }, weight, fit});
  };
  column("تاریخ", &TransferRow::date, 1, ColumnWeight::key);
  column("شرح", &TransferRow::description, 2, ColumnWeight::normal,
         ColumnFit::giveUp(1, "a note on what the two accounts already say"));
  // Written out because column() gives text values only, and the amount's value is a number. Its
  // place between the calls matters: columns stand in the order they are pushed, so the amount
  // follows the note and comes before the two accounts.
  c.push_back({QStringLiteral("مبلغ"), V::money([](const TransferRow& r) { return r.amountValue; }),
               [](const TransferRow& r) { return textCell(r.amount, 1); }, ColumnWeight::key});
  column("از", &TransferRow::source, 2, ColumnWeight::normal, ColumnFit::whoOrWhatColumn());
  column("به", &TransferRow::destination, 2, ColumnWeight::normal, ColumnFit::whoOrWhatColumn());
  c.push_back({actionsTitle(),
               {},
               [self](const TransferRow& row) {
                 const std::int64_t id = row.entry.id.value_or(0);
                 return actionsCell(
                     [self, id] {
                       if (!self) return;
                       // The entry is selected before the dialog opens, because the dialog's
                       // constructor fills its fields from the editor at once. If nothing is
                       // selected no dialog opens. Otherwise the entry's own kinds are passed on:
                       // a source of 0 and a destination of 2 open the dialog with those two kind
                       // buttons marked.
                       if (auto kinds = selectTransferForEdit(self->money_, id))
                         openTransferDialog(self, self->money_, self->pageServices().reportScope(), kinds->source,
                                            kinds->destination, id);
                     },
                     [self, id] {
                       if (!self) return;
                       // The same course as deleteAccount(), with its own form id, request and
                       // table: the row is an entry of financial_cycle and is posted with
                       // deleteCycle(). The lambda again refers to the money object, so it does
                       // not need the page once the question is open.
                       self->confirmDeletion(
                           FormId::DeleteTransfer,
                           [&money = self->money_, id](FormEditor::ReplyHandler done) {
                             money.deleteCycle(deletionBody(id), std::move(done));
                           },
                           SentRecord::deleted(
                               self->money_.database(),
                               {"financial_cycle", {{"id", id}}, QStringLiteral("فهرست انتقال‌ها")}),
                           showReply);
                     });
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(2, "its buttons work as well under the row")});
  return c;
}

// Each factory function keeps its own copy of services, because it runs when a route is opened,
// long after this call has returned. The route's parameters become constructor arguments: type is
// the kind of account, id the account.
void registerAccountPages(const Services& services) {
  PageFactory::registerPage(PageId::BanksList, [services](const ParsedRoute& route, QWidget* parent) {
    return new BanksList(services, route.whole(QStringLiteral("type")), parent);
  });
  PageFactory::registerPage(PageId::BankTurnover, [services](const ParsedRoute& route, QWidget* parent) {
    return new BankTurnover(services, route.whole(QStringLiteral("id")), parent);
  });
  PageFactory::registerPage(PageId::BankTransition, [services](const ParsedRoute&, QWidget* parent) {
    return new BankTransition(services, parent);
  });
  // The one page here that takes the money object and not the services; it is fetched when the
  // page is opened, not at registration. A route with type=1 and id=0 gives the name form of kind
  // 1.
  PageFactory::registerPage(PageId::AddBank, [services](const ParsedRoute& route, QWidget* parent) {
    return new AddBankPage(services.restaurant().money(), route.whole(QStringLiteral("type")),
                           route.whole(QStringLiteral("id")), parent);
  });
}

}  // namespace mezalo

/*
 * Shows one person's account as sales, purchases or expenses, with a filter, the paid and debt
 * totals, a statement and the settling of debts. PersonAccount holds the person, page and filter
 * and supplies rows and totals; its change signal leads to build(), which writes the totals and
 * fills the table for the page. Tabs and filter change nothing in place: they replace the route.
 * The widgets above the table are therefore made once, and before the first build, which writes
 * into them. Dialogs and table callbacks outlive a single call, so they reach the page or the
 * account through guarded pointers.
 */
#include "view/screens/people/users_orders.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "controllers/orders/order_details_view.h"
#include "controllers/orders/order_rows.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "util/bidi_text.h"
#include "util/price_helper.h"
#include "util/text.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/eye.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/controls/text_label.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/layout/flow_layout.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/money/purchase_payment_views.h"
#include "view/screens/order_lists/order_row_actions.h"
#include "view/screens/people/get_recipt.h"

namespace mezalo {

namespace {

constexpr int kAccountTabHeight = 44;
constexpr int kAccountCardHeight = 44;

// A cell of centred lines; the first in the default size, the others 12.
QWidget* accountLinesCell(std::vector<FittedLines::Line> lines) {
  // Sizes passed in by the caller are overwritten here: the first line gets the default size and
  // each later one 12, so callers need only give text and, where wanted, ink.
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i].px = i == 0 ? Dimensions::fontSizeDefault() : 12;
  return new FittedLines(std::move(lines));
}

// The date cells of the three tables: the Jalali day (12) over the time of day.
QWidget* accountDateCell(const std::optional<Timestamp>& createdAt) {
  // Builds FittedLines directly because accountLinesCell would set the first line to the default
  // size, and here both are to be 12.
  auto lines = std::vector<FittedLines::Line>{{getJalali(createdAt), 12}, {orderTimeText(createdAt), 12}};
  return new FittedLines(std::move(lines));
}

// Writes up to 15 significant digits without trailing zeros: 2.50 gives "2.5" and 3.0 gives "3". A
// missing amount reads "0".
QString accountAmountText(const std::optional<double>& amount) {
  return amount ? QString::number(*amount, 'g', 15) : QStringLiteral("0");
}

// Item and brand are looked up under the same item id and joined by two spaces. A purchase without
// an item id is looked up as 0.
QString accountPurchaseName(const RestaurantStock& stock, const InventoryModel& p) {
  const std::int64_t item = p.item_id.value_or(0);
  return qstr(stock.inventoryName(item, "item")) + QStringLiteral("  ") + qstr(stock.inventoryName(item, "brand"));
}

QString accountPurchaseAmount(const RestaurantStock& stock, const InventoryModel& p) {
  return accountAmountText(p.amount) + QStringLiteral("  ") + qstr(stock.inventoryName(p.item_id.value_or(0), "unit"));
}

// Only an indoor order with a table number has its table's description added. The dash stands
// between two texts only: when the table line is empty, the description comes alone.
QString accountTableLine(const OrderController& orders, const OrderModel& o) {
  QString table = tableLine(o, TableZero::Number).value_or(QString());
  if (o.orderType == order_type::kIndoor && o.tableNumber)
    if (auto description = orders.tableDescription(*o.tableNumber))
      table += (table.isEmpty() ? QString() : QStringLiteral(" - ")) + qstr(*description);
  return table;
}

}  // namespace

UsersOrders::UsersOrders(const Services& services, std::int64_t personId, int filter, int page, QWidget* parent)
    : ManagementListPage(
          services,
          [&] {
            // The settings are worked out in a lambda because the base class needs them before
            // account_ exists; for that reason the empty text is chosen from the constructor's
            // `page` argument.
            Config c{QStringLiteral("usersOrders"), PageId::UsersOrders, 0, RoundAdd::Never};
            c.rowHeight = kRowHeight;
            c.emptyText = accountEmptyText(page);
            c.titleWhenRound = true;
            // The title stays on a narrow window too, wrapped beside the
            // statement button and the back arrow.
            c.titleOnMobileLike = true;
            return c;
          }(),
          parent),
      account_(new PersonAccount(services.orders(), services.restaurant().money(), services.restaurant().stock(),
                                 services.database(), personId, page, filter, this)) {
  // The order matters: makeAboveTable() reads the filter from account_, and rebuild() leads to
  // build(), which writes into the paid_ and debt_ labels made here.
  setAboveTable(makeAboveTable());
  connect(account_, &PersonAccount::changed, this, &UsersOrders::requestRebuild);
  rebuild();
}

UsersOrders::~UsersOrders() = default;

QWidget* UsersOrders::makeAboveTable() {
  const ThemeData t = activeTheme();
  auto* above = new QWidget;
  above->setObjectName(QStringLiteral("accountAbove"));
  setRole(above, "transparent");
  auto* column = new QVBoxLayout(above);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  auto* tabs = new QWidget(above);
  auto* tabRow = new QHBoxLayout(tabs);
  tabRow->setContentsMargins(0, 0, 0, 0);
  tabRow->setSpacing(8);
  const QStringList labels = accountTabLabels();
  // The position of a label is also the page number: it decides which tab is checked, forms the
  // object name and is handed to tabRoute(). Reordering the labels would therefore change which
  // page each tab opens.
  for (int id = 0; id < labels.size(); ++id) {
    auto* tab = new QPushButton(labels[id], tabs);
    tab->setObjectName(QStringLiteral("accountTab%1").arg(id));
    setRole(tab, "tab");
    tab->setCheckable(true);
    tab->setChecked(id == page());
    tab->setFixedHeight(kAccountTabHeight);
    tab->setMinimumWidth(0);
    tab->setCursor(Qt::PointingHandCursor);
    connect(tab, &QPushButton::clicked, this, [this, id] {
      // Checkable for the colour only: a press does not uncheck the current one.
      tabs_[id]->setChecked(id == page());
      uiHost().replaceRoute(account_->tabRoute(id));
    });
    tabRow->addWidget(tab, 1);
    // The click handler finds its button as tabs_[id], so the buttons have to be appended in the
    // order of their ids.
    tabs_.append(tab);
  }
  column->addWidget(tabs);

  // The filter and the two cards, wrapping on narrow windows.
  auto* row = new QWidget(above);
  row->setObjectName(QStringLiteral("accountCards"));
  auto* flow = new FlowLayout(row, 10, 8, false);
  flow->setContentsMargins(0, 0, 0, 0);
  filter_ = new QComboBox(row);
  filter_->setObjectName(QStringLiteral("accountFilter"));
  filter_->setPlaceholderText(filterHint());
  filter_->addItems(filterLabels(page()));
  // A filter outside the list becomes -1, which selects nothing and lets the placeholder show.
  // With three labels, filter 2 selects the last one, while 3 and -1 both leave the box on its
  // hint.
  filter_->setCurrentIndex(account_->filter() >= 0 && account_->filter() < filter_->count() ? account_->filter() : -1);
  filter_->setFixedHeight(kAccountCardHeight);
  filter_->setMinimumWidth(150);
  // `activated` comes only from a choice of the user, not from setCurrentIndex, so setting up the
  // box does not navigate. It also comes when the present entry is chosen again, which replaces
  // the route with the same filter.
  connect(filter_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) uiHost().replaceRoute(account_->filterRoute(index));
  });
  flow->addWidget(filter_);

  // Makes one framed card with an empty bold label and returns both. The label carries the given
  // name and the frame the same name with "Card" added, as in accountPaid inside accountPaidCard.
  // The text is left to build(), which knows the totals.
  auto card = [&](const char* name) {
    auto* box = new QFrame(row);
    box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Card"));
    setRole(box, "card");
    box->setFixedHeight(kAccountCardHeight);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(8);
    auto* label = textLabel({}, 15, true, box);
    label->setObjectName(QString::fromLatin1(name));
    line->addWidget(label);
    flow->addWidget(box);
    return std::pair{box, label};
  };
  paid_ = card("accountPaid").second;
  auto [debtBox, debtLabel] = card("accountDebt");
  debt_ = debtLabel;
  // Settling belongs to the sales page alone, so the button is made only there; it stands in the
  // debt card after the amount.
  if (page() == account_page::kSales) {
    settle_ = new QPushButton(settleButtonText(), debtBox);
    settle_->setObjectName(QStringLiteral("accountSettle"));
    settle_->setCursor(Qt::PointingHandCursor);
    settle_->setFixedHeight(30);
    connect(settle_, &QPushButton::clicked, this, [this] { openSettle(); });
    debtBox->layout()->addWidget(settle_);
  }
  (void)t;
  column->addWidget(row);
  return above;
}

void UsersOrders::extendHeader(QHBoxLayout* row) {
  // The base page makes the button; here it is only hidden on pages without a statement.
  // openStatement() asks the same question again, so a call by another way opens nothing either.
  if (QAbstractButton* statement = addButton()) statement->setVisible(offersStatement(page()));
  if (QLabel* title = titleLabel()) {
    // Wrapping and a minimum width of 0 let a long title break into lines instead of forcing the
    // header wider than the window.
    title->setWordWrap(true);
    title->setMinimumWidth(0);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  auto* back = backArrow(
      QStringLiteral("usersOrdersBack"), [] { uiHost().popRoute(); }, row->parentWidget());
  // The arrow leads the header, at the start side.
  row->insertWidget(0, back);
  back_ = back;
}

// Runs at every rebuild, so it only writes into the cards made earlier and gives the table new
// rows and columns. The sales are read a page at a time through a reader; purchases and expenses
// are handed over as whole lists.
void UsersOrders::build() {
  setHeader(accountTitle(), statementButtonText());
  paid_->setText(paidCardLabel() + PriceHelper::getPrice(account_->totals().paid));
  debt_->setText(debtCardLabel() + PriceHelper::getPrice(account_->totals().debt));
  // The label's parent is its card. The new amount may need more or less room, so the card tells
  // its layout to measure it again and, if needed, wrap the row differently.
  paid_->parentWidget()->updateGeometry();
  debt_->parentWidget()->updateGeometry();

  QPointer<PersonAccount> account(account_);
  switch (page()) {
    case account_page::kSales: {
      // Adapts the account to the table's page reader. The table shares ownership of the reader
      // and may keep it longer than the account lives, hence the guarded pointer: with the account
      // gone, hasRows() is false and readPage() gives an empty page.
      struct Reader : ListPageReader<OrderModel> {
        Reader() : ListPageReader<OrderModel>(PagedList::PersonOrders) {}
        QPointer<PersonAccount> account;
        bool hasRows() override { return account && account->hasRows(); }
        DbResult<ListRowsPage<OrderModel>> readPage(const ListPageQuery& query) override {
          if (!account) return ListRowsPage<OrderModel>{};
          return account->ordersPage(query);
        }
      };
      auto reader = std::make_shared<Reader>();
      reader->account = account;
      // The accessor for the orders is copied into the callback and called at the press, so
      // opening the details does not need this page.
      showPages<OrderModel>(std::move(reader), orderColumns(), [orders = pageServices().orders](const OrderModel& o) {
        OrderRowActions::openDetails(orders(), o.id.value_or(0));
      });
      return;
    }
    case account_page::kPurchases: {
      QPointer<UsersOrders> self(this);
      // The details are opened by a member function, so this callback guards the page itself, not
      // just the account.
      showRows<InventoryModel>(tableRowsOf(account_->purchases()), purchaseColumns(), [self](const InventoryModel& p) {
        if (self) self->openPayDetails(p);
      });
      return;
    }
    // Every page number other than sales and purchases shows the expenses. No row callback is
    // given, so a row opens nothing.
    default:
      showRows<VendorExpenseModel>(tableRowsOf(account_->expenses()), expenseColumns());
      return;
  }
}

void UsersOrders::add() { openStatement(); }

// Opens the dialog that asks for the period and gives it a function to fetch the records, which is
// called with the first and last day. Returns null on a page that offers no statement.
QDialog* UsersOrders::openStatement() {
  if (!offersStatement(page())) return nullptr;
  QPointer<PersonAccount> account(account_);
  return GetRecipt::open(window(), page(), [account](const JalaliDate& from, const JalaliDate& to) {
    // Only the part that fits the page is filled, orders for sales and purchases otherwise; the
    // other stays empty. With the account gone, both do.
    GetRecipt::Records records;
    if (!account) return records;
    if (account->page() == account_page::kSales) {
      auto orders = account->statementOrders(from, to);
      // A failed read is written to the log and the statement gets no orders; the dialog itself is
      // not told of the error.
      if (!orders)
        qCWarning(lcStorage).noquote() << "the statement's orders cannot be read:" << orders.error().message;
      else
        records.orders = std::move(*orders);
    } else {
      records.purchases = account->statementPurchases(from, to);
    }
    return records;
  });
}

QDialog* UsersOrders::openPayDetails(const InventoryModel& purchase) {
  // The qualified name is needed: inside the class the plain name means this member, which hides
  // the free function of the same name. A purchase without an id is passed as 0.
  return mezalo::openPayDetails(window(), pageServices(), purchase.id.value_or(0), purchase.cycle_ids);
}

// Asks for the way of settling in a small dialog with a single button. The work is done in the
// button's handler, while this function returns the dialog as soon as it is open.
QDialog* UsersOrders::openSettle() {
  auto* card = new QFrame;
  card->setObjectName(QStringLiteral("settleCard"));
  setRole(card, "card");
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  auto* title = new QLabel(settleDialogTitle(), card);
  title->setObjectName(QStringLiteral("settleTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont f = title->font();
  f.setPixelSize(18);
  f.setBold(true);
  title->setFont(f);
  setTextRole(title, "secondary");
  column->addWidget(title);
  auto* byDefault = new QPushButton(settleWithDefaultAccountText(), card);
  byDefault->setObjectName(QStringLiteral("settleDefaultAccount"));
  byDefault->setCursor(Qt::PointingHandCursor);
  byDefault->setMinimumHeight(40);
  column->addWidget(byDefault);
  QDialog* dialog = openFormDialog(window(), card, QSize(320, 150), QStringLiteral("settleDialog"), 15);
  // Both pointers are guarded because the handler runs later: the page with its account can go
  // while the dialog stands, and the dialog can go while the settling runs.
  QPointer<QDialog> shown(dialog);
  QPointer<PersonAccount> account(account_);
  // The card is the context, so the connection ends with the dialog's content, not with the page.
  connect(byDefault, &QPushButton::clicked, card, [shown, account, byDefault] {
    if (!account || !byDefault->isEnabled()) return;
    // Disabled before the work starts, so a second press cannot settle again. It is not enabled
    // afterwards, since the dialog closes whatever the outcome.
    byDefault->setEnabled(false);
    SettleResult result;
    {
      // The inner block ends the loading guard before a message is shown or the dialog is closed.
      LoadingGuard loading;
      result = account->settleWithDefaultAccount();
    }
    // Three endings: without an account to settle with, the user sees the reason given by the
    // result; when settling stopped part way, the log gets the number of orders already changed
    // and the error, while the user sees a general text; success shows no message.
    if (result.outcome == SettleResult::Outcome::NoAccount) {
      showCustomSnackBar(result.error, true);
    } else if (!result.ok()) {
      qCWarning(lcOrders).noquote() << "settling stopped after" << result.changed << "orders:" << result.error;
      showCustomSnackBar(statusNotStoredText(), true);
    }
    if (shown) shown->accept();
  });
  return dialog;
}

// Describes the sales table. Cells are built from the order alone where possible; the status cell
// also needs the controller for the table's description, and the buttons need the page for its
// window and services.
std::vector<DurvanTableColumn<OrderModel>> UsersOrders::orderColumns() {
  using V = ColumnValue<OrderModel>;
  const ThemeData t = activeTheme();
  QPointer<UsersOrders> self(this);
  // The number and the total are the row's figures, the customer what the
  // row is about; the date stays. Where the list is narrow it gives up the
  // status, then the print and completion buttons: they stand under the
  // row's columns. Where even that does not fit (500 wide) it scrolls
  // sideways to the total and arrives at the order's number, its key.
  std::vector<DurvanTableColumn<OrderModel>> c;
  c.push_back({QString(), {}, [](const OrderModel&) { return new Eye; }});
  c.push_back({QStringLiteral("شناسه سفارش"),
               V::number([](const OrderModel& o) { return static_cast<double>(o.id.value_or(0)); }),
               [](const OrderModel& o) { return accountLinesCell({{o.id ? QString::number(*o.id) : QString()}}); },
               ColumnWeight::key});
  c.push_back({QStringLiteral("تاریخ سفارش"), V::text([](const OrderModel&) { return QString(); }),
               [](const OrderModel& o) { return accountDateCell(o.createdAt); }});
  c.push_back({QStringLiteral("اطلاعات مشتری"), V::text([](const OrderModel&) { return QString(); }),
               [](const OrderModel& o) {
                 // Either part may be missing: without a name the cell says so in words, and
                 // without a phone a single space keeps the second line. The number is made a
                 // left-to-right run so that its digits keep their order inside the right-to-left
                 // text.
                 const QString name = customerName(o);
                 const QString phone = leftToRightRun(customerNumber(o));
                 return accountLinesCell({{name.isEmpty() ? QStringLiteral("بدون اطلاعات") : name},
                                          {phone.isEmpty() ? QStringLiteral(" ") : phone}});
               },
               ColumnWeight::normal, ColumnFit::whoOrWhatColumn()});
  c.push_back({QStringLiteral("مجموع مبلغ"), V::number([](const OrderModel&) { return 0.0; }), [](const OrderModel& o) {
                 // The second line gives the payment state and is coloured by it, with one ink for
                 // paid orders and another for unpaid ones.
                 return accountLinesCell(
                     {{PriceHelper::getPrice(o.orderAmount)},
                      {paymentText(o), 12, isPaid(o) ? FittedLines::Ink::Paid : FittedLines::Ink::Unpaid}});
               }});
  c.push_back({QStringLiteral("وضعیت سفارش"), V::text([](const OrderModel&) { return QString(); }),
               [orders = pageServices().orders](const OrderModel& o) {
                 // Two lines fit a row of 70: the status, then the place with the table.
                 QString place = placeText(o);
                 // The table is added after a dash only when there is one, so an order without a
                 // table shows its place alone.
                 if (const QString table = accountTableLine(orders(), o); !table.isEmpty())
                   place += QStringLiteral(" - ") + table;
                 return accountLinesCell({{statusText(o)}, {place}});
               },
               ColumnWeight::normal, ColumnFit::giveUp(1, "the order's details show its state, place and table")});
  c.push_back({actionsTitle(),
               {},
               [self, t](const OrderModel& o) {
                 auto* cell = new QWidget;
                 auto* line = new QHBoxLayout(cell);
                 line->setContentsMargins(0, 0, 0, 0);
                 line->setSpacing(6);
                 // The buttons act later than this call, so they keep the id and not the order; an
                 // order without one acts on 0.
                 const std::int64_t id = o.id.value_or(0);
                 auto button = [&](AppIcon icon, const QString& label, const QString& hover, const char* name,
                                   std::function<void()> run) {
                   line->addWidget(actionButton(icon, label, hover, name, std::move(run), cell), 0, Qt::AlignCenter);
                 };
                 // This stretch and the one after the buttons keep them in the middle, whether
                 // there is one button or two.
                 line->addStretch(1);
                 button(AppIcon::Print, QStringLiteral("پرینت"), t.primary, "accountPrint", [self, id] {
                   if (self) OrderRowActions::print(self->window(), self->pageServices(), id);
                 });
                 // Printing is there for every order, completion only where the order still allows
                 // it. This is decided when the cell is built, so a changed order needs a rebuild
                 // to gain or lose the button.
                 if (offersCompletion(o))
                   button(AppIcon::Check, QStringLiteral("تکمیل سفارش"), t.canvas, "accountComplete", [self, id] {
                     if (self) OrderRowActions::complete(self->window(), self->pageServices(), id);
                   });
                 line->addStretch(1);
                 return cell;
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(2, "its buttons work as well under the row")});
  return c;
}

std::vector<DurvanTableColumn<InventoryModel>> UsersOrders::purchaseColumns() {
  using R = InventoryModel;
  using V = ColumnValue<R>;
  std::vector<DurvanTableColumn<R>> c;
  // The accessor is copied and called inside the functions below, so the names are looked up in
  // the stock as it is when a cell or value is asked for.
  const auto restaurant = pageServices().restaurant;
  // The same function serves as the column's value and as its cell's text, so what the column
  // holds and what the user reads cannot drift apart.
  const auto name = [restaurant](const R& p) { return accountPurchaseName(restaurant().stock(), p); };
  const auto amount = [restaurant](const R& p) { return accountPurchaseAmount(restaurant().stock(), p); };
  // What was bought, when and for how much stay; where the list is narrow it
  // gives up the quantity, which stands under the row's columns.
  c.push_back({QStringLiteral("خرید"), V::text(name), [name](const R& p) { return textCell(name(p), 2); },
               ColumnWeight::normal, ColumnFit::whoOrWhatColumn()});
  // The value is the day alone, while the cell adds the time of day on a second line.
  c.push_back({QStringLiteral("تاریخ خرید"), V::text([](const R& p) { return getJalali(p.created_at); }),
               [](const R& p) { return accountDateCell(p.created_at); }});
  c.push_back({QStringLiteral("مقدار"), V::text(amount), [amount](const R& p) { return textCell(amount(p), 1); },
               ColumnWeight::normal, ColumnFit::giveUp(1, "the quantity, which the unit and total prices imply")});
  // A purchase without a price is treated as Money() in both the value and the cell, so the cell
  // is not left blank; the total price below does the same.
  c.push_back({QStringLiteral("قیمت واحد"),
               V::money([](const R& p) { return PriceHelper::shown(p.unit_price.value_or(Money())); }),
               [](const R& p) { return textCell(PriceHelper::getPrice(p.unit_price.value_or(Money())), 1); }});
  c.push_back({QStringLiteral("قیمت کل"),
               V::money([](const R& p) { return PriceHelper::shown(p.total_price.value_or(Money())); }),
               [](const R& p) { return textCell(PriceHelper::getPrice(p.total_price.value_or(Money())), 1); }});
  c.push_back({actionsTitle(), {}, [](const R&) { return new Eye; }});
  return c;
}

std::vector<DurvanTableColumn<VendorExpenseModel>> UsersOrders::expenseColumns() {
  using R = VendorExpenseModel;
  using V = ColumnValue<R>;
  // The kind's name is asked from the money records under the expense's own id, with 0 standing in
  // for a missing one. The accessor is copied, so the lambda does not hold the page.
  auto typeName = [restaurant = pageServices().restaurant](const R& e) {
    return qstr(restaurant().money().expenseName(e.id.value_or(0)));
  };
  // A missing description becomes an empty text, the same for the value and for the cell.
  auto description = [](const R& e) { return qstr(e.description.value_or(std::string())); };
  std::vector<DurvanTableColumn<R>> c;
  // The kind says what was spent on; where the list is narrow it gives up
  // the note, which stands under the row's columns.
  c.push_back({QStringLiteral("نوع"), V::text(typeName), [typeName](const R& e) { return textCell(typeName(e), 2); },
               ColumnWeight::normal, ColumnFit::whoOrWhatColumn()});
  c.push_back({QStringLiteral("توضیحات"), V::text(description),
               [description](const R& e) { return textCell(description(e), 2); }, ColumnWeight::normal,
               ColumnFit::giveUp(1, "a note on what the kind already names")});
  c.push_back({QStringLiteral("تاریخ"), V::text([](const R& e) { return getJalali(e.created_at); }),
               [](const R& e) { return accountDateCell(e.created_at); }});
  // The value is the bare amount and the cell its written price; a missing amount counts as
  // Money() in both.
  c.push_back({QStringLiteral("قیمت "), V::money([](const R& e) { return e.amount.value_or(Money()); }),
               [](const R& e) { return textCell(PriceHelper::getPrice(e.amount.value_or(Money())), 1); }});
  return c;
}

}  // namespace mezalo

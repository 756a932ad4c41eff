#include "view/screens/people/users_payment.h"

#include <QPointer>

#include "api/api_response.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/registry.h"
#include "registration.h"
#include "routes/page_ids.h"
#include "view/screens/money/add_user_transaction.h"

namespace mezalo {

namespace {

constexpr int kDatePt = 14;

ManagementListPage::Config peopleLedgerConfig(bool receipts) {
  return {receipts ? QStringLiteral("usersIncome") : QStringLiteral("usersPayment"),
          receipts ? PageId::UsersIncome : PageId::UsersPayment, 0, ManagementListPage::RoundAdd::OnMobileLike};
}

}  // namespace

PeopleLedgerList::PeopleLedgerList(const Services& services, bool receipts, QWidget* parent)
    : ManagementListPage(services, peopleLedgerConfig(receipts), parent),
      receipts_(receipts),
      money_(services.restaurant().money()),
      users_(services.users()),
      openTransaction_([services](QWidget* p, int formType, std::int64_t entryId) {
        openAddUserTransaction(p, services, formType, entryId);
      }) {
  connect(&money_, &RestaurantMoney::changed, this, &PeopleLedgerList::requestRebuild);
  rebuild();
}

void PeopleLedgerList::build() {
  setHeader(receipts_ ? QStringLiteral("لیست دریافت ها") : QStringLiteral("لیست پرداخت ها"),
            QStringLiteral("ثبت انتقال "));
  // A page at a time through SQL: the ledger grows with the history.
  showPages<UserCycleRow>(pageReader<UserCycleRow>(PagedList::PeopleLedger,
                                                   [&money = money_, receipts = receipts_](const ListPageQuery& q) {
                                                     return userCyclePage(money, receipts, q);
                                                   }),
                          tableColumns());
}

// A new payment or receipt; the person selected last stays selected until
// the form clears it.
void PeopleLedgerList::add() {
  if (openTransaction_) openTransaction_(this, receipts_ ? 1 : 0, 0);
}

std::vector<DurvanTableColumn<UserCycleRow>> PeopleLedgerList::tableColumns() {
  using V = ColumnValue<UserCycleRow>;
  QPointer<PeopleLedgerList> self(this);
  std::vector<DurvanTableColumn<UserCycleRow>> c;
  c.push_back({QStringLiteral("تاریخ"), V::text([](const UserCycleRow& r) { return r.dateValue; }),
               [](const UserCycleRow& r) -> QWidget* {
                 auto* cell = new ElidedText(r.date, 1);
                 QFont f = cell->font();
                 f.setPointSize(kDatePt);
                 cell->setFont(f);
                 return cell;
               },
               ColumnWeight::key});
  // The note is the one column that says who paid or was paid.
  c.push_back({QStringLiteral("شرح"), V::text([](const UserCycleRow& r) { return r.description; }),
               [](const UserCycleRow& r) { return textCell(r.description, 2); }, ColumnWeight::normal,
               ColumnFit::whoOrWhatColumn()});
  c.push_back({QStringLiteral("بدهکار"), V::money([](const UserCycleRow& r) { return r.debitValue; }),
               [](const UserCycleRow& r) { return textCell(r.debit, 1); }, ColumnWeight::key});
  // The entries' amounts stand under "بدهکار" (the row's key figure);
  // "بستانکار" stays too, and at 500, where the four do not fit, is reached
  // sideways.
  c.push_back({QStringLiteral("بستانکار"), V::money([](const UserCycleRow& r) { return r.creditValue; }),
               [](const UserCycleRow& r) { return textCell(r.credit, 1); }});
  // Where the list is narrow it gives up the reference, then the edit and
  // delete: they stand under the row's columns; the date, the note and both
  // amounts stay.
  c.push_back({QStringLiteral("ارجاع"), V::text([](const UserCycleRow& r) { return r.reference; }),
               [](const UserCycleRow& r) { return textCell(r.reference, 2); }, ColumnWeight::normal,
               ColumnFit::giveUp(1, "the entry's reference number, looked up rather than read along the list")});
  c.push_back({actionsTitle(),
               {},
               [self](const UserCycleRow& row) {
                 const std::int64_t id = row.entry.id.value_or(0);
                 return actionsCell(
                     [self, id] {
                       if (self) self->editEntry(id);
                     },
                     [self, id] {
                       if (self) self->deleteEntry(id);
                     });
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(2, "its buttons work as well under the row")});
  return c;
}

void PeopleLedgerList::editEntry(std::int64_t entryId) {
  const auto target = selectUserCycleForEdit(money_, users_, entryId);
  if (target && openTransaction_) openTransaction_(this, target->formType, target->entryId);
  requestRebuild();
}

void PeopleLedgerList::deleteEntry(std::int64_t entryId) {
  confirmDeletion(
      FormId::DeletePersonPayment,
      [&money = money_, entryId](FormEditor::ReplyHandler done) {
        money.deleteCycle(userCycleDeletionBody(entryId), std::move(done));
      },
      SentRecord::deleted(
          money_.database(),
          {"financial_cycle", {{"id", entryId}}, QStringLiteral("فهرست دریافت و پرداخت‌ها")}),
      [](const ApiResponse& reply) { showDeleteReply(reply, RefusalShown::ByList); });
}

}  // namespace mezalo

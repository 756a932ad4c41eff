#pragma once

// The money reports of the café (TZ=Asia/Tehran): its profile and
// configuration from the document fixture, paid orders, expenses and stock
// purchases on chosen local days, and the report sources over them.

#include <QDateTime>
#include <string>
#include <vector>

#include "printing/report_export.h"
#include "reports/report_periods.h"
#include "support/document_fixture.h"

namespace testing_support {

// A local time on a Jalali day (a number of days later).
inline mezalo::Timestamp localAt(mezalo::JalaliDate day, int hour, int minute = 0, int addDays = 0) {
  return mezalo::Timestamp::fromDateTime(
      QDateTime(mezalo::fromJalali(day).addDays(addDays), QTime(hour, minute), Qt::LocalTime));
}

inline mezalo::ReportOrder reportOrder(std::int64_t id, const mezalo::Timestamp& at, std::int64_t amount,
                                       const char* payment = "paid", const char* status = "delivered") {
  mezalo::ReportOrder o = mezalo::makeReportOrder(id, status, payment, false, at);
  o.amount = mezalo::Money::whole(amount);
  return o;
}

inline mezalo::VendorExpenseModel expense(std::string description, std::int64_t amount, const mezalo::Timestamp& date,
                                          std::optional<std::int64_t> lifeTime = std::nullopt) {
  mezalo::VendorExpenseModel e;
  e.description = std::move(description);
  e.amount = mezalo::Money::whole(amount);
  e.date = date;
  e.created_at = date;
  e.type = lifeTime ? mezalo::kLongLifeExpenseType : 0;
  e.life_time = lifeTime;
  return e;
}

inline mezalo::InventoryModel stockPurchase(std::int64_t item, std::int64_t total, const mezalo::Timestamp& date) {
  mezalo::InventoryModel p;
  p.item_id = item;
  p.total_price = mezalo::Money::whole(total);
  p.date = date;
  p.created_at = date;
  return p;
}

struct ReportCase {
  DocumentCase documents = cafeDocuments();
  std::vector<mezalo::ReportOrder> orders;
  std::vector<mezalo::VendorExpenseModel> expenses;
  std::vector<mezalo::InventoryModel> purchases;
  std::string periodKind = mezalo::kPeriodMonth;
  mezalo::JalaliDate reportDate{1403, 1, 5};

  // The sources over this case (call again after changing it).
  mezalo::ReportSources sources() {
    documents.bind();
    mezalo::ReportSources s;
    static_cast<mezalo::DocumentSources&>(s) = documents.sources;
    s.periodKind = periodKind;
    s.reportDate = reportDate;
    s.orders = orders;
    s.expenses = expenses;
    s.purchases = purchases;
    return s;
  }

  // `n` paid orders of 1,000 x (i + 1) on the report date.
  void paidOrders(int n) {
    orders.clear();
    for (int i = 0; i < n; ++i) orders.push_back(reportOrder(1000 + i, localAt(reportDate, 12), 1000 * (i + 1)));
  }
};

// The pages of a stream.
inline std::vector<mezalo::doc::Page> pagesOf(const mezalo::doc::PageStream& stream) {
  std::vector<mezalo::doc::Page> out;
  for (std::size_t i = 0; i < stream.count; ++i) out.push_back(stream.page(i));
  return out;
}

}  // namespace testing_support

#pragma once

// The sales report page's state without a window: its two tabs (menu items,
// categories), the period controls over the order controller's shared report
// filter, the rows each tab shows and where each tab's table was left.
//
// Every change of period, single day or range, the page's opening and a
// stored change of orders compute both reports together, in one pass over the
// history (OrderController::getSalesReports), and lay out the rows of both
// tabs once. Anything else the page rebuilds for (a tab, a page, the theme)
// reads the rows made then: nothing is computed or copied again.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controllers/shell/column_values.h"
#include "controllers/shell/management_list.h"
#include "controllers/shell/table_rows.h"
#include "reports/date_range_selection.h"
#include "storage/database_helper.h"
#include "util/money.h"

namespace mezalo {

class OrderController;
class ProductController;
struct OrderSetChange;

// One row of either tab: a menu item or a category with its figures.
struct SalesReportRow {
  std::int64_t id = 0;
  QString name;     // a deleted item's name ends in " (حذف شده)"
  QString picture;  // the picture's address; empty for none
  std::int64_t quantity = 0;
  Money amount;  // stored unit (toman)
};

class SalesReport : public QObject {
  Q_OBJECT
public:
  enum Tab { Items = 0, Categories = 1 };
  static constexpr int kTabs = 2;

  // Where each row's picture lives: the base addresses of menu-item and
  // category pictures (none: no pictures).
  struct PictureBases {
    std::optional<std::string> items;
    std::optional<std::string> categories;
  };

  // Over the controllers and `places` (none: the registered one), which
  // outlive this.
  SalesReport(OrderController& orders, ProductController& products, PictureBases pictures,
              TablePageController* places = nullptr, QObject* parent = nullptr);

  // The fixed tab list: (0, "غذا ها"), (1, "دسته بندی ها").
  static const std::vector<std::pair<int, QString>>& tabs();
  int tab() const { return tab_; }
  // Makes `tab` current: nothing is computed (0 or 1; others are ignored).
  void setTab(int tab);
  ListPlace& place(int tab) { return places_[tab == Categories ? 1 : 0]; }
  ListPlace& place() { return place(tab_); }

  // ---- The controls
  // The period drop-down's hint and labels ("سالانه", "ماهانه", "روزانه"),
  // and the index of the one selected: -1 while the period is a range.
  static QString periodHint() { return QStringLiteral("نوع"); }
  static std::vector<QString> periodLabels();
  int periodIndex() const;
  // "انتخاب تاریخ:" and the selected day as "1403/6/15".
  static QString dayCaption() { return QStringLiteral("انتخاب تاریخ:"); }
  QString dayText() const;
  JalaliDate selectedDay() const;
  static QString rangeCaption() { return QStringLiteral("انتخاب بازه زمانی"); }

  // ---- What changes the figures (both tabs' figures at once)
  // Opening: today becomes the selected day, month and year and the report
  // date (in this order); the period kind stays as it was left.
  DbResult<void> open(JalaliDate today);
  // The drop-down's item `index` (of periodLabels).
  DbResult<void> choosePeriod(int index);
  // A day picked in the single-date picker. While the period is a range the
  // figures cannot change, and none are computed.
  DbResult<void> pickDay(JalaliDate day);
  // What the range picker gave: none (cancelled) changes nothing; a range
  // makes the period "date" over it, computed under the loading overlay.
  DbResult<void> pickRange(const std::optional<DayRange>& range);
  // Both reports for the filter as it stands, and both tabs' rows.
  DbResult<void> recompute();

  // ---- What the tables show
  std::shared_ptr<const TableRows<SalesReportRow>> rows(int tab) const;
  std::shared_ptr<const TableRows<SalesReportRow>> rows() const { return rows(tab_); }
  // The search and sort values: the name; the quantity; the amount times
  // the display currency's factor.
  static ColumnValue<SalesReportRow> nameValue();
  static ColumnValue<SalesReportRow> quantityValue();
  static ColumnValue<SalesReportRow> amountValue();
  // The amount as shown ("80,000 تومان").
  static QString amountText(const SalesReportRow& row);

  // How many times both reports were computed (each a pass over the period).
  std::uint64_t computations() const { return computations_; }

Q_SIGNALS:
  // The figures, the rows or the tab changed: the page lays out again.
  void changed();

private:
  void layRows();
  void ordersStored(const OrderSetChange& change);

  OrderController& orders_;
  ProductController& products_;
  PictureBases pictures_;
  ListPlace places_[kTabs];
  int tab_ = Items;
  std::shared_ptr<const TableRows<SalesReportRow>> rows_[kTabs];
  std::uint64_t computations_ = 0;
  bool recomputePending_ = false;
};

}  // namespace mezalo

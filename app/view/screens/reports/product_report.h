#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "controllers/reports/sales_report.h"
#include "registration.h"
#include "view/base/tables/durvan_table.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace mezalo {

struct Services;

class DurvanScaffold;
class SideBarPanel;

// "/productReport" (the page ProductReport): the sales of each menu item or
// each category over the period the report controls choose. The figures and
// rows come from SalesReport (core); a tab shows the other table, which keeps
// its own page, search, sort and scroll offset.
class ProductReport : public QWidget {
  Q_OBJECT
public:
  static constexpr int kTabHeight = 50;
  static constexpr int kRowHeight = 70;
  static constexpr int kPageSize = 20;
  static constexpr int kPictureSide = 70;

  explicit ProductReport(const Services& services, QWidget* parent = nullptr);
  ~ProductReport() override;

  SalesReport& report() { return *report_; }
  DurvanScaffold* frame() const { return frame_; }
  QLabel* titleLabel() const { return title_; }
  QPushButton* tabButton(int tab) const { return tabs_[tab == SalesReport::Categories ? 1 : 0]; }
  QComboBox* periodBox() const { return period_; }
  QPushButton* dayButton() const { return day_; }
  QPushButton* rangeButton() const { return range_; }
  DurvanTable* table(int tab) const { return tables_[tab == SalesReport::Categories ? 1 : 0]; }
  DurvanTable* currentTable() const { return table(report_->tab()); }
  // Builds of the page since it opened (each lays out the controls and the tables).

  // Lays out the controls and the tables from the report's state (the rows
  // of a tab whose figures did not change are not built again); once per
  // turn of the event loop after the state changed.
  void rebuild();

  // The columns of either tab.
  static std::vector<DurvanTableColumn<SalesReportRow>> columns();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void requestRebuild();
  void showTab();
  void pickDay();
  void pickRange();

  Services services_;
  std::unique_ptr<SalesReport> report_;
  DurvanScaffold* frame_ = nullptr;
  SideBarPanel* sideBar_ = nullptr;
  QLabel* title_ = nullptr;
  std::array<QPushButton*, 2> tabs_{};
  QComboBox* period_ = nullptr;
  QPushButton* day_ = nullptr;
  QPushButton* range_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  std::array<DurvanTable*, 2> tables_{};
  std::array<TableScrollController*, 2> scrolls_{};
  // The rows each table was last built with (a rebuild with the same rows
  // leaves the table as it is).
  std::array<std::shared_ptr<const TableRows<SalesReportRow>>, 2> shown_;
  bool rebuildPending_ = false;
  bool restored_ = false;
};

void registerReportPages(const Services& services);

}  // namespace mezalo

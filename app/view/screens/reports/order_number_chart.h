#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "controllers/dashboard/dashboard_tiles.h"
#include "registration.h"
#include "reports/sales_chart.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

class QAreaSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;

namespace mezalo {

class FinancialReport;

// One best-selling menu item of the chart's strip: its picture (60 by 60,
// corners of 10), the quantity and the name on one line; a box and "Product
// not found" for an item no longer on the menu.
class ChartBestSeller : public QWidget {
  Q_OBJECT
public:
  static constexpr int kPictureSide = 60;
  static constexpr int kWidth = 110;
  ChartBestSeller(const BestSeller& seller, const QString& name, QWidget* parent = nullptr);
  const BestSeller& seller() const { return seller_; }
  QString shownName() const { return name_; }

private:
  BestSeller seller_;
  QString name_;
};

// The sales chart (OrderNumberChart) at the foot of the financial report:
// the title, the period drop-down and the date button; the delivered orders
// per month, day or hour of the selected period as one line over a filled
// area (SalesChartLine, core); then the period's best sellers. It reads the
// order controller's sales report, which FinancialReport computes when the
// selected date or the period kind changes.
class OrderNumberChart : public QWidget {
  Q_OBJECT
public:
  static constexpr int kControlWidth = 200;
  static constexpr int kControlHeight = 40;
  static constexpr int kControlGap = 50;
  static constexpr int kStripHeight = 125;
  static constexpr double kAspect = 1.7;
  static constexpr int kAnimationMs = 150;
  static constexpr int kLineWidth = 5;

  OrderNumberChart(const Services& services, FinancialReport& report, QWidget* parent = nullptr);

  QLabel* titleLabel() const { return title_; }
  QComboBox* periodBox() const { return period_; }
  QPushButton* dateButton() const { return date_; }
  QChartView* view() const { return view_; }
  QChart* chart() const { return chart_; }
  QAreaSeries* area() const { return area_; }
  QLineSeries* line() const { return upper_; }
  QCategoryAxis* yAxis() const { return yAxis_; }
  const SalesChartLine& shownLine() const { return shown_; }
  // Side by side (from 950 pixels of window width) or one above the other.
  bool controlsSideBySide() const { return sideBySide_; }
  QLabel* noDataLabel() const { return noData_; }
  std::vector<ChartBestSeller*> bestSellers() const;

  // Shows the order controller's report and the controls' state.
  void rebuild();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void showLine(const SalesChartLine& line, const std::string& periodKind);
  void showBestSellers();
  void arrangeControls();
  void pickDay();

  Services services_;
  FinancialReport& report_;
  QLabel* title_ = nullptr;
  QBoxLayout* controls_ = nullptr;
  QComboBox* period_ = nullptr;
  QPushButton* date_ = nullptr;
  QChart* chart_ = nullptr;
  QChartView* view_ = nullptr;
  QLineSeries* upper_ = nullptr;
  QAreaSeries* area_ = nullptr;
  QCategoryAxis* xAxis_ = nullptr;
  QCategoryAxis* yAxis_ = nullptr;
  QLabel* bestTitle_ = nullptr;
  QLabel* noData_ = nullptr;
  QScrollArea* strip_ = nullptr;
  QWidget* stripBody_ = nullptr;
  SalesChartLine shown_;
  std::string shownKind_;
  bool lineShown_ = false;
  OrderedCounts shownBest_;
  bool bestShown_ = false;
  bool sideBySide_ = true;
};

}  // namespace mezalo

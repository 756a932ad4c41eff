/*
 * Draws the sales line of the chosen period and, below it, a strip of the best selling items. The
 * period box and the date button write to a FinancialReport borrowed from the owner, and the chart
 * does not listen to that report: whoever owns it calls rebuild after a change. rebuild reads the
 * orders' month report and treats line and strip apart, renewing each only when its data differ
 * from what is shown. A change of the menu renews the strip alone, and the chart's height follows
 * its width.
 */
#include "view/screens/reports/order_number_chart.h"

#include <QAreaSeries>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "controllers/menu/menu_lists.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/reports/financial_report.h"
#include "controllers/shell/localization_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "view/base/controls/custom_image.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/controls/text_label.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

void logChartFailure(const DbResult<void>& done) {
  if (!done) qCWarning(lcUi).noquote() << "the sales chart could not be computed:" << done.error().message;
}

// The name of a best seller: its translation for the current language,
// else its own name.
QString bestSellerName(const BestSeller& seller) {
  // An item that is no longer on the menu has no name to translate, so a fixed text stands in.
  if (!seller.found) return QStringLiteral("Product not found");
  if (Registry::instance().isRegistered<LocalizationController>()) {
    const QString translated = mezalo::find<LocalizationController>().translate(
        seller.foodId, Json{{"name", seller.name.toStdString()}}, QStringLiteral("food"));
    if (!translated.isEmpty()) return translated;
  }
  return seller.name;
}

// How far before its first value the axis starts when a label stands on
// that value, in the axis' units (months of the year).
constexpr double kLeadBeforeFirstLabel = 0.75;

void setCategories(QCategoryAxis* axis, const std::vector<std::pair<QString, double>>& labels) {
  // The labels come as a copy, so removing from the axis while walking through them is sound.
  for (const QString& label : axis->categoriesLabels()) axis->remove(label);
  // append ignores a label the axis already has and a value not above the last one, so labels must
  // arrive with distinct texts and rising values. Old labels left in place would therefore block
  // new ones.
  for (const auto& [label, at] : labels) axis->append(label, at);
}

}  // namespace

// ---- ChartBestSeller ---------------------------------------------------------

ChartBestSeller::ChartBestSeller(const BestSeller& seller, const QString& name, QWidget* parent)
    : QWidget(parent), seller_(seller), name_(name) {
  setObjectName(QStringLiteral("chartBestSeller%1").arg(seller.foodId));
  setFixedWidth(kWidth);
  auto* column = new QVBoxLayout(this);
  // 60 + 2 x 18 + a little: within the strip's 125 with its scroll bar.
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  QWidget* picture = nullptr;
  if (seller.found) {
    auto* image = new CustomImage(seller.image, kPictureSide, kPictureSide, this);
    image->setObjectName(QStringLiteral("chartBestSellerPicture"));
    picture = image;
  } else {
    // An item without a menu entry gets a plain box of the picture's size, so its quantity and
    // name line up with the neighbouring tiles.
    auto* box = new RoundedBox(this);
    box->setFill(QColor(activeTheme().secondaryHeader));
    box->setRadius(10);
    box->setFixedSize(kPictureSide, kPictureSide);
    picture = box;
  }
  column->addWidget(picture, 0, Qt::AlignHCenter);
  auto* quantity = new QLabel(QString::number(seller.quantity), this);
  quantity->setObjectName(QStringLiteral("chartBestSellerQuantity"));
  quantity->setAlignment(Qt::AlignCenter);
  setTextRole(quantity, "secondary");
  column->addWidget(quantity);
  auto* label = new FittedLabel(name, this);
  label->setObjectName(QStringLiteral("chartBestSellerName"));
  QFont f = label->font();
  f.setPixelSize(14);
  f.setBold(true);
  label->setFont(f);
  label->setAlignment(Qt::AlignCenter);
  setTextRole(label, "secondary");
  column->addWidget(label);
}

// ---- OrderNumberChart --------------------------------------------------------

OrderNumberChart::OrderNumberChart(const Services& services, FinancialReport& report, QWidget* parent)
    : QWidget(parent), services_(services), report_(report) {
  setObjectName(QStringLiteral("orderNumberChart"));
  const ThemeData t = activeTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  title_ = textLabel(QStringLiteral("گزارش فروش "), 20, true, this);
  title_->setObjectName(QStringLiteral("orderNumberChartTitle"));
  column->addWidget(title_);

  controls_ = new QBoxLayout(QBoxLayout::LeftToRight);
  controls_->setSpacing(kControlGap);
  period_ = new QComboBox(this);
  period_->setObjectName(QStringLiteral("orderNumberChartPeriod"));
  period_->setPlaceholderText(QStringLiteral("نوع"));
  for (const QString& label : FinancialReport::periodLabels()) period_->addItem(label);
  period_->setFixedSize(kControlWidth, kControlHeight);
  // activated is sent for the user's pick only; the setCurrentIndex in rebuild does not come back
  // here as a new choice.
  connect(period_, &QComboBox::activated, this, [this](int index) { logChartFailure(report_.choosePeriod(index)); });
  date_ = new QPushButton(this);
  date_->setObjectName(QStringLiteral("orderNumberChartDate"));
  date_->setFixedSize(kControlWidth, kControlHeight);
  date_->setCursor(Qt::PointingHandCursor);
  connect(date_, &QPushButton::clicked, this, &OrderNumberChart::pickDay);
  controls_->addWidget(period_);
  controls_->addWidget(date_);
  controls_->addStretch(1);
  column->addLayout(controls_);

  chart_ = new QChart;
  chart_->legend()->hide();
  chart_->setBackgroundVisible(false);
  chart_->setAnimationOptions(QChart::SeriesAnimations);
  chart_->setAnimationDuration(kAnimationMs);
  chart_->setPlotAreaBackgroundVisible(true);
  chart_->setPlotAreaBackgroundBrush(Qt::transparent);
  chart_->setPlotAreaBackgroundPen(QPen(QColor(t.divider), 1));
  upper_ = new QLineSeries;
  // With no lower series given, the fill reaches from the line down to the x axis.
  area_ = new QAreaSeries(upper_);
  upper_->setParent(area_);  // the area series draws its line but does not own it
  QColor ink(t.primary);
  area_->setPen(QPen(ink, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QColor fill = ink;
  fill.setAlpha(70);
  area_->setBrush(fill);
  area_->setPointsVisible(false);
  chart_->addSeries(area_);
  xAxis_ = new QCategoryAxis;
  yAxis_ = new QCategoryAxis;
  for (QCategoryAxis* axis : {xAxis_, yAxis_}) {
    // Puts each label at its own value. By default a category axis centres the label in the
    // stretch between two values, which would shift it away from its point.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setGridLineVisible(false);
    axis->setLabelsColor(QColor(t.schemeSecondary));
  }
  QFont left = font();
  left.setPixelSize(15);
  left.setBold(true);
  yAxis_->setLabelsFont(left);
  QFont bottom = font();
  bottom.setPixelSize(16);
  bottom.setBold(true);
  xAxis_->setLabelsFont(bottom);
  chart_->addAxis(xAxis_, Qt::AlignBottom);
  chart_->addAxis(yAxis_, Qt::AlignLeft);
  // An axis can be attached only when it and the series are both in the chart, so addSeries and
  // addAxis have to come before this.
  area_->attachAxis(xAxis_);
  area_->attachAxis(yAxis_);
  view_ = new QChartView(chart_, this);
  view_->setObjectName(QStringLiteral("orderNumberChartView"));
  view_->setRenderHint(QPainter::Antialiasing);
  // Set on the view itself, so the plot does not take over the page's right-to-left direction.
  view_->setLayoutDirection(Qt::LeftToRight);
  view_->setMinimumHeight(120);
  view_->setBackgroundBrush(Qt::NoBrush);
  view_->setFrameShape(QFrame::NoFrame);
  column->addWidget(view_);

  bestTitle_ = textLabel(QStringLiteral("پرفروش ترین محصولات"), 20, true, this);
  bestTitle_->setObjectName(QStringLiteral("orderNumberChartBestTitle"));
  column->addWidget(bestTitle_);
  noData_ = new QLabel(QStringLiteral("دیتایی وجود ندارد"), this);
  noData_->setObjectName(QStringLiteral("orderNumberChartNoData"));
  noData_->setAlignment(Qt::AlignCenter);
  setTextRole(noData_, "secondary");
  column->addWidget(noData_);
  strip_ = new QScrollArea(this);
  strip_->setObjectName(QStringLiteral("orderNumberChartStrip"));
  strip_->setFixedHeight(kStripHeight);
  strip_->setFrameShape(QFrame::NoFrame);
  strip_->setWidgetResizable(true);
  strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(strip_, "transparent");
  column->addWidget(strip_);

  // A change of the menu changes the tiles (a name, a picture, an item gone), not the report.
  connect(&services_.products(), &ProductController::changed, this, [this] {
    // The sales figures may be the same as before, and rebuild would then keep the old tiles;
    // clearing the flag makes it build them anew.
    bestShown_ = false;
    rebuild();
  });
  rebuild();
}

std::vector<ChartBestSeller*> OrderNumberChart::bestSellers() const {
  std::vector<ChartBestSeller*> out;
  // No strip has been built yet, so there is nothing to list.
  if (!stripBody_) return out;
  for (ChartBestSeller* tile : stripBody_->findChildren<ChartBestSeller*>(Qt::FindDirectChildrenOnly))
    out.push_back(tile);
  // Sorted by the place that showBestSellers gave each tile, so the result follows the order of
  // the sellers and not that of the child list.
  std::stable_sort(out.begin(), out.end(), [](ChartBestSeller* a, ChartBestSeller* b) {
    return a->property("place").toInt() < b->property("place").toInt();
  });
  return out;
}

// Brings the controls and both displays in line with the report. It is cheap to call often, as
// equal data leave the line and the strip untouched.
void OrderNumberChart::rebuild() {
  auto& orders = services_.orders();
  const int index = report_.periodIndex();
  if (period_->currentIndex() != index) period_->setCurrentIndex(index);  // -1: the hint, no selection
  date_->setText(report_.dayText());
  arrangeControls();
  const OrderMonthReport& sales = orders.orderMonthReport();
  const std::string kind = orders.reportScope().orderNumberType();
  SalesChartLine line = salesChartLine(kind, report_.selectedDay(), sales.report);
  // lineShown_ forces the first drawing: an empty first line would equal the empty shown_, and the
  // axes would never get their ranges and labels. The kind is compared as well, since two periods
  // can have equal points but different labels.
  if (!lineShown_ || line.points != shown_.points || kind != shownKind_) showLine(line, kind);
  // bestShown_ serves the same end: with nothing sold, the first list equals the empty shownBest_,
  // yet the note and the strip still need their visibility set.
  if (!bestShown_ || !(sales.bestSelling == shownBest_)) {
    shownBest_ = sales.bestSelling;
    bestShown_ = true;
    showBestSellers();
  }
}

void OrderNumberChart::showLine(const SalesChartLine& line, const std::string& periodKind) {
  lineShown_ = true;
  shown_ = line;
  shownKind_ = periodKind;
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(line.points.size()));
  for (const auto& [x, y] : line.points) points.append(QPointF(x, static_cast<double>(y)));
  // Swaps all points in one step, so the chart never shows a mix of the old line and the new.
  upper_->replace(points);
  // A label on the axis' first value would stand half outside the plot and
  // the chart leaves it out (the year's first month): the axis then starts a
  // little before it.
  const bool labelAtStart = !line.bottomLabels.empty() && line.bottomLabels.front().first <= 0;
  // With a first label at 0 the axis runs from -0.75 to xMax; with the first label at 1 it starts
  // at 0. The points keep their values in both cases, only the visible range grows.
  xAxis_->setRange(labelAtStart ? -kLeadBeforeFirstLabel : 0, line.xMax);
  yAxis_->setRange(0, line.yMax);
  std::vector<std::pair<QString, double>> bottom;
  // The line gives position before text, while setCategories takes text before position, so each
  // pair is turned round here and again for the left labels.
  for (const auto& [x, text] : line.bottomLabels) bottom.emplace_back(text, x);
  setCategories(xAxis_, bottom);
  std::vector<std::pair<QString, double>> left;
  for (const auto& [y, text] : line.leftLabels) left.emplace_back(text, static_cast<double>(y));
  setCategories(yAxis_, left);
}

// Builds a whole new strip from shownBest_, which rebuild has to set beforehand, joined with the
// present menu for names and pictures.
void OrderNumberChart::showBestSellers() {
  const auto sellers =
      mezalo::bestSellers(shownBest_, services_.products().products(), productPictureBase(services_.splash()));
  auto* body = new QWidget;
  setRole(body, "transparent");
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  int place = 0;
  for (const BestSeller& seller : sellers) {
    if (!seller.found) qCDebug(lcUi) << "best seller not on the menu:" << seller.foodId;
    auto* tile = new ChartBestSeller(seller, bestSellerName(seller), body);
    // Numbered from 0 in the order of the sellers; bestSellers() sorts by this property.
    tile->setProperty("place", place++);
    row->addWidget(tile);
  }
  // Takes up the spare width, so a few tiles stay together at the start of the strip instead of
  // spreading over it.
  row->addStretch(1);
  strip_->setWidget(body);  // the previous strip is deleted
  // Must follow the setWidget call at once: the old body is gone by now, and bestSellers() reads
  // through this pointer.
  stripBody_ = body;
  // The tiles whole above the scroll bar, which takes its own height below
  // them when the strip is wider than the page.
  const int scrollBar =
      strip_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, strip_->horizontalScrollBar());
  // Tiles 112 high with a scroll bar of 16 give 112 + 16 + 2 = 130, which outgrows a strip of 125;
  // lower tiles leave it at kStripHeight.
  strip_->setFixedHeight(std::max(kStripHeight, body->sizeHint().height() + scrollBar + 2));
  // The note and the strip exclude each other: one of them is shown, depending on whether there is
  // anything to list.
  noData_->setVisible(sellers.empty());
  strip_->setVisible(!sellers.empty());
}

void OrderNumberChart::arrangeControls() {
  const QWidget* w = window();
  // Goes by the window's width, as the page does for its columns. The chart's own width counts
  // only while it has no window around it.
  const bool side = PlatformHelper::isDesktopLike(w && w != this ? w->width() : width());
  sideBySide_ = side;
  // A box layout lays out along the reading direction itself.
  const auto direction = side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  // Runs on every resize and rebuild, so the direction is set only when it really changes.
  if (controls_->direction() != direction) controls_->setDirection(direction);
  controls_->setSpacing(side ? kControlGap : 10);
}

void OrderNumberChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The chart keeps its aspect: as high as its width over 1.7.
  const int height = static_cast<int>(std::lround(view_->width() / kAspect));
  // A width of 850 gives a height of 500; a width of 170 would give 100 and is held at 120. The
  // new height resizes this widget again, but the width is then the same and the height stays put,
  // so the round ends there.
  if (view_->height() != height) view_->setFixedHeight(std::max(120, height));
  arrangeControls();
}

void OrderNumberChart::pickDay() {
  QPointer<OrderNumberChart> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(fromJalali(report_.selectedDay())), [self](std::optional<QDate> day) {
    // The guarded pointer covers a chart deleted while the date dialog was open, and no day means
    // no change. The new line arrives when the report's owner calls rebuild.
    if (self && day) logChartFailure(self->report_.pickDay(toJalali(*day)));
  });
}

}  // namespace mezalo

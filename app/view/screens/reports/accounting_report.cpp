/*
 * Shows nine amounts (income, expense and profit by day, month and year) with a date button and a
 * sales chart, fed by one FinancialReport that the page owns and lends to the chart. A change of
 * the report or the theme, or a resize that flips the layout, goes through requestRebuild, which
 * gathers a burst of causes into one rebuild on the next turn of the event loop. That rebuild lays
 * out new tiles only when the layout or the theme differs and otherwise just hands them their
 * amounts. The tiles' own width measure also decides whether four columns fit.
 */
#include "view/screens/reports/accounting_report.h"

#include <algorithm>
#include <cmath>

#include <QEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "routes/page_ids.h"
#include "util/price_helper.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/controls/text_label.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/page_factory.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/clear_layout.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/reports/export_data.h"
#include "view/screens/reports/order_number_chart.h"

namespace mezalo {

namespace {

constexpr int kAccountingControlHeight = 40;
// The body's margins and the grid's spacing around the figures.
constexpr int kBodyMargin = 20;
constexpr int kColumnSpacing = 16;
const char* const kAccountingPeriods[3] = {"day", "month", "year"};

// A failure is only logged: the page goes on showing what the report holds.
void logFinancialFailure(const DbResult<void>& done) {
  if (!done) qCWarning(lcUi).noquote() << "the financial report could not be computed:" << done.error().message;
}

QString periodWordOf(int period) {
  switch (period) {
    case 0:
      return QStringLiteral("روزانه");
    case 1:
      return QStringLiteral("ماهانه");
    default:
      return QStringLiteral("سالانه");
  }
}

// Kinds other than 0 and 1 read as profit and periods other than 0 and 1 as the year, so callers
// keep both within 0 to 2. Kind 2 with period 1, for instance, gives f.profit().month.
Money figureOf(const FinancialFigures& f, int kind, int period) {
  const PeriodTotals totals = kind == 0 ? f.income : kind == 1 ? f.expense : f.profit();
  return period == 0 ? totals.day : period == 1 ? totals.month : totals.year;
}

}  // namespace

// ---- ReportWidget ------------------------------------------------------------

ReportWidget::Assets ReportWidget::assetsOf(const char* period) {
  const QString p = QString::fromLatin1(period);
  // The braces fill Assets in the order dark, light, hovered, so the "onNotHover" picture is the
  // one for the dark theme. A word that is neither "day" nor "month" gets the year's pictures.
  if (p == QLatin1String("day"))
    return {QStringLiteral("assets/image/clock_onNotHover.png"), QStringLiteral("assets/image/clock_light.png"),
            QStringLiteral("assets/image/clock_onHover.png")};
  if (p == QLatin1String("month"))
    return {QStringLiteral("assets/image/calender_onNotHover.png"), QStringLiteral("assets/image/calender_light.png"),
            QStringLiteral("assets/image/calender_onHover.png")};
  return {QStringLiteral("assets/image/year_onNotHover.png"), QStringLiteral("assets/image/year_calender_light.png"),
          QStringLiteral("assets/image/year_onHover.png")};
}

ReportWidget::ReportWidget(const QString& icon, const QString& hoverIcon, Money value, QWidget* parent)
    : QWidget(parent), icon_(icon), hoverIcon_(hoverIcon), value_(value) {
  setAttribute(Qt::WA_Hover);
  setMaximumWidth(kWidth);
  setFixedHeight(kHeight);
  // Preferred lets a layout shrink the tile from sizeHint down to minimumSizeHint; the height
  // never gives way.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  updateTip();
}

void ReportWidget::setValue(Money value) {
  // Every rebuild passes all nine amounts, so an unchanged one stops here and costs no layout or
  // repaint.
  if (value == value_) return;
  value_ = value;
  updateTip();
  updateGeometry();  // a longer amount asks the layout for more room
  update();
}

QString ReportWidget::valueText() const { return PriceHelper::getPrice(value_); }

QColor ReportWidget::background() const {
  const ThemeData t = activeTheme();
  return QColor(hovered_ ? t.primary : t.card);
}

namespace {
// The room a tile leaves its amount: the picture and the paddings around both.
constexpr int kTileChrome = ReportWidget::kIconSide + 48;
}  // namespace

QFont ReportWidget::valueFont() const {
  QFont f = font();
  f.setPixelSize(kValuePx);
  f.setBold(true);
  return f;
}

// Goes negative once the tile is narrower than its 40 + 48 = 88 pixels of picture and padding;
// drawnFont and drawnText both allow for that.
int ReportWidget::textRoom() const { return width() - kTileChrome; }

// Static, so that columnsFit can ask before any tile exists. The size and weight must match
// valueFont, or the answer would not fit what is painted. A text 120 pixels wide needs 120 + 88 +
// 2 = 210.
int ReportWidget::neededWidth(const QString& text, const QFont& base) {
  QFont f = base;
  f.setPixelSize(kValuePx);
  f.setBold(true);
  return QFontMetrics(f).horizontalAdvance(text) + kTileChrome + 2;
}

// The amount's need, kept between 150 and 300: a text of 50 pixels needs 140 and gets 150, one of
// 230 needs 320 and gets 300, after which drawnFont has to shrink it.
QSize ReportWidget::minimumSizeHint() const {
  return {std::clamp(neededWidth(valueText(), font()), 150, int(kWidth)), kHeight};
}

QFont ReportWidget::drawnFont() const {
  QFont f = valueFont();
  const int room = textRoom();
  const int whole = QFontMetrics(f).horizontalAdvance(valueText());
  // With no room at all no size would fit, so the search is skipped and the full size returned.
  if (whole <= room || room <= 0) return f;
  // A little smaller while it is still easy to read; the pixel size that fits.
  const int least = int(std::ceil(kValuePx * FittedLines::kLeastScale));
  // Full size was measured just above, so the search starts one pixel below it. Going downwards,
  // the first size that fits is also the largest.
  for (int px = kValuePx - 1; px >= least; --px) {
    f.setPixelSize(px);
    if (QFontMetrics(f).horizontalAdvance(valueText()) <= room) return f;
  }
  // Even the smallest size is too wide here; drawnText then cuts the amount with an ellipsis.
  f.setPixelSize(least);
  return f;
}

// Measured with the very font that paintEvent uses, so the cut falls where the painted text ends.
// A text that fits comes back unchanged, and updateTip relies on that to tell whether anything was
// elided.
QString ReportWidget::drawnText() const {
  return QFontMetrics(drawnFont()).elidedText(valueText(), Qt::ElideRight, std::max(0, textRoom()));
}

void ReportWidget::updateTip() {
  // An amount elided in a narrow tile: the whole text is the hover.
  setToolTip(drawnText() != valueText() ? valueText() : QString());
}

void ReportWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Whether the amount is elided depends on the width, so the tip is worked out again after each
  // resize.
  updateTip();
}

void ReportWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ThemeData t = activeTheme();
  p.setPen(Qt::NoPen);
  p.setBrush(background());
  p.drawRoundedRect(rect(), kRadius, kRadius);
  // Right to left: the picture at the start (right), the amount after it.
  const QRect iconBox(width() - 16 - kIconSide, (height() - kIconSide) / 2, kIconSide, kIconSide);
  // The picture is requested at 80 and scaled by drawPixmap into the 40-pixel box, which leaves
  // detail to spare on dense screens.
  p.drawPixmap(iconBox, PaintedIcons::reportTile(shownIcon(), kIconSide * 2));
  p.setFont(drawnFont());
  p.setPen(hovered_ ? QColor(Qt::white) : QColor(t.schemeSecondary));
  // On a tile 300 wide the text box runs from 16 to 228 and the picture from 244 to 284, so 16
  // pixels stay free on both sides of each. kTileChrome counts those three gaps and the picture;
  // change them together.
  const QRect textBox(16, 0, textRoom(), height());
  // AlignAbsolute keeps AlignRight on the right; without it a right-to-left layout would mirror
  // the amount to the left.
  p.drawText(textBox, Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignRight, drawnText());
}

// The background, the picture and the text colour are all derived from hovered_ while painting, so
// flipping it and repainting is enough.
void ReportWidget::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void ReportWidget::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

// ---- AccountingReport --------------------------------------------------------

AccountingReport::AccountingReport(const Services& services, QWidget* parent)
    : QWidget(parent),
      services_(services),
      report_(std::make_unique<FinancialReport>(services.orders(), services.restaurant())) {
  setObjectName(QStringLiteral("accountingReport"));
  auto* body = new QWidget;
  setRole(body, "transparent");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(kBodyMargin, 16, kBodyMargin, 16);
  column->setSpacing(16);

  auto* dateRow = new QHBoxLayout;
  date_ = new QPushButton(body);
  date_->setObjectName(QStringLiteral("accountingReportDate"));
  date_->setFixedHeight(kAccountingControlHeight);
  date_->setMinimumWidth(140);
  date_->setCursor(Qt::PointingHandCursor);
  connect(date_, &QPushButton::clicked, this, &AccountingReport::pickDay);
  // Aligned to the end: the left, right to left.
  dateRow->addStretch(1);
  dateRow->addWidget(date_);
  column->addLayout(dateRow);

  // A lasting holder between the date row and the divider: layFigures swaps the widget inside it,
  // and the figures keep their place in the column.
  figures_ = new QWidget(body);
  figures_->setObjectName(QStringLiteral("accountingReportFigures"));
  figuresHolder_ = new QVBoxLayout(figures_);
  figuresHolder_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(figures_);

  auto* divider = new QFrame(body);
  divider->setObjectName(QStringLiteral("accountingReportDivider"));
  divider->setFixedHeight(1);
  setRole(divider, "divider");
  column->addWidget(divider);

  // The chart borrows the page's report by reference, so its date button and the one above set the
  // same selected day.
  chart_ = new OrderNumberChart(services_, *report_, body);
  column->addWidget(chart_);
  column->addStretch(1);

  // The body scrolls as one list.
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("accountingReportScroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // There is no sideways scrolling, so a body wider than the viewport would be cut off; columnsFit
  // tells when four columns would be too wide.
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll_, "transparent");
  scroll_->setWidget(body);
  // The page's own width decides the layout: it narrows when the side bar
  // opens beside it, not only when the window does.
  scroll_->viewport()->installEventFilter(this);

  sideBar_ = new SideBarPanel(SideBar::selectionForPage(PageId::AccountingReport));
  frame_ = new DurvanScaffold(scroll_, sideBar_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);

  connect(report_.get(), &FinancialReport::changed, this, &AccountingReport::requestRebuild);
  if (Registry::instance().isRegistered<ThemeController>())
    connect(&services_.theme(), &ThemeController::changed, this, [this] {
      // The export buttons need this too: exportButton colours their icons with the primary colour
      // of the moment they are made.
      laid_ = false;  // the tiles take the other set of pictures
      requestRebuild();
    });
  // Lays everything out at once from the report's starting state, so the page has its tiles before
  // the report is opened for today.
  rebuild();
  // After the first frame: today, the figures and the chart for it.
  QTimer::singleShot(0, this, [this] { logFinancialFailure(report_->open(jalaliToday())); });
}

AccountingReport::~AccountingReport() = default;

QString AccountingReport::reportName(int kind, const QString& periodWord) {
  const QString head = kind == 0   ? QStringLiteral("آمار درامد ")
                       : kind == 1 ? QStringLiteral("آمار هزینه ")
                                   : QStringLiteral("آمار سود ");
  return head + periodWord + QLatin1Char(' ');
}

// Null for a kind or period outside 0 to 2, and also where the tile has been deleted, since tiles_
// holds guarded pointers.
ReportWidget* AccountingReport::tile(int kind, int period) const {
  if (kind < 0 || kind > 2 || period < 0 || period > 2) return nullptr;
  return tiles_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(period)];
}

// Three buttons in the wide layout, one a kind; nine in the narrow one, where each kind comes back
// under every period. Deleted buttons are skipped.
std::vector<std::pair<QPushButton*, int>> AccountingReport::exportButtons() const {
  std::vector<std::pair<QPushButton*, int>> out;
  for (const auto& [button, kind] : exports_)
    if (button) out.emplace_back(button.data(), kind);
  return out;
}

// Seven in the wide layout, the empty corner caption included, and nine in the narrow one.
std::vector<QLabel*> AccountingReport::captions() const {
  std::vector<QLabel*> out;
  for (const auto& c : captions_)
    if (c) out.push_back(c.data());
  return out;
}

void AccountingReport::exportData(int kind) { ExportData::openFor(kind, services_.orders(), this); }

QPushButton* AccountingReport::exportButton(int kind, QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("دریافت خروجی"), parent);
  button->setObjectName(QStringLiteral("accountingExport%1").arg(kind));
  button->setIcon(AppIcons::icon(AppIcon::Download, 18, QColor(activeTheme().primary)));
  button->setCursor(Qt::PointingHandCursor);
  button->setFixedHeight(36);
  setRole(button, "link");
  connect(button, &QPushButton::clicked, this, [this, kind] { exportData(kind); });
  // The button enters itself in the list, as caption() does with its labels, so layFigures has to
  // empty both lists before it builds again.
  exports_.emplace_back(button, kind);
  return button;
}

QLabel* AccountingReport::caption(const QString& text, QWidget* parent) {
  auto* label = styledText(new FittedLabel(text, parent), kCaptionPx, true);
  captions_.emplace_back(label);
  return label;
}

// Builds for the layout that wide_ names, so the caller sets wide_ first. laid_ and dark_ record
// what was built, for rebuild to compare with later. The tiles start with an empty Money and get
// their amounts from rebuild straight afterwards.
void AccountingReport::layFigures() {
  laid_ = true;
  dark_ = activeTheme().dark;
  // Cleared by hand rather than left to the guarded pointers, which turn null only when a widget
  // is really deleted and would stay behind as dead entries.
  exports_.clear();
  captions_.clear();
  for (auto& kinds : tiles_) kinds = {};
  clearLayout(figuresHolder_);
  auto* holder = new QWidget(figures_);
  holder->setObjectName(wide_ ? QStringLiteral("accountingReportColumns") : QStringLiteral("accountingReportGroups"));
  const auto makeTile = [&](int kind, int period, QWidget* parent) {
    const ReportWidget::Assets a = ReportWidget::assetsOf(kAccountingPeriods[period]);
    auto* t = new ReportWidget(dark_ ? a.dark : a.light, a.hovered, Money(), parent);
    t->setObjectName(QStringLiteral("accountingTile%1_%2").arg(kind).arg(period));
    tiles_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(period)] = t;
    return t;
  };
  if (wide_) {
    // Four columns, of widths 1, 2, 2 and 2: the periods' captions, then
    // income, expense and profit, each captioned over its export button.
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kColumnSpacing);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(0, 1);
    const QString heads[3] = {QStringLiteral("آمار درامد"), QStringLiteral("آمار هزینه"), QStringLiteral("آمار سود")};
    grid->addWidget(caption(QString(), holder), 0, 0);
    for (int kind = 0; kind < 3; ++kind) {
      // The stretches 1, 2, 2 and 2 are the sevenths that columnsFit reckons with; a change here
      // needs the same change there.
      grid->setColumnStretch(kind + 1, 2);
      auto* head = new QWidget(holder);
      auto* headColumn = new QVBoxLayout(head);
      headColumn->setContentsMargins(0, 0, 0, 0);
      headColumn->addWidget(caption(heads[kind], head));
      headColumn->addWidget(exportButton(kind, head), 0, Qt::AlignRight);
      grid->addWidget(head, 0, kind + 1);
    }
    for (int period = 0; period < 3; ++period) {
      grid->addWidget(caption(periodWordOf(period), holder), period + 1, 0);
      // Row 0 and column 0 hold the captions, hence the + 1 on both: the month's expense (kind 1,
      // period 1) stands in row 2, column 2.
      for (int kind = 0; kind < 3; ++kind) grid->addWidget(makeTile(kind, period, holder), period + 1, kind + 1);
    }
  } else {
    // Day, month and year, each with income, expense and profit.
    auto* groups = new QVBoxLayout(holder);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(10);
    for (int period = 0; period < 3; ++period) {
      for (int kind = 0; kind < 3; ++kind) {
        auto* head = new QHBoxLayout;
        head->addWidget(caption(reportName(kind, periodWordOf(period)), holder), 1);
        // The button knows only its kind, so the three buttons of a kind open the same dialog
        // whichever period they stand under.
        head->addWidget(exportButton(kind, holder));
        groups->addLayout(head);
        groups->addWidget(makeTile(kind, period, holder));
      }
      if (period < 2) groups->addSpacing(12);
    }
  }
  figuresHolder_->addWidget(holder);
}

// Putting the work off also keeps layFigures from replacing widgets in the middle of a resize or a
// signal. The timer is bound to this page, so nothing runs if the page goes first.
void AccountingReport::requestRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the rebuild, so that a change arriving during it queues another pass instead
    // of being lost.
    rebuildPending_ = false;
    rebuild();
  });
}

bool AccountingReport::columnsFit(int width) const {
  // Columns of widths 1, 2, 2 and 2: a tile has two sevenths of what the
  // margins and the spacing leave.
  const int tileWidth = std::min(int(ReportWidget::kWidth), (width - 2 * kBodyMargin - 3 * kColumnSpacing) * 2 / 7);
  const FinancialFigures& f = report_->figures();
  for (int kind = 0; kind < 3; ++kind)
    for (int period = 0; period < 3; ++period)
      if (ReportWidget::neededWidth(PriceHelper::getPrice(figureOf(f, kind, period)), font()) > tileWidth) return false;
  return true;
}

bool AccountingReport::wantsColumns() const {
  const QWidget* w = window();
  // The window's width is tested first, and a window that is not desktop-like gets the groups
  // without any measuring.
  if (!PlatformHelper::isDesktopLike(w && w != this ? w->width() : width())) return false;
  // Before the page is laid out its viewport has no width yet: the window's.
  const int room = scroll_->viewport()->width() > 0 && isVisible() ? scroll_->viewport()->width() : width();
  return columnsFit(room);
}

// The layout comes first, because the amounts below must reach the new tiles and not the ones
// being replaced.
void AccountingReport::rebuild() {
  const bool wide = wantsColumns();
  if (!laid_ || wide != wide_ || dark_ != activeTheme().dark) {
    wide_ = wide;
    layFigures();
  }
  date_->setText(report_->dayText());
  const FinancialFigures& f = report_->figures();
  for (int kind = 0; kind < 3; ++kind)
    for (int period = 0; period < 3; ++period)
      if (ReportWidget* t = tile(kind, period)) t->setValue(figureOf(f, kind, period));
  // The chart does not listen to the report itself; this call is how it learns of a new day or
  // period.
  chart_->rebuild();
}

void AccountingReport::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only a resize that flips the answer asks for a rebuild, so dragging the window edge does not
  // lay out the tiles at every step.
  if (wantsColumns() != wide_) requestRebuild();
}

// Only watches: the event always goes on to the base class and the viewport still handles its
// resize.
bool AccountingReport::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize && wantsColumns() != wide_) requestRebuild();
  return QWidget::eventFilter(watched, event);
}

void AccountingReport::pickDay() {
  // The answer may come after the page is gone, so the callback holds a guarded pointer. Without a
  // day nothing changes; with one, the tiles follow through the report's changed signal.
  QPointer<AccountingReport> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(fromJalali(report_->selectedDay())),
                    [self](std::optional<QDate> day) {
                      if (self && day) logFinancialFailure(self->report_->pickDay(toJalali(*day)));
                    });
}

}  // namespace mezalo

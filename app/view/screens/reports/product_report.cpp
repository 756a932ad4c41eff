/*
 * Shows how much of each menu item or category was sold, as one table per tab under shared period
 * controls. The user's choices go to SalesReport, which holds the state; its changed signal leads
 * to a rebuild that copies this state back into the controls and tables, so no choice handler
 * fills a table itself. Rebuild requests are gathered into one per turn of the event loop. Page
 * numbers and scroll offsets are written to the report's place for the tab, and later builds take
 * them from there. The page builders for this report and the accounting report are registered here
 * too.
 */
#include "view/screens/reports/product_report.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/compose/side_bar_items.h"
#include "controllers/menu/menu_lists.h"
#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "routes/page_ids.h"
#include "view/base/controls/custom_image.h"
#include "view/base/controls/text_label.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/page_factory.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/flow_layout.h"
#include "view/base/tables/management_list_page.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/reports/accounting_report.h"

namespace mezalo {

namespace {

constexpr int kTitlePx = 20;
constexpr int kControlHeight = 40;

// A failed computation is only logged: no message is shown and no widget changes here, so the page
// goes on showing what the report holds.
void logReportFailure(const DbResult<void>& done) {
  if (!done) qCWarning(lcUi).noquote() << "the sales report could not be computed:" << done.error().message;
}

}  // namespace

// Creates the widgets first, then connects the report's changed signal and calls rebuild, which
// needs the controls and both tables to exist. Opening the report waits for the event loop, so
// constructing the page does not run that computation.
ProductReport::ProductReport(const Services& services, QWidget* parent)
    : QWidget(parent),
      services_(services),
      report_(std::make_unique<SalesReport>(
          services.orders(), services.products(),
          SalesReport::PictureBases{productPictureBase(services.splash()), categoryPictureBase(services.splash())},
          &services.tablePages())) {
  setObjectName(QStringLiteral("productReport"));
  auto* body = new QWidget;
  setRole(body, "transparent");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(12);

  title_ = textLabel(QStringLiteral("گزارش"), kTitlePx, true, body);
  title_->setObjectName(QStringLiteral("productReportTitle"));
  column->addWidget(title_);

  auto* tabRow = new QHBoxLayout;
  tabRow->setSpacing(8);
  // The id is also the index into tabs_, which has two slots, so the ids must stay 0 and 1.
  for (const auto& [id, label] : SalesReport::tabs()) {
    auto* tab = new QPushButton(label, body);
    tab->setObjectName(QStringLiteral("productReportTab%1").arg(id));
    setRole(tab, "tab");
    tab->setCheckable(true);
    tab->setFixedHeight(kTabHeight);
    tab->setCursor(Qt::PointingHandCursor);
    // A checkable button has already toggled itself when clicked arrives. A click on the tab
    // already shown would leave it unchecked, so its state is set again from the report.
    connect(tab, &QPushButton::clicked, this, [this, tab = id] {
      report_->setTab(tab);
      tabButton(tab)->setChecked(report_->tab() == tab);
    });
    tabRow->addWidget(tab, 1);
    tabs_[static_cast<std::size_t>(id)] = tab;
  }
  column->addLayout(tabRow);

  auto* controls = new QWidget(body);
  controls->setObjectName(QStringLiteral("productReportControls"));
  auto* flow = new FlowLayout(controls, 12, 8, false);
  period_ = new QComboBox(controls);
  period_->setObjectName(QStringLiteral("productReportPeriod"));
  period_->setPlaceholderText(SalesReport::periodHint());
  for (const QString& label : SalesReport::periodLabels()) period_->addItem(label);
  period_->setFixedHeight(kControlHeight);
  period_->setMinimumWidth(140);
  // The activated signal comes only from a choice by the user. The setCurrentIndex in rebuild does
  // not raise it, so showing a period does not choose it again.
  connect(period_, &QComboBox::activated, this, [this](int index) { logReportFailure(report_->choosePeriod(index)); });
  day_ = new QPushButton(controls);
  day_->setObjectName(QStringLiteral("productReportDay"));
  range_ = new QPushButton(SalesReport::rangeCaption(), controls);
  range_->setObjectName(QStringLiteral("productReportRange"));
  for (QPushButton* b : {day_, range_}) {
    b->setFixedHeight(kControlHeight);
    b->setCursor(Qt::PointingHandCursor);
  }
  connect(day_, &QPushButton::clicked, this, &ProductReport::pickDay);
  connect(range_, &QPushButton::clicked, this, &ProductReport::pickRange);
  flow->addWidget(period_);
  flow->addWidget(day_);
  flow->addWidget(range_);
  column->addWidget(controls);

  stack_ = new QStackedWidget(body);
  for (int tab = 0; tab < SalesReport::kTabs; ++tab) {
    // One controller per tab, owned by the page, so the two lists scroll independently and each
    // offset is kept under its own tab number.
    auto* scroll = new TableScrollController(this);
    connect(scroll, &TableScrollController::offsetChanged, this,
            [this, tab](double at) { report_->place(tab).storeOffset(at); });
    auto* table = new DurvanTable(stack_);
    table->setObjectName(QStringLiteral("productReportTable%1").arg(tab));
    stack_->addWidget(table);
    tables_[static_cast<std::size_t>(tab)] = table;
    scrolls_[static_cast<std::size_t>(tab)] = scroll;
  }
  column->addWidget(stack_, 1);

  sideBar_ = new SideBarPanel(SideBar::selectionForPage(PageId::ProductReport));
  frame_ = new DurvanScaffold(body, sideBar_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);

  connect(report_.get(), &SalesReport::changed, this, &ProductReport::requestRebuild);
  if (Registry::instance().isRegistered<ThemeController>()) {
    connect(&services_.theme(), &ThemeController::changed, this, [this] {
      // The cells take the theme's colours: built again from the same rows.
      shown_ = {};
      requestRebuild();
    });
  }
  rebuild();
  // After the first frame: today, and both reports for it.
  QTimer::singleShot(0, this, [this] { logReportFailure(report_->open(jalaliToday())); });
}

// The base class destructor deletes the child widgets and controllers when report_ is already
// gone. The offset handler uses report_, so it is disconnected before that.
ProductReport::~ProductReport() {
  // The lists may still scroll while the page's widgets go: the offsets kept
  // are those the user left.
  for (TableScrollController* scroll : scrolls_) QObject::disconnect(scroll, nullptr, this, nullptr);
}

// Both tabs share these columns, since items and categories arrive as the same row type. Each
// entry has a heading, a value function (empty for the picture) and a builder that makes the
// cell's widget from a row.
std::vector<DurvanTableColumn<SalesReportRow>> ProductReport::columns() {
  std::vector<DurvanTableColumn<SalesReportRow>> c;
  // The name says what sold; where the list is narrow it gives up the
  // picture, which stands under the row's columns.
  c.push_back({QStringLiteral("تصویر"),
               {},
               [](const SalesReportRow& r) -> QWidget* {
                 if (r.picture.isEmpty()) return new QWidget;
                 return new CustomImage(r.picture, kPictureSide, kPictureSide);
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(1, "a picture of what the name already names")});
  c.push_back({QStringLiteral("نام"), SalesReport::nameValue(),
               [](const SalesReportRow& r) { return new ElidedText(r.name, 2); }, ColumnWeight::normal,
               ColumnFit::whoOrWhatColumn()});
  c.push_back({QStringLiteral("تعداد فروش"), SalesReport::quantityValue(),
               [](const SalesReportRow& r) { return new ElidedText(QString::number(r.quantity), 1); }});
  c.push_back({QStringLiteral("مقدار فروش"), SalesReport::amountValue(), [](const SalesReportRow& r) {
                 return new ElidedText(SalesReport::amountText(r), 2);
               }});  // the unit wraps, the figure whole
  return c;
}

// Joins several changes into one build: three changed signals in a row start one timer and lead to
// one rebuild. The timer is bound to the page, so it is dropped if the page goes first.
void ProductReport::requestRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the build, so a change that arrives while rebuild runs can still ask for
    // another one.
    rebuildPending_ = false;
    rebuild();
  });
}

void ProductReport::rebuild() {
  const int index = report_->periodIndex();
  if (period_->currentIndex() != index) period_->setCurrentIndex(index);  // -1: the hint, no selection
  day_->setText(SalesReport::dayCaption() + QLatin1Char(' ') + report_->dayText());
  for (int tab = 0; tab < SalesReport::kTabs; ++tab) {
    const std::size_t at = static_cast<std::size_t>(tab);
    const auto rows = report_->rows(tab);
    // The shared pointers are compared, not the figures: a table is skipped only if the report
    // returns the same object as last time. That is why emptying shown_ after a theme change
    // brings new cells.
    if (shown_[at] == rows) continue;  // the same figures: the table stays as it is
    shown_[at] = rows;
    DurvanTableArgs<SalesReportRow> a;
    a.rows = rows;
    a.columns = columns();
    a.rowHeight = kRowHeight;
    a.pageSize = kPageSize;
    a.initialPage = report_->place(tab).page();
    a.onPageChanged = [self = QPointer<ProductReport>(this), tab](int page) {
      if (self) self->report_->place(tab).storePage(page);
    };
    a.scrollController = scrolls_[at];
    // New rows lay the list out again, and its scroll bar may pass through
    // shorter ranges on the way: the offset the user left is taken back.
    const double offset = report_->place(tab).offset();
    // The offset has to be read before this call. If the user was at 700 and the list passes
    // through 0 while it is laid out, the offset handler stores 0, and only the local copy still
    // knows 700.
    tables_[at]->build(std::move(a));
    scrolls_[at]->jumpTo(offset);
  }
  showTab();
}

// The buttons form no exclusive group, so each one is set here: with tab 1 current, button 0 is
// unchecked and button 1 checked. setChecked does not raise clicked, so this does not reach
// setTab.
void ProductReport::showTab() {
  const int tab = report_->tab();
  for (int t = 0; t < SalesReport::kTabs; ++t) tabs_[static_cast<std::size_t>(t)]->setChecked(t == tab);
  stack_->setCurrentIndex(tab);
}

// Restores the offsets on the first show only. Hiding and showing the page again leaves the lists
// where they are.
void ProductReport::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (restored_) return;
  restored_ = true;
  // After the first frame, so each table's list exists to scroll.
  QTimer::singleShot(0, this, [this] {
    for (int tab = 0; tab < SalesReport::kTabs; ++tab)
      scrolls_[static_cast<std::size_t>(tab)]->jumpTo(report_->place(tab).offset());
  });
}

// The picker answers through a callback that may come after the page is gone, hence the guarded
// pointer. An empty answer leaves the selected day alone.
void ProductReport::pickDay() {
  QPointer<ProductReport> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(fromJalali(report_->selectedDay())),
                    [self](std::optional<QDate> day) {
                      if (self && day) logReportFailure(self->report_->pickDay(toJalali(*day)));
                    });
}

// The picker opens at the first day of the range if a date range is the current period, otherwise
// at the report's selected day.
void ProductReport::pickRange() {
  QPointer<ProductReport> self(this);
  const auto& orders = services_.orders();
  const JalaliDate start = orders.reportScope().orderNumberType() == kPeriodDateRange
                               ? orders.reportScope().firstSelectedDate()
                               : report_->selectedDay();
  uiHost().pickDateRange(
      UiHost::DateRequest::formDays(fromJalali(start)), [self](std::optional<UiHost::DayPair> range) {
        if (!self) return;
        // A cancelled picker changes nothing (the period stays).
        logReportFailure(
            self->report_->pickRange(range ? std::optional(DayRange{range->first, range->second}) : std::nullopt));
      });
}

// The builders capture Services by value, because they run later, when a page is asked for and the
// caller's reference may have ended.
void registerReportPages(const Services& services) {
  PageFactory::registerPage(PageId::ProductReport, [services](const ParsedRoute&, QWidget* parent) {
    return new ProductReport(services, parent);
  });
  PageFactory::registerPage(PageId::AccountingReport, [services](const ParsedRoute&, QWidget* parent) {
    return new AccountingReport(services, parent);
  });
}

}  // namespace mezalo

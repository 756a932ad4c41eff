// The financial report page driven as a user drives it, over one fixture of
// orders, expenses and purchases around 1403/6/31 with the closing time
// "02:00" (TZ=Asia/Tehran): opening on today, a picked date changing the
// nine tiles and the chart, the export buttons of both layouts, a tile's
// hover and the dark set of pictures, the chart's controls and best sellers,
// the export dialog writing the PDF and the workbooks (the file opener
// recording), the rights gate, the fit at three sizes and the screenshots.
#include <QAbstractItemView>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/view/pages_fixture.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/menu/product_controller.h"
#include "controllers/shell/theme_controller.h"
#include "fake_service/fake_restaurant.h"
#include "platform/file_opener.h"
#include "platform/paths.h"
#include "printing/document_renderer.h"
#include "printing/pdf_renderer.h"
#include "support/fit_check.h"
#include "support/pdf_reader.h"
#include "support/screenshots.h"
#include "support/workbook_reader.h"
#include "util/price_helper.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/screens/reports/accounting_report.h"
#include "view/screens/reports/export_data.h"
#include "view/screens/reports/order_number_chart.h"

namespace accounting_report_view_test {
namespace {

using mezalo::AccountingReport;
using mezalo::ExportData;
using mezalo::JalaliDate;
using mezalo::Json;

// Test dates are written as Jalali numbers and turned into QDate here, so the expectations can be
// read against the fixture rows below.
QDate jalali(int y, int m, int d) { return mezalo::fromJalali({y, m, d}); }
QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// Builds the stored form of a moment the user sees on the wall clock. The time is taken as local,
// so the rows land on the intended Jalali day and hour only while the process runs in the time
// zone the expectations assume.
std::string localText(JalaliDate day, int hour, int minute = 0) {
  return mezalo::Timestamp::fromDateTime(QDateTime(mezalo::fromJalali(day), QTime(hour, minute), Qt::LocalTime))
      .toIso();
}

// Fixture shared by every test below. SetUp fills the database with rows placed on the edges of
// the day, month and year, the helpers open the page and work its controls by mouse and keyboard,
// and the recorded file openings stand for what the export produced.
class AccountingReportPages : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // An ASSERT that fails in the base SetUp returns only from that function, so without this
    // check the rest would run on a half-built fixture.
    if (HasFatalFailure()) return;
    grant({"acounting"});
    // Both setters keep a pointer to a member of this fixture, which is why TearDown has to set
    // them back to nullptr before the members are destroyed.
    mezalo::setDocumentRenderer(&renderer);
    mezalo::setFileOpener(&opener);
    // The service's configuration, as the documents need it.
    fakeRestaurant.token = QStringLiteral("tok-SECRET-42");  // the device's login
    fake::installAuthRoutes(service, fakeRestaurant);
    // Empty until the callback has run, so the wait below can tell "no answer yet" from "answered
    // with failure". The callback writes to this local by reference, hence the wait before the
    // function goes on.
    std::optional<bool> loaded;
    mezalo::find<mezalo::SplashController>().getConfigData(
        nullptr, [&](mezalo::Result<bool> r) { loaded = r.has_value() && *r; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return loaded.has_value(); }));
    ASSERT_TRUE(*loaded);
    mezalo::setCurrentRestId(1);  // signed in as the restaurant of the profile
    // The closing time makes a working day run from 02:00 to 02:00 of the next date. This row must
    // be in place before getBusinessSetting reads it.
    insertRow("restaurants", Json{{"id", 1}, {"name", "کافه نارنج"}, {"vendor_type", 0}, {"closeing_time", "02:00"}});
    ASSERT_TRUE(mezalo::find<mezalo::RestaurantController>().venue().getBusinessSetting().has_value());
    const JalaliDate d{1403, 6, 31};
    // 01:59 is before closing, so this order belongs to the working day of 6/30: it counts in
    // month 6 and in the year but not in the day 6/31.
    order(1, 100000, "paid", "delivered", 0, localText(d, 1, 59));
    // Exactly 02:00 opens the working day 6/31, so the lower edge is included. Together with order
    // 1 this pins the edge to the minute.
    order(2, 200000, "paid", "delivered", 0, localText(d, 2, 0));
    // Dated 7/1 on the calendar but before closing, so it still counts in the day 6/31 and in
    // month 6.
    order(3, 300000, "paid", "delivered", 0, localText({1403, 7, 1}, 1, 30));
    // The upper edge: 02:00 on 7/1 starts the next working day, so this order is left out of day
    // and month and adds 400,000 to the year alone.
    order(4, 400000, "paid", "delivered", 0, localText({1403, 7, 1}, 2, 0));
    // Orders 5, 6 and 7 fall well inside the day but are unpaid, canceled and deleted in turn.
    // Each must stay out of the income, and their amounts differ so that a wrong total shows which
    // one slipped in.
    order(5, 500000, "unpaid", "delivered", 0, localText(d, 12, 0));
    order(6, 600000, "paid", "canceled", 0, localText(d, 13, 0));
    order(7, 700000, "paid", "delivered", 1, localText(d, 14, 0));
    // A paid and delivered order of 1402, which must not reach any figure of 1403.
    order(8, 800000, "paid", "delivered", 0, localText({1402, 12, 29}, 12, 0));
    // Stored in UTC: 20:45Z is 00:15 on 1403/7/1 in Tehran (+3:30). That is before closing, so it
    // counts in the day 6/31, which holds only if the text is converted to local time first.
    order(9, 50000, "paid", "delivered", 0, "2024-09-21T20:45:00Z");
    // No creation time at all. Its 60,000 appears in no total, so a row without a date must be
    // skipped rather than put on some default day.
    order(10, 60000, "paid", "delivered", 0, std::nullopt);
    order(11, 70000, "paid", "delivered", 0, localText({1403, 6, 15}, 10, 0));
    expense(1, 90000, 0, std::nullopt, localText({1403, 6, 10}, 10));
    expense(2, 60000, 0, std::nullopt, localText(d, 10));
    expense(3, 30000, 0, std::nullopt, localText({1403, 2, 5}, 10));
    // Type 1 with a life time is spread over that many years: 1,200,000 over 12 years is 100,000 a
    // year and 8,333 a month after the fraction is dropped.
    expense(4, 1200000, 1, 12, localText({1403, 3, 1}, 10));
    // Bought in 1399 for 6 years, so 1403 still carries a share: 600,000 / 6 = 100,000 a year,
    // again 8,333 a month.
    expense(5, 600000, 1, 6, localText({1399, 1, 1}, 10));
    // Two years from 1400/5/5 are over before 1403, so this one adds nothing.
    expense(6, 400000, 1, 2, localText({1400, 5, 5}, 10));
    // A life time of 0 cannot be divided by. The expected figures carry the whole 50,000 in the
    // month of its date.
    expense(7, 50000, 1, 0, localText({1403, 6, 20}, 10));
    expense(8, 10000, 0, std::nullopt, std::nullopt);
    // Purchases count as expenses too: the first in month 6 and the year, the second in the year
    // alone, the third not at all because it is deleted.
    purchase(1, 120000, 0, localText({1403, 6, 5}, 9));
    purchase(2, 80000, 0, localText({1403, 1, 10}, 9));
    purchase(3, 500000, 1, localText({1403, 6, 7}, 9));
  }
  void TearDown() override {
    // Dialogs left open by a test that stopped early are closed first, and flushDeletes then runs
    // their pending deletion while the window still exists. The window may be null if SetUp
    // failed.
    if (window)
      for (QDialog* dlg : window->findChildren<QDialog*>()) dlg->reject();
    flushDeletes();
    mezalo::setFileOpener(nullptr);
    mezalo::setDocumentRenderer(nullptr);
    // The currency is static state that outlives the fixture, so it is put back for the tests that
    // follow.
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    PagesFixture::TearDown();
  }

  // Inserts one order. Without a creation time the key is left out of the row altogether, and a
  // food of 0 means an order without detail lines, which the best sellers then cannot see.
  void order(std::int64_t id, std::int64_t amount, const char* payment, const char* status, int deleted,
             const std::optional<std::string>& created, std::int64_t food = 0) {
    Json row{{"id", id},           {"order_amount", amount}, {"payment_status", payment}, {"order_status", status},
             {"deleted", deleted}, {"order_type", "indoor"}, {"restaurant_id", 1},        {"update_code", id}};
    if (created) row["created_at"] = *created;
    insertRow("orders", row);
    // The quantity falls as the item number rises: item 1 sells 12 - 1 = 11 and item 11 sells 12 -
    // 11 = 1, so the expected ranking is simply the order of the ids. The detail id is derived
    // from the order id and stays unique as long as order ids are.
    if (food)
      insertRow("order_details", Json{{"id", 1000 + id},
                                      {"order_id", id},
                                      {"food_id", food},
                                      {"quantity", 12 - food % 12},
                                      {"price", 1000},
                                      {"deleted", 0}});
  }
  // Type 0 is an ordinary expense that counts whole on its date, type 1 one that may be spread
  // over its life time. Absent optionals leave their column unset.
  void expense(std::int64_t id, std::int64_t amount, int type, std::optional<int> lifeTime,
               const std::optional<std::string>& date) {
    Json row{
        {"id", id}, {"amount", amount}, {"type", type}, {"description", "هزینه " + std::to_string(id)}, {"deleted", 0}};
    if (lifeTime) row["life_time"] = *lifeTime;
    if (date) row["date"] = *date;
    insertRow("vendor_expenses", row);
  }
  void purchase(std::int64_t id, std::int64_t total, int deleted, const std::string& date) {
    insertRow("inventory",
              Json{{"id", id}, {"item_id", 1}, {"total_price", total}, {"date", date}, {"deleted", deleted}});
  }

  AccountingReport* openReport(int width = 1300, int height = 800) {
    return openPage<AccountingReport>(QStringLiteral("/accountingReport"), width, height);
  }
  // Opens the page and picks the fixture's day through the date button, the way a user would.
  // Returns null if the page did not open, so callers must check before use.
  AccountingReport* openOn1403_6_31(int width = 1300, int height = 800) {
    auto* page = openReport(width, height);
    if (!page) return nullptr;
    pickDate(page->dateButton(), jalali(1403, 6, 31));
    settle();
    return page;
  }

  // The tiles' texts: [kind][period], period 0 day, 1 month, 2 year.
  static std::vector<std::vector<QString>> tiles(AccountingReport* page) {
    std::vector<std::vector<QString>> out(3);
    for (int kind = 0; kind < 3; ++kind)
      for (int period = 0; period < 3; ++period) {
        // A missing tile becomes "?" instead of a null dereference, so a comparison fails with a
        // readable table.
        mezalo::ReportWidget* t = page->tile(kind, period);
        out[static_cast<std::size_t>(kind)].push_back(t ? t->valueText() : QStringLiteral("?"));
      }
    return out;
  }

  // Picks an entry through the real popup: a click opens the list, Return confirms the row. The
  // ASSERTs leave only this helper, so a caller carries on after a failure here.
  void choose(QComboBox* box, int index) {
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    // Guarded because the popup view belongs to the combo box and not to this function.
    QPointer<QAbstractItemView> list(box->view());
    ASSERT_TRUE(testing_support::waitUntil([&] { return list->isVisible(); }));
    list->setCurrentIndex(box->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
    settle();
  }

  ExportData* openExport(AccountingReport* page, int kind) {
    // In the narrow layout three buttons share a kind, and the first match is enough since each
    // opens the same dialog. Returns null when no button has the kind.
    for (const auto& [button, k] : page->exportButtons())
      if (k == kind) {
        click(button);
        return dialog<ExportData>();
      }
    return nullptr;
  }
  void closeExport(ExportData* d) {
    // Closing may delete the dialog, so it is watched through a QPointer. Either outcome, deleted
    // or merely hidden, passes, and the caller must not use its own pointer afterwards.
    QPointer<ExportData> guard(d);
    // A tap outside the card (on the dimmed window) closes it.
    auto* dim = window->findChild<QWidget*>(QStringLiteral("modalBarrier"));
    ASSERT_NE(dim, nullptr);
    QTest::mouseClick(dim, Qt::LeftButton, {}, QPoint(3, 3));
    flushDeletes();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
  }
  // One press of "دریافت فایل": what it opened, or none.
  std::optional<QString> press(ExportData* d) {
    // The count is compared and not the path, because a second export may write to the same file
    // name and must still be seen as a new opening.
    const auto before = opener.opened.size();
    click(d->fileButton());
    // The file is written while the event loop keeps running, so the press is finished only when
    // the choice reports that writing has ended. The limit is generous, 60 seconds, for the PDF
    // and workbook work.
    testing_support::waitUntil([&] { return !d->choice().isWriting(); }, 60000);
    settle();
    if (opener.opened.size() == before) return std::nullopt;
    return opener.opened.back();
  }

  void checkEveryStateAtThreeSizes();

  // These live as long as the fixture, because the global setters called in SetUp point at them.
  mezalo::PdfRenderer renderer;
  mezalo::RecordingFileOpener opener;
  fake::FakeRestaurant fakeRestaurant;
};

TEST_F(AccountingReportPages, OpensOnTodayAndAPickedDateChangesTheTilesAndTheChart) {
  auto& orders = mezalo::find<mezalo::OrderController>();
  // An old date is left in the shared scope on purpose, so the checks below show that opening the
  // page resets it to today and does not just keep what it finds.
  orders.reportScope().setSelectedDate({1400, 1, 1});
  auto* page = openReport();
  ASSERT_NE(page, nullptr);
  const JalaliDate today = mezalo::jalaliToday();
  EXPECT_EQ(page->report().selectedDay(), today);
  EXPECT_EQ(orders.reportScope().selectedDate(), today);
  EXPECT_EQ(page->dateButton()->text(), QString::fromStdString(mezalo::jalaliText(today)));
  EXPECT_TRUE(page->isWide());
  // Today's year holds order 8 (1402/12/29) or nothing.
  EXPECT_EQ(tiles(page)[0][2], today.year == 1402 ? qs("800,000 تومان") : qs("0 تومان"));
  const auto chartRuns = page->report().chartComputations();

  pickDate(page->dateButton(), jalali(1403, 6, 31));
  settle();
  EXPECT_EQ(page->dateButton()->text(), QStringLiteral("1403/6/31"));
  // Income of the day is orders 2, 3 and 9: 200,000 + 300,000 + 50,000. The month adds orders 1
  // and 11 to reach 720,000, the year order 4. Month expenses are 90,000 + 60,000 + 8,333 + 8,333
  // + 50,000 + 120,000 = 336,666, and the day is a thirtieth of that, 11,222. The year takes
  // 100,000 for each spread expense and adds 30,000 and 80,000. The last row is income minus
  // expense.
  EXPECT_EQ(tiles(page),
            (std::vector<std::vector<QString>>{{qs("550,000 تومان"), qs("720,000 تومان"), qs("1,120,000 تومان")},
                                               {qs("11,222 تومان"), qs("336,666 تومان"), qs("630,000 تومان")},
                                               {qs("538,778 تومان"), qs("383,334 تومان"), qs("490,000 تومان")}}));
  // One picked date costs exactly one chart computation. A second one would mean that both the
  // page and the chart react to the same change.
  EXPECT_EQ(page->report().chartComputations(), chartRuns + 1);
  EXPECT_EQ(page->chart()->dateButton()->text(), QStringLiteral("1403/6/31"));
  // The year's delivered orders by calendar month, paid or not: 1, 2, 5 and
  // 11 in month 6; 3, 4 and 9 in month 7.
  const auto& line = page->chart()->shownLine();
  ASSERT_EQ(line.points.size(), 12u);
  EXPECT_EQ(line.points[5].second, 4);
  EXPECT_EQ(line.points[6].second, 3);
  EXPECT_EQ(page->chart()->line()->count(), 12);
  // The axis ends above the highest month, 4 orders, so the peak does not touch the top edge.
  EXPECT_NEAR(page->chart()->yAxis()->max(), 5.2, 1e-9);

  // A rebuild that changes nothing computes nothing.
  const auto runs = page->report().computations();
  page->rebuild();
  window->resize(1310, 800);
  settle();
  EXPECT_EQ(page->report().computations(), runs);
}

TEST_F(AccountingReportPages, EveryExportButtonOpensTheDialogOfItsKind) {
  const QString titles[3] = {qs("دریافت گزارش درآمد"), qs("دریافت گزارش هزینه"), qs("دریافت گزارش سود")};
  // One width on each side of the 950 limit: above it there is one button for each kind, below it
  // one for each of the nine tiles.
  for (const int width : {1300, 800}) {
    SCOPED_TRACE(width);
    auto* page = openReport(width, 800);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->isWide(), width >= 950);
    const auto buttons = page->exportButtons();
    ASSERT_EQ(buttons.size(), width >= 950 ? 3u : 9u);
    for (const auto& [button, kind] : buttons) {
      EXPECT_EQ(button->text(), qs("دریافت خروجی"));
      click(button);
      ExportData* d = dialog<ExportData>();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->titleLabel()->text(), titles[kind]) << kind;
      // On a narrow window the card gives way and keeps 20 pixels of the width free.
      EXPECT_EQ(d->card()->width(), std::min(ExportData::kCardWidth, width - 20));
      closeExport(d);
    }
    std::vector<QString> captions;
    for (QLabel* c : page->captions()) captions.push_back(c->text());
    if (width >= 950) {
      EXPECT_EQ(captions, (std::vector<QString>{QString(), qs("آمار درامد"), qs("آمار هزینه"), qs("آمار سود"),
                                                qs("روزانه"), qs("ماهانه"), qs("سالانه")}));
    } else {
      ASSERT_EQ(captions.size(), 9u);
      EXPECT_EQ(captions[0], qs("آمار درامد روزانه "));
      EXPECT_EQ(captions[5], qs("آمار سود ماهانه "));
      EXPECT_EQ(captions[8], qs("آمار سود سالانه "));
    }
  }
}

TEST_F(AccountingReportPages, ATileSwapsItsPictureUnderThePointerAndFollowsTheTheme) {
  auto* page = openReport();
  ASSERT_NE(page, nullptr);
  // The pointer off every tile (an earlier test may have left it over one,
  // and a tile rebuilt under it is entered).
  QTest::mouseMove(page->window(), QPoint(1, 1));
  settle();
  mezalo::ReportWidget* day = page->tile(0, 0);
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->shownIcon(), qs("assets/image/clock_light.png"));
  const QColor rest = day->background();
  // The events are sent straight to the tile, so the result does not depend on where the real
  // pointer is.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(day, &enter);
  EXPECT_TRUE(day->isHovered());
  EXPECT_EQ(day->shownIcon(), qs("assets/image/clock_onHover.png"));
  EXPECT_NE(day->background(), rest);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(day, &leave);
  EXPECT_EQ(day->shownIcon(), qs("assets/image/clock_light.png"));
  EXPECT_EQ(page->tile(1, 2)->shownIcon(), qs("assets/image/year_calender_light.png"));
  // The width may shrink with the page while the height is fixed, hence the two different
  // comparisons.
  EXPECT_LE(day->width(), mezalo::ReportWidget::kWidth);
  EXPECT_EQ(day->height(), mezalo::ReportWidget::kHeight);

  mezalo::find<mezalo::ThemeController>().toggleTheme();
  settle();
  // The tiles are asked of the page again and not through the earlier pointer, which would dangle
  // if the theme change rebuilt them.
  EXPECT_EQ(page->tile(0, 0)->shownIcon(), qs("assets/image/clock_onNotHover.png"));
  EXPECT_EQ(page->tile(2, 1)->shownIcon(), qs("assets/image/calender_onNotHover.png"));
  EXPECT_EQ(page->tile(2, 2)->shownIcon(), qs("assets/image/year_onNotHover.png"));
  // Toggled back so that the controller's theme ends as it began.
  mezalo::find<mezalo::ThemeController>().toggleTheme();
  settle();
}

// The year's axis draws every month it labels, the first one included.
TEST_F(AccountingReportPages, TheYearsAxisDrawsItsFirstMonth) {
  auto* page = openOn1403_6_31();
  ASSERT_NE(page, nullptr);
  mezalo::OrderNumberChart* chart = page->chart();
  const int year = chart->periodBox()->findText(qs("سالانه"));
  ASSERT_GE(year, 0);
  choose(chart->periodBox(), year);
  settle();
  ASSERT_EQ(chart->shownLine().points.size(), 12u);
  // Reads the labels from the scene itself and keeps only visible ones, since a label can exist as
  // an item and still be hidden. The months checked are every second one, starting with the first.
  QStringList drawn;
  for (QGraphicsItem* item : chart->view()->scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) drawn << text->toPlainText();
  for (const char* month : {"فروردین", "خرداد", "مرداد", "مهر", "آذر", "بهمن"})
    EXPECT_TRUE(drawn.contains(qs(month))) << month << " not among: " << drawn.join(QLatin1Char(' ')).toStdString();
}

// The chart's drop-down and date button; a range left by the sales report
// shows no selection and a line on 0; the best sellers in quantity order,
// ten of eleven, a deleted one as "Product not found".
TEST_F(AccountingReportPages, TheChartsControlsAndBestSellers) {
  // Eleven menu items sold on 1403/6/31 (item n sells 12 - n), item 11 no longer on the menu.
  for (int food = 1; food <= 11; ++food) {
    // Item 11 is deleted but also sells least, so it falls outside the ten tiles. The name for a
    // missing product is therefore tested later, by deleting item 1.
    insertRow("food", Json{{"id", food},
                           {"name", "غذای " + std::to_string(food)},
                           {"category_id", 1},
                           {"status", 1},
                           {"deleted", food == 11 ? 1 : 0},
                           {"avg_rating", 0.0},
                           {"variations", "null"}});
  }
  for (int food = 1; food <= 11; ++food)
    order(100 + food, 1000, "paid", "delivered", 0, localText({1403, 6, 31}, 12), food);
  ASSERT_TRUE(mezalo::find<mezalo::ProductController>().getProducts());
  // Set before the page opens, because the chart takes its period from this shared scope.
  mezalo::find<mezalo::ReportScope>().setOrderNumberType(mezalo::kPeriodDateRange);
  auto* page = openReport();
  ASSERT_NE(page, nullptr);
  mezalo::OrderNumberChart* chart = page->chart();
  EXPECT_EQ(chart->titleLabel()->text(), qs("گزارش فروش "));
  EXPECT_EQ(chart->periodBox()->currentIndex(), -1);
  EXPECT_EQ(chart->periodBox()->placeholderText(), qs("نوع"));
  EXPECT_EQ(chart->shownLine().max, 0);
  EXPECT_EQ(chart->shownLine().points.size(), 24u);
  EXPECT_TRUE(chart->controlsSideBySide());
  EXPECT_EQ(chart->periodBox()->size(), QSize(200, 40));
  EXPECT_EQ(chart->dateButton()->size(), QSize(200, 40));
  EXPECT_EQ(chart->periodBox()->y(), chart->dateButton()->y());
  // 200 for the first control plus a gap of 50. The absolute value leaves open which of the two
  // stands on the left.
  EXPECT_EQ(std::abs(chart->periodBox()->x() - chart->dateButton()->x()), 250);
  EXPECT_NEAR(double(chart->view()->width()) / chart->view()->height(), 1.7, 0.02);

  choose(chart->periodBox(), 2);  // "روزانه"
  pickDate(chart->dateButton(), jalali(1403, 6, 31));
  settle();
  // The chart and the page share one report date, so a pick in the chart must also show on the
  // page's button.
  EXPECT_EQ(page->dateButton()->text(), qs("1403/6/31"));
  EXPECT_EQ(chart->periodBox()->currentText(), qs("روزانه"));
  // The eleven orders and the fixture's unpaid 5 at 12:00 (canceled 6 and deleted 7 not); 1 at 01:59.
  EXPECT_EQ(chart->shownLine().points[12].second, 12);
  // Order 3 at 01:30 on 7/1 is not counted here although the tiles give it to the day 6/31. The
  // chart goes by calendar date and hour, the tiles by the closing time.
  EXPECT_EQ(chart->shownLine().points[1].second, 1);
  const auto sellers = chart->bestSellers();
  ASSERT_EQ(sellers.size(), 10u);
  for (std::size_t i = 0; i < sellers.size(); ++i) {
    // Tile 0 is item 1 with 11 sold and tile 9 is item 10 with 2. Item 11 with 1 sold is the one
    // cut off.
    EXPECT_EQ(sellers[i]->seller().foodId, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(sellers[i]->seller().quantity, static_cast<std::int64_t>(11 - i));
  }
  EXPECT_EQ(sellers[0]->shownName(), qs("غذای 1"));
  EXPECT_FALSE(chart->noDataLabel()->isVisible());
  // Ten tiles are wider than the page: every name stands whole above the
  // strip's scroll bar, none under it.
  auto* strip = chart->findChild<QScrollArea*>(QStringLiteral("orderNumberChartStrip"));
  ASSERT_NE(strip, nullptr);
  const QSize wide = window->size();
  // Narrowing the window makes the strip scroll. The loop below still uses the tiles collected
  // before, so it relies on a resize not rebuilding them.
  window->resize(700, wide.height());
  settle();
  ASSERT_TRUE(strip->horizontalScrollBar()->isVisible());
  // Bar and names are both mapped into the strip's coordinates, otherwise their vertical positions
  // could not be compared.
  const int barTop = strip->horizontalScrollBar()->mapTo(strip, QPoint(0, 0)).y();
  for (auto* tile : sellers) {
    auto* name = tile->findChild<QWidget*>(QStringLiteral("chartBestSellerName"));
    ASSERT_NE(name, nullptr);
    EXPECT_LE(name->mapTo(strip, QPoint(0, name->height())).y(), barTop) << tile->seller().foodId;
  }
  if (testing_support::isScreenshotRun()) {
    for (auto* scroll : page->findChildren<QScrollArea*>())
      if (scroll != strip && scroll->isAncestorOf(strip)) scroll->ensureWidgetVisible(strip);
    settle();
    EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("office"),
                                                QStringLiteral("best_sellers_strip_700")));
  }
  window->resize(wide);
  settle();
  // Item 1 deleted from the menu since: its tile says so.
  ASSERT_TRUE(db().execute("UPDATE food SET deleted = 1 WHERE id = 1"));
  ASSERT_TRUE(mezalo::find<mezalo::ProductController>().getProducts());
  choose(chart->periodBox(), 1);
  settle();
  EXPECT_EQ(chart->bestSellers().at(0)->shownName(), qs("Product not found"));
  // A month without delivered orders.
  pickDate(chart->dateButton(), jalali(1404, 2, 1));
  settle();
  EXPECT_TRUE(chart->bestSellers().empty());
  EXPECT_TRUE(chart->noDataLabel()->isVisible());
  EXPECT_EQ(chart->noDataLabel()->text(), qs("دیتایی وجود ندارد"));
  // One point for each day of the chosen month, and the second Jalali month has 31.
  EXPECT_EQ(chart->shownLine().points.size(), 31u);
}

// Against the fixture, with the file opener recording.
TEST_F(AccountingReportPages, TheExportDialogWritesOneFileAPressOrSaysThereIsNothing) {
  auto* page = openOn1403_6_31();
  ASSERT_NE(page, nullptr);
  auto& orders = mezalo::find<mezalo::OrderController>();
  ExportData* d = openExport(page, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->choice().kind(), 0);
  // The tooltip: a tap shows it, another hides it.
  EXPECT_FALSE(d->infoText()->isVisible());
  click(d->infoButton());
  EXPECT_TRUE(d->infoText()->isVisible());
  EXPECT_TRUE(d->infoText()->text().startsWith(qs("این بخش برای دریافت گزارش")));
  click(d->infoButton());
  EXPECT_FALSE(d->infoText()->isVisible());
  EXPECT_EQ(d->periodBox()->placeholderText(), qs("بازه گزارش"));
  EXPECT_TRUE(d->pdfButton()->isChecked());

  // "year" and a report date in 1404 (no paid order): nothing, in pdf and in excel.
  choose(d->periodBox(), 0);
  pickDate(d->dateButton(), jalali(1404, 3, 1));
  settle();
  // A press that finds nothing opens no file, hides the button and shows the label in its place.
  // Only a new period or date brings the button back, as the steps below check.
  EXPECT_FALSE(press(d).has_value());
  EXPECT_FALSE(d->fileButton()->isVisible());
  EXPECT_TRUE(d->nothingLabel()->isVisible());
  EXPECT_EQ(d->nothingLabel()->text(), qs("برای بازه زمانی انتخاب شده گزارشی وجود ندارد"));
  click(d->excelButton());
  settle();
  EXPECT_EQ(orders.reportScope().exportType(), "excel");
  EXPECT_FALSE(d->fileButton()->isVisible()) << "the file type does not offer the button again";
  choose(d->periodBox(), 1);  // a period brings it back
  EXPECT_TRUE(d->fileButton()->isVisible());
  // The period is now the month, but the dialog's date is still 1404/3/1, so there is again
  // nothing to write.
  EXPECT_FALSE(press(d).has_value());
  EXPECT_FALSE(d->fileButton()->isVisible());
  EXPECT_TRUE(opener.opened.isEmpty());

  // "month" and 1403/6/31: the income PDF, the report date left as it is.
  pickDate(d->dateButton(), jalali(1403, 6, 31));
  settle();
  EXPECT_TRUE(d->fileButton()->isVisible());
  click(d->pdfButton());
  const auto pdf = press(d);
  ASSERT_TRUE(pdf.has_value());
  EXPECT_EQ(QFileInfo(*pdf).fileName(), qs("report.pdf"));
  EXPECT_EQ(orders.reportScope().selectedDate(), (JalaliDate{1403, 6, 31}));
  EXPECT_EQ(d->dateButton()->text(), qs("1403/6/31"));
  const auto pages = testing_support::pdfPageLines(*pdf);
  ASSERT_EQ(pages.size(), 1u);
  // Each line reads amount, date, order id, row number: order 9 is the fourth row, hence "9 4".
  // Orders dated 7/1 belong here because of the closing time, and the sum equals the month's
  // income tile.
  for (const char* expected : {"100,000 1403/6/31 1 1", "200,000 1403/6/31 2 2", "300,000 1403/7/1 3 3",
                               "50,000 1403/7/1 9 4", "70,000 1403/6/15 11 5", "720,000 مجموع"})
    EXPECT_TRUE(testing_support::findLine(pages[0], qs(expected)).has_value()) << expected << "\n"
                                                                               << pages[0].join('\n').toStdString();

  // The income workbook, twice: opened each time.
  click(d->excelButton());
  const auto book = press(d);
  ASSERT_TRUE(book.has_value());
  EXPECT_EQ(QFileInfo(*book).fileName(), qs("report.xlsx"));
  const auto income = testing_support::readWorkbookSheet(*book);
  EXPECT_EQ(income.names, QStringList{qs("Sheet1")});
  EXPECT_EQ(income.rows, (std::vector<QStringList>{{qs("شناسه سفارش"), qs("تاریخ"), qs("قیمت (تومان)")},
                                                   {qs("1"), qs("1403/6/31"), qs("100,000")},
                                                   {qs("2"), qs("1403/6/31"), qs("200,000")},
                                                   {qs("3"), qs("1403/7/1"), qs("300,000")},
                                                   {qs("9"), qs("1403/7/1"), qs("50,000")},
                                                   {qs("11"), qs("1403/6/15"), qs("70,000")}}));
  ASSERT_TRUE(press(d).has_value());
  // The PDF and two workbooks. The presses that found nothing have left no entry.
  EXPECT_EQ(opener.opened.size(), 3);
  closeExport(d);

  // The expense workbook of the month: three ordinary expenses, two shares, the purchase.
  d = openExport(page, 1);
  ASSERT_NE(d, nullptr);
  // File type and period were chosen in the income dialog, and a newly opened one starts with the
  // same choice.
  EXPECT_TRUE(d->excelButton()->isChecked());
  EXPECT_EQ(d->periodBox()->currentText(), qs("ماهانه"));
  const auto expenseBook = press(d);
  ASSERT_TRUE(expenseBook.has_value());
  const auto expenses = testing_support::readWorkbookSheet(*expenseBook);
  // The header and six entries. The ended expense 6, the undated 8 and the deleted purchase 3 have
  // no row.
  ASSERT_EQ(expenses.rows.size(), 7u);
  EXPECT_EQ(expenses.rows[0], (QStringList{qs("نوع"), qs("توضیح"), qs("تاریخ"), qs("قیمت (تومان)")}));
  QStringList amounts;
  int shares = 0;
  for (std::size_t i = 1; i < expenses.rows.size(); ++i) {
    amounts << expenses.rows[i].last();
    if (expenses.rows[i].first() == qs("استهلاک")) ++shares;
  }
  EXPECT_EQ(shares, 2);
  // 1,200,000 / 12 years / 12 months and 600,000 / 6 years / 12 months both give 8,333. The
  // expense with life time 0 stands whole at 50,000, and the purchase comes last.
  EXPECT_EQ(amounts, (QStringList{qs("90,000"), qs("60,000"), qs("8,333"), qs("8,333"), qs("50,000"), qs("120,000")}));
  closeExport(d);

  // The profit workbook.
  d = openExport(page, 2);
  ASSERT_NE(d, nullptr);
  const auto profitBook = press(d);
  ASSERT_TRUE(profitBook.has_value());
  const auto profit = testing_support::readWorkbookSheet(*profitBook);
  // Below the header come income, expense and their difference: 720,000 - 336,666 = 383,334, the
  // same as the month's profit tile.
  ASSERT_EQ(profit.rows.size(), 4u);
  EXPECT_EQ(profit.rows[1].last(), qs("720,000"));
  EXPECT_EQ(profit.rows[2].last(), qs("336,666"));
  EXPECT_EQ(profit.rows[3].last(), qs("383,334"));
  closeExport(d);
  // The tiles still follow the page's date, not the dialog's.
  EXPECT_EQ(page->tile(2, 1)->valueText(), qs("383,334 تومان"));
}

TEST_F(AccountingReportPages, AUserWithNeitherRightIsRefused) {
  // Both rights are cleared, since the test is about a user who has neither. The change works only
  // after getRoles has read the row again.
  ASSERT_TRUE(db().execute("UPDATE employee_roles SET acounting = 0, reports = 0 WHERE id = 1"));
  ASSERT_TRUE(mezalo::find<mezalo::UserController>().getRoles().has_value());
  // The stack is reset to another page first, so the final check looks at what the push did.
  ASSERT_TRUE(nav->replaceAll(QStringLiteral("/main")));
  settle();
  host->pushRoute(QStringLiteral("/accountingReport"));
  settle();
  EXPECT_EQ(qobject_cast<AccountingReport*>(nav->currentPage()), nullptr);
}

// Every tile's amount as drawn: whole (at most a little smaller), the tile
// inside the page's width. Lists the tiles that are not.
::testing::AssertionResult figuresWhole(AccountingReport* page) {
  QStringList bad;
  auto* scroll = page->findChild<QWidget*>(QStringLiteral("accountingReportScroll"));
  // Without the scroll area the rectangle stays invalid and the width check below is skipped,
  // while the text checks still run.
  const QRect room = scroll ? QRect(scroll->mapTo(page->window(), QPoint(0, 0)), scroll->size()) : QRect();
  for (int kind = 0; kind < 3; ++kind)
    for (int period = 0; period < 3; ++period) {
      mezalo::ReportWidget* t = page->tile(kind, period);
      if (!t) {
        bad << QStringLiteral("tile %1_%2 missing").arg(kind).arg(period);
        continue;
      }
      const QRect at(t->mapTo(t->window(), QPoint(0, 0)), t->size());
      // Text that differs from the value was cut to fit. The size is judged only when the text is
      // complete, and it may shrink to 85 percent of the normal size, rounded up to a whole pixel.
      if (t->drawnText() != t->valueText())
        bad << QStringLiteral("%1 drawn as \"%2\" in %3 px").arg(t->valueText(), t->drawnText()).arg(t->width());
      else if (t->drawnFont().pixelSize() < std::ceil(mezalo::ReportWidget::kValuePx * 0.85))
        bad << QStringLiteral("%1 drawn at %2 px").arg(t->valueText()).arg(t->drawnFont().pixelSize());
      // Tile and page area are both in window coordinates. Vertical overflow is not checked,
      // because the page scrolls that way.
      if (room.isValid() && (at.left() < room.left() || at.right() > room.right()))
        bad << QStringLiteral("%1 out of the page: %2..%3 of %4..%5")
                   .arg(t->valueText())
                   .arg(at.left())
                   .arg(at.right())
                   .arg(room.left())
                   .arg(room.right());
    }
  if (bad.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad.join(QLatin1Char('\n')).toStdString();
}

// Whole at 1366x768, 1024x768 and 500 wide, with figures of eleven and
// twelve digits and a negative profit: on arrival, with the side bar opened
// (beside the page, or the drawer at 500), closed again, and with the export
// dialog open. Under Xvfb each state is saved under
// build/screenshots/accounting_report.
void AccountingReportPages::checkEveryStateAtThreeSizes() {
  // The added amounts are large enough to strain the tiles, and the expense exceeds the income so
  // that the profit gets a minus sign as well.
  order(40, 98765432100, "paid", "delivered", 0, localText({1403, 6, 31}, 12));
  expense(40, 123456789000, 0, std::nullopt, localText({1403, 6, 30}, 10));
  struct Size {
    int width, height;
    const char* name;
  };
  const auto shot = [this](const QString& name) {
    if (testing_support::isScreenshotRun()) {
      EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("accounting_report"), name));
    }
  };
  for (const Size s : {Size{1366, 768, "1366x768"}, Size{1024, 768, "1024x768"}, Size{500, 800, "500x800"}}) {
    SCOPED_TRACE(s.name);
    const QString size = QString::fromLatin1(s.name);
    // The side bar state is shared by all pages and would carry over from the previous size, so
    // each round starts with it closed.
    mezalo::SideBarShared::instance().setExpanded(false);
    auto* page = openOn1403_6_31(s.width, s.height);
    ASSERT_NE(page, nullptr);
    // Income 1,120,000 + 98,765,432,100 minus expenses 630,000 + 123,456,789,000 gives
    // -24,690,866,900. Checking the value first makes sure the layout is tested with the long
    // figures really in place.
    ASSERT_EQ(page->tile(2, 2)->value(), mezalo::Money::whole(-24690866900));  // the year's profit
    {
      SCOPED_TRACE("on arrival");
      EXPECT_TRUE(testing_support::isWhole(window.get()));
      EXPECT_TRUE(figuresWhole(page));
      shot(QStringLiteral("figures_") + size);
    }
    {
      SCOPED_TRACE("the side bar opened");
      if (page->frame()->sideBarBesideBody())
        mezalo::SideBarShared::instance().setExpanded(true);
      else
        page->frame()->openDrawer();
      settle();
      settle();
      EXPECT_TRUE(testing_support::isWhole(window.get()));
      EXPECT_TRUE(figuresWhole(page));
      shot(QStringLiteral("side_bar_open_") + size);
    }
    // Only for the widths where the bar takes room from the page, as closing it there changes the
    // layout once more.
    if (page->frame()->sideBarBesideBody()) {
      SCOPED_TRACE("the side bar closed again");
      mezalo::SideBarShared::instance().setExpanded(false);
      settle();
      settle();
      EXPECT_TRUE(testing_support::isWhole(window.get()));
      EXPECT_TRUE(figuresWhole(page));
    }
    {
      SCOPED_TRACE("the export dialog");
      ExportData* d = openExport(page, 2);
      ASSERT_NE(d, nullptr);
      click(d->infoButton());
      // Only the dialog is examined here, with its tooltip open, which is its tallest state.
      EXPECT_TRUE(testing_support::isWhole(d));
      shot(QStringLiteral("export_dialog_") + size);
      closeExport(d);
    }
  }
}

TEST_F(AccountingReportPages, EveryFigureWholeAfterEachStepAtThreeSizes) { checkEveryStateAtThreeSizes(); }

// A suite name of its own lets these tests be selected apart from the others. They reuse the whole
// fixture and skip themselves outside a screenshot run.
class AccountingReportScreenshots : public AccountingReportPages {};

// Under Xvfb (app_accounting_report_screenshots): the page at 1300 with a
// tile hovered, at 800 with the three groups, and the export dialog with its
// tooltip; saved under build/screenshots/accounting_report.
TEST_F(AccountingReportScreenshots, EveryStateAtThreeSizes) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_accounting_report_screenshots)";
  checkEveryStateAtThreeSizes();
}

TEST_F(AccountingReportScreenshots, ThePageAndTheExportDialog) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_accounting_report_screenshots)";
  for (int food = 1; food <= 6; ++food) {
    insertRow("food", Json{{"id", food},
                           {"name", std::string(food % 2 ? "کباب کوبیده " : "پیتزا مخصوص ") + std::to_string(food)},
                           {"category_id", 1},
                           {"status", 1},
                           {"deleted", 0},
                           {"avg_rating", 0.0},
                           {"variations", "null"}});
  }
  // A year of delivered orders, more in the later months.
  std::int64_t id = 200;
  // The count is month % 5 + month / 2 in whole numbers: 1 order in month 1, 4 in month 6, 8 in
  // month 12. With at most 8 orders on every second day the last falls on day 15, so the date
  // exists in every month. The item 1 + id % 6 is never 0, so each order gets a detail line.
  for (int month = 1; month <= 12; ++month)
    for (int n = 0; n < month % 5 + month / 2; ++n) {
      ++id;
      order(id, 250000 + 10000 * n, "paid", "delivered", 0, localText({1403, month, 1 + n * 2}, 13), 1 + (id % 6));
    }
  // The menu is loaded before the page opens, so that the best sellers can show names.
  ASSERT_TRUE(mezalo::find<mezalo::ProductController>().getProducts());
  auto* page = openOn1403_6_31(1300, 900);
  ASSERT_NE(page, nullptr);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  // Puts the monthly expense tile into its hovered look for the first picture.
  QApplication::sendEvent(page->tile(1, 1), &enter);
  settle();
  EXPECT_TRUE(
      testing_support::saveScreenshot(window.get(), QStringLiteral("accounting_report"), QStringLiteral("page_1300")));
  window->resize(800, 900);
  settle();
  EXPECT_TRUE(
      testing_support::saveScreenshot(window.get(), QStringLiteral("accounting_report"), QStringLiteral("groups_800")));
  window->resize(1300, 900);
  settle();
  ExportData* d = openExport(page, 0);
  ASSERT_NE(d, nullptr);
  click(d->infoButton());
  settle();
  EXPECT_TRUE(testing_support::saveScreenshot(window.get(), QStringLiteral("accounting_report"),
                                              QStringLiteral("export_dialog")));
}

}  // namespace
}  // namespace accounting_report_view_test

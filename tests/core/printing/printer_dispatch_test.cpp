// The print dispatch: which document of which print kind goes to which
// printer, the files it leaves in the cache folder, what it says when a
// printer does not get its document, and one print at a time.
#include "printing/printer_dispatch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/clock.h"
#include "platform/file_opener.h"
#include "platform/ui_host.h"
#include "printing/document_renderer.h"
#include "printing/printer_service.h"
#include "support/document_fixture.h"
#include "support/temp_paths.h"
#include "support/value_printers.h"

using namespace mezalo;
using Doc = MissedDocument::Document;
using Reason = MissedDocument::Reason;
using testing_support::orderLine;
using testing_support::pageLines;

namespace {

// Answers every document with bytes that name it ("%PDF-doc N"), so a job's
// bytes tell which document it carries.
class NumberingRenderer : public DocumentRenderer {
public:
  // The position in this list is the number N in the returned bytes, so entries must not be
  // removed while a test still looks documents up.
  std::vector<doc::Document> documents;
  bool refuse = false;
  mezalo::Result<QByteArray> render(const doc::Document& d) override {
    // A refused document is not recorded and uses up no number.
    if (refuse)
      return mezalo::failure(mezalo::Error::Kind::Io, QStringLiteral("cannot load the font face sans-regular.ttf"));
    documents.push_back(d);
    return QByteArrayLiteral("%PDF-doc ") + QByteArray::number(static_cast<int>(documents.size() - 1));
  }
  const doc::Document& of(const QByteArray& pdf) const {
    // The prefix "%PDF-doc " is 9 bytes long, so "%PDF-doc 12" leaves "12" and gives
    // documents.at(12). Pass only bytes that render returned: toInt turns anything else, even an
    // empty file, into 0, the first document.
    return documents.at(static_cast<std::size_t>(pdf.mid(9).toInt()));
  }
};

// The id is the role's number, not a unique key: both customer entries get the same one. The cases
// below rely on this when they erase a whole role by id, 1 for kitchen and 2 for category.
PrinterModel entry(PrinterRole role, const char* name, std::optional<std::int64_t> category = std::nullopt) {
  PrinterModel p;
  p.id = static_cast<std::int64_t>(role);
  p.name = name;
  p.category_id = category;
  return p;
}

QString text(const doc::Document& d) {
  QStringList all;
  for (const auto& page : d.pages) all << pageLines(page);
  return all.join(QLatin1Char('\n'));
}

// Runs a real PrinterDispatch between doubles for the screen, the renderer, the printers and the
// file opener. A test changes the doubles or the entries, prints, then compares the submitted
// jobs, the cached files and the messages shown.
class PrinterDispatchTest : public ::testing::Test {
public:  // the cases' arrangements reach the doubles
  // Some tests call this again halfway to get fresh doubles, order and entries. The cache folder
  // belongs to paths, which is not renewed, so files from the earlier part of the test stay there.
  void SetUp() override {
    // A case may start over within one test.
    ui = RecordingUiHost();
    rendered = NumberingRenderer();
    printers = FakePrinterService();
    opener = RecordingFileOpener();
    // The globals keep pointers to these members. Starting over assigns new values to the same
    // objects, so the pointers stay valid until TearDown clears them.
    setUiHost(&ui);
    setDocumentRenderer(&rendered);
    setPrinterService(&printers);
    setFileOpener(&opener);
    c = testing_support::cafeDocuments();
    // Pizza in category 3, salad in 7, a drink in 5, water in none.
    c.receipt.menu[3] = "نوشابه";
    c.receipt.menu[4] = "آب معدنی";
    c.lines().push_back(orderLine(3, "نوشابه", 3000, 2));
    c.lines().push_back(orderLine(4, "آب معدنی", 1000, 1));
    c.bind();
    // The order matters: the "not installed" case removes index 1, which is counter2.
    for (const char* name : {"counter", "counter2", "kitchen", "bar", "grill"})
      printers.printers.append(InstalledPrinter{name, false});
    // bar and grill each have two category entries, with the other printer's entry in between, so
    // tickets have to be grouped by printer and not by entry. The menu names and the printers have
    // to match by name.
    entries = {entry(PrinterRole::Customer, "counter"),  entry(PrinterRole::Customer, "counter2"),
               entry(PrinterRole::Kitchen, "kitchen"),   entry(PrinterRole::Category, "bar", 3),
               entry(PrinterRole::Category, "grill", 5), entry(PrinterRole::Category, "bar", 7),
               entry(PrinterRole::Category, "grill", 9)};
    // The lambda reads the fixture's members when the dispatch calls it, not when it is built
    // here. That is why a test can change entries, the printers or the restaurant after SetUp and
    // see the effect in its next print.
    dispatch = std::make_unique<PrinterDispatch>([this] {
      DispatchSources s;
      s.documents = c.sources;
      s.printers = DispatchSources::matchInstalled(entries, printers.installedPrinters());
      s.categoryOf = [](const OrderDetailModel& line) -> std::optional<std::int64_t> {
        static const std::map<std::int64_t, std::int64_t> categories{{1, 3}, {2, 7}, {3, 5}};
        // A line without a food id looks up 0, which is not in the map, and so has no category,
        // just like food 4, the water. Food 2 gives category 7.
        const auto it = categories.find(line.food_id.value_or(0));
        if (it == categories.end()) return std::nullopt;
        return it->second;
      };
      return s;
    });
  }
  void TearDown() override {
    // The dispatch goes first, while the services it works with are still registered.
    dispatch.reset();
    setFileOpener(nullptr);
    setPrinterService(nullptr);
    setDocumentRenderer(nullptr);
    setUiHost(nullptr);
    // The test of waiting prints registers a clock that is local to it; the pointer must not reach
    // the next test.
    setAppClock(nullptr);
  }

  PrintOutcome print(ReceiptKind kind) {
    std::optional<PrintOutcome> out;
    // The callback writes into a local variable, so this helper suits only prints that end before
    // printOrder returns. With delayed printer answers, call the dispatch directly, as the last
    // test does.
    dispatch->printOrder(c.order(), c.lines(), kind, [&](PrintOutcome o) { out = std::move(o); });
    EXPECT_TRUE(out.has_value()) << "the print has not ended";
    EXPECT_EQ(ui.openOperations(), 0) << "the overlay is off again";
    return out.value_or(PrintOutcome{});
  }

  QString cached(const char* name) const { return paths.paths().cacheDir() + QLatin1Char('/') + name; }
  QByteArray file(const char* name) const {
    QFile f(cached(name));
    // A missing file reads as empty bytes, so a check for non-empty contents also checks that the
    // file exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QStringList jobPrinters() const {
    QStringList out;
    for (const auto& j : printers.jobs) out << j.printer;
    return out;
  }
  QStringList snacks() const {
    QStringList out;
    for (const auto& s : ui.snacks) out << s.text;
    return out;
  }

  testing_support::TempPaths paths;
  RecordingUiHost ui;
  NumberingRenderer rendered;
  FakePrinterService printers;
  RecordingFileOpener opener;
  testing_support::DocumentCase c;
  std::vector<PrinterModel> entries;
  std::unique_ptr<PrinterDispatch> dispatch;
};

TEST_F(PrinterDispatchTest, KindsZeroAndOneGoToEveryPrinterOfTheirRole) {
  PrintOutcome customer = print(ReceiptKind::Customer);
  EXPECT_TRUE(customer.complete());
  EXPECT_EQ(customer.path, cached("receipt.pdf"));
  EXPECT_EQ(jobPrinters(), (QStringList{"counter", "counter2"}));
  for (const auto& job : printers.jobs) {
    EXPECT_EQ(job.jobName, QStringLiteral("Document"));
    EXPECT_EQ(job.pdf, file("receipt.pdf")) << "each role-0 printer gets the file written";
  }
  const doc::Document& receipt = rendered.of(printers.jobs[0].pdf);
  ASSERT_EQ(receipt.pages.size(), 1u);
  EXPECT_TRUE(text(receipt).contains(QStringLiteral("36,065")));
  EXPECT_TRUE(ui.snacks.isEmpty());
  // One overlay spans the whole print: on once and off once, although two printers were served.
  EXPECT_EQ(ui.loadingHistory, (QList<bool>{true, false}));

  // Only the jobs are cleared, so jobs[0] is the kitchen's. The renderer goes on counting, and its
  // bytes still lead to the right document.
  printers.jobs.clear();
  EXPECT_TRUE(print(ReceiptKind::Kitchen).complete());
  EXPECT_EQ(jobPrinters(), QStringList{"kitchen"});
  const QString ticket = text(rendered.of(printers.jobs[0].pdf));
  EXPECT_TRUE(ticket.contains(QStringLiteral("پیتزا مخصوص")));
  EXPECT_FALSE(ticket.contains(QStringLiteral("36,065"))) << "no amount on a kitchen ticket";
}

// Every printer that does not get its document is named with the reason;
// the others still print.
TEST_F(PrinterDispatchTest, APrinterThatMissesItsDocumentIsNamedAndTheOthersPrint) {
  // Each arrangement harms counter2 alone, the second customer printer, so counter must get its
  // job in every case and a single miss remains.
  const struct {
    const char* name;
    std::function<void(PrinterDispatchTest&)> arrange;
    Reason reason;
    const char* says;
  } cases[] = {
      {"stopped", [](PrinterDispatchTest& t) { t.printers.unavailable.insert("counter2"); }, Reason::NotAvailable,
       "در دسترس نیست"},
      {"refusing", [](PrinterDispatchTest& t) { t.printers.refusing.insert("counter2"); }, Reason::Refused,
       "پذیرفته نشد"},
      {"not installed", [](PrinterDispatchTest& t) { t.printers.printers.removeAt(1); }, Reason::NotInstalled,
       "نصب نیست"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The framework has already run SetUp once, and it runs TearDown once more after the last
    // pass. Both bear the repetition: the doubles are simply replaced, and resetting an empty
    // pointer or clearing a global twice changes nothing.
    SetUp();
    k.arrange(*this);
    const PrintOutcome out = print(ReceiptKind::Customer);
    EXPECT_EQ(jobPrinters(), QStringList{"counter"});
    ASSERT_EQ(out.missed.size(), 1u);
    EXPECT_EQ(out.missed[0].document, Doc::CustomerReceipt);
    EXPECT_EQ(out.missed[0].reason, k.reason);
    EXPECT_EQ(out.missed[0].printer, QStringLiteral("counter2"));
    EXPECT_EQ(out.path, cached("receipt.pdf"));
    ASSERT_EQ(ui.snacks.size(), 1);
    EXPECT_TRUE(ui.snacks[0].isError);
    // 57 is the order number, so the message tells which order has to be printed again.
    EXPECT_TRUE(ui.snacks[0].text.contains(QStringLiteral("57")));
    EXPECT_TRUE(ui.snacks[0].text.contains(QStringLiteral("«counter2»")));
    EXPECT_TRUE(ui.snacks[0].text.contains(QString::fromUtf8(k.says))) << ui.snacks[0].text.toStdString();
    EXPECT_TRUE(ui.snacks[0].text.contains(QStringLiteral("فاکتور مشتری")));
    TearDown();
  }
}

TEST_F(PrinterDispatchTest, KindTwoSendsEachHalfToItsRoleAndKeepsBothPagesUnsent) {
  const PrintOutcome out = print(ReceiptKind::Both);
  EXPECT_TRUE(out.complete());
  EXPECT_EQ(out.path, cached("receipt.pdf"));
  EXPECT_EQ(jobPrinters(), (QStringList{"counter", "counter2", "kitchen"}));
  // Three files come from this kind: receipt.pdf with both pages, receipt0.pdf for the customer
  // printers and receipt1.pdf for the kitchen. Jobs 0 and 1 are the customer's, job 2 is the
  // kitchen's.
  EXPECT_EQ(rendered.of(file("receipt.pdf")).pages.size(), 2u);
  EXPECT_EQ(printers.jobs[0].pdf, file("receipt0.pdf"));
  EXPECT_EQ(printers.jobs[2].pdf, file("receipt1.pdf"));
  for (const auto& job : printers.jobs) EXPECT_NE(job.pdf, file("receipt.pdf")) << "the two-page file is not sent";
  const auto& customer = rendered.of(file("receipt0.pdf")).pages.at(0);
  const auto& kitchen = rendered.of(file("receipt1.pdf")).pages.at(0);
  EXPECT_DOUBLE_EQ(kitchen.height, customer.height - Receipt::kKitchenShorter);

  // Without a kitchen entry the customer receipt still prints, the kitchen
  // file is still written, and the missing role is said.
  SetUp();
  // Only the setting goes; the printer named kitchen is still installed. The reason is therefore
  // NoPrinterSet and not NotInstalled, and there is no printer name to report.
  std::erase_if(entries, [](const PrinterModel& p) { return p.id == 1; });
  const PrintOutcome noKitchen = print(ReceiptKind::Both);
  EXPECT_EQ(jobPrinters(), (QStringList{"counter", "counter2"}));
  EXPECT_FALSE(file("receipt1.pdf").isEmpty());
  EXPECT_EQ(noKitchen.missed, (std::vector<MissedDocument>{{Doc::KitchenTicket, Reason::NoPrinterSet, {}, {}}}));
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_TRUE(ui.snacks[0].text.contains(QStringLiteral("هیچ چاپگری برای فاکتور رستوران تنظیم نشده است")));
}

TEST_F(PrinterDispatchTest, KindFourGivesEachCategoryPrinterOneTicketOfItsLines) {
  const PrintOutcome out = print(ReceiptKind::PerCategory);
  EXPECT_TRUE(out.complete());
  // Ticket files are numbered from 10000, one for each printer in the order first met, and the
  // outcome's path is the first of them.
  EXPECT_EQ(out.path, cached("receipt10000.pdf"));
  EXPECT_FALSE(QFileInfo::exists(cached("receipt.pdf"))) << "kind 4 writes no main file";
  // "bar" (categories 3 and 7) first met, then "grill" (5); category 9 has no line.
  ASSERT_EQ(jobPrinters(), (QStringList{"bar", "grill"}));
  EXPECT_EQ(printers.jobs[0].pdf, file("receipt10000.pdf"));
  EXPECT_EQ(printers.jobs[1].pdf, file("receipt10001.pdf"));
  // Pizza is in category 3 and salad in 7, both served by bar, so they share one ticket. The drink
  // in 5 goes to grill.
  const QString bar = text(rendered.of(printers.jobs[0].pdf));
  const QString grill = text(rendered.of(printers.jobs[1].pdf));
  EXPECT_TRUE(bar.contains(QStringLiteral("پیتزا مخصوص")) && bar.contains(QStringLiteral("سالاد")));
  EXPECT_FALSE(bar.contains(QStringLiteral("نوشابه")));
  EXPECT_TRUE(grill.contains(QStringLiteral("نوشابه")));
  EXPECT_FALSE(grill.contains(QStringLiteral("سالاد")));
  EXPECT_FALSE(QString(bar + grill).contains(QStringLiteral("آب معدنی")))
      << "a line without a category is on no ticket";
  // Every ticket is as tall as the kitchen page of all the order's lines.
  const double height = Receipt::rollHeight(c.lines(), c.sources) - Receipt::kKitchenShorter;
  // bar carries two lines and grill one, yet both heights come from all four lines of the order.
  for (const auto& job : printers.jobs) EXPECT_DOUBLE_EQ(rendered.of(job.pdf).pages.at(0).height, height);

  // Without any category printer nothing is sent and it is said.
  SetUp();
  std::erase_if(entries, [](const PrinterModel& p) { return p.id == 2; });
  const PrintOutcome none = print(ReceiptKind::PerCategory);
  EXPECT_TRUE(printers.jobs.isEmpty());
  EXPECT_EQ(none.path, QString());
  EXPECT_EQ(none.missed, (std::vector<MissedDocument>{{Doc::CategoryTicket, Reason::NoPrinterSet, {}, {}}}));
  EXPECT_EQ(ui.snacks.size(), 1);
}

TEST_F(PrinterDispatchTest, KindFiveServesTheRolePrintersBeforeTheCategoryPrinters) {
  printers.unavailable.insert("grill");  // category printers are tested too
  const PrintOutcome out = print(ReceiptKind::BothAndPerCategory);
  EXPECT_EQ(jobPrinters(), (QStringList{"counter", "counter2", "kitchen", "bar"}));
  EXPECT_EQ(out.path, cached("receipt.pdf"));
  EXPECT_EQ(out.missed, (std::vector<MissedDocument>{{Doc::CategoryTicket, Reason::NotAvailable, "grill", {}}}));
  // The ticket for grill is written even though the printer is unavailable: 10001, because bar
  // came first with 10000.
  EXPECT_TRUE(QFileInfo::exists(cached("receipt10001.pdf")));
}

TEST_F(PrinterDispatchTest, KindThreeOpensTheInvoiceAndPrintsNothing) {
  const PrintOutcome out = print(ReceiptKind::A4Invoice);
  EXPECT_EQ(out.path, cached("invoice.pdf"));
  EXPECT_EQ(opener.opened, QStringList{cached("invoice.pdf")});
  EXPECT_TRUE(printers.jobs.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(cached("receipt.pdf")));
}

TEST_F(PrinterDispatchTest, ARestaurantThatPrintsNoReceiptsAndAFailedBuildSendNothing) {
  for (std::int64_t vendor : {vendor_type::kShop, vendor_type::kStockCosted}) {
    // Takes effect at the next print because the dispatch's source lambda copies c.sources each
    // time it is called.
    c.sources.restaurant->vendor_type = vendor;
    for (ReceiptKind kind : {ReceiptKind::Customer, ReceiptKind::A4Invoice, ReceiptKind::BothAndPerCategory}) {
      const PrintOutcome out = print(kind);
      EXPECT_EQ(out.path, QString());
      // An order with nothing to print is no failure; kindPrintsNothing lets the caller tell the
      // two apart, since both leave the path empty.
      EXPECT_FALSE(out.failed);
      EXPECT_TRUE(out.kindPrintsNothing);
    }
  }
  EXPECT_TRUE(printers.jobs.isEmpty());
  EXPECT_TRUE(opener.opened.isEmpty());
  EXPECT_TRUE(QDir(paths.paths().cacheDir()).isEmpty());
  // Automatic printing is done with such an order without a word.
  EXPECT_TRUE(ui.snacks.isEmpty());
  // A print asked for says why nothing comes out, in red, each time.
  for (ReceiptKind kind : {ReceiptKind::Customer, ReceiptKind::A4Invoice}) {
    bool ended = false;
    // printOrder hands its caller an outcome, but this callback carries none, so the reason has to
    // appear on the screen. The callback must still run, or whoever waits for the end would hang.
    dispatch->generateThermalPDF(c.order(), c.lines(), kind, [&] { ended = true; });
    EXPECT_TRUE(ended);
  }
  ASSERT_EQ(ui.snacks.size(), 2);
  EXPECT_EQ(ui.snacks.front().text, print_text::kindPrintsNothing());
  EXPECT_TRUE(ui.snacks.front().isError);
  EXPECT_TRUE(printers.jobs.isEmpty());
  ui.snacks.clear();

  // With the previous vendor type the print would end before it reached the renderer, and the
  // refusal would go untested.
  c.sources.restaurant->vendor_type = vendor_type::kRestaurant;
  rendered.refuse = true;
  const PrintOutcome failed = print(ReceiptKind::Both);
  EXPECT_TRUE(failed.failed);
  EXPECT_EQ(failed.path, QString());
  EXPECT_TRUE(printers.jobs.isEmpty());
  EXPECT_EQ(snacks(), QStringList{QString::fromUtf8(kPrintFailedText)});
}

// Two prints asked at once: the second waits for the first's answers, and
// each printer gets each order's own bytes, in the order asked.
TEST_F(PrinterDispatchTest, PrintsRunOneAtATimeInArrivalOrder) {
  ManualClock clock;
  setAppClock(&clock);
  // Each job is answered 10000 ms after it is submitted. With two customer printers served one
  // after the other, an order takes 20000 ms.
  printers.answerDelayMs = 10000;
  OrderModel second = c.order();
  // The lines stay the same, so the order number is what tells the two receipts apart.
  second.id = 9002;
  second.orderNumber = 58;
  std::vector<int> ended;
  bool firstDone = false;
  dispatch->generateThermalPDF(c.order(), c.lines(), ReceiptKind::Customer, [&] {
    ended.push_back(57);
    firstDone = true;
  });
  dispatch->generateThermalPDF(second, c.lines(), ReceiptKind::Customer, [&] { ended.push_back(58); });
  EXPECT_EQ(ui.openOperations(), 2) << "the overlay covers the waiting print too";
  EXPECT_EQ(dispatch->waiting(), 1u);
  EXPECT_EQ(rendered.documents.size(), 1u) << "the second print builds nothing yet";
  // Only counter has a job so far; counter2 waits for its answer, and the second order waits for
  // both.
  EXPECT_EQ(printers.submitted, 1);

  clock.advance(10000);  // counter answers; counter2 gets its job
  EXPECT_FALSE(firstDone);
  // At 20000 ms counter2 answers, the first print ends and the second begins, which leaves one
  // overlay operation open.
  clock.advance(10000);
  EXPECT_EQ(ended, std::vector<int>{57});
  EXPECT_EQ(ui.openOperations(), 1);
  // This one step covers both answers of the second order, due at 30000 and 40000 ms. The later
  // job is submitted only while the clock is advancing.
  clock.advance(20000);
  EXPECT_EQ(ended, (std::vector<int>{57, 58}));
  EXPECT_EQ(ui.openOperations(), 0);
  // An ASSERT, because the loop below indexes four jobs.
  ASSERT_EQ(jobPrinters(), (QStringList{"counter", "counter2", "counter", "counter2"}));
  const QStringList numbers = {"57", "57", "58", "58"};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(text(rendered.of(printers.jobs[i].pdf)).contains(QStringLiteral("شماره سفارش : ") + numbers[i]))
        << "job " << i;
}

}  // namespace

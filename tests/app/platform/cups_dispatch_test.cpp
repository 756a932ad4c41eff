// Printing an order on a real print system: the dispatch with the real PDF
// renderer and QtPrinterService against the private CUPS scheduler of
// tests/tools/with_cups.sh, whose test backend keeps every job's bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/file_opener.h"
#include "platform/qt_printer_service.h"
#include "platform/ui_host.h"
#include "printing/document_renderer.h"
#include "printing/pdf_renderer.h"
#include "printing/printer_dispatch.h"
#include "printing/printer_service.h"
#include "printing/receipt_dispatch.h"
#include "support/document_fixture.h"
#include "support/pdf_reader.h"
#include "support/screenshots.h"
#include "support/temp_paths.h"
#include "support/test_cups.h"
#include "view/screens/printing/select_print.h"

using namespace mezalo;
using namespace testing_support;

namespace {

// Runs prints of a sample café order and compares three records of each: the outcome handed to the
// callback, the PDF left in the cache folder and the bytes the queues kept. The fixture registers
// its own host, renderer, printer service, file opener and dispatch as the global ones, and
// print() turns the asynchronous dispatch into a plain call by waiting for its callback. The
// scheduler outlives a single test, so a test that stops, refuses or removes a queue puts it back
// before its checks on the outcome.
PrinterModel entry(PrinterRole role, const char* name, std::optional<std::int64_t> category = std::nullopt) {
  PrinterModel p;
  p.id = static_cast<std::int64_t>(role);
  p.name = name;
  p.category_id = category;
  return p;
}

// The text of a kept job, all pages, each line made comparable.
QString jobText(const KeptJob& job) {
  QStringList all;
  // The pages run into one list, so a search in the result does not tell which page a text stood
  // on.
  for (const QStringList& page : pdfPageLines(job.path)) all << page;
  return all.join(QLatin1Char('\n'));
}

// An unreadable PDF gives -1, which equals no expected page count, so the comparison fails without
// a null access.
int pagesOf(const QString& path) {
  const auto info = pdfInfo(path);
  return info ? info->pages : -1;
}

// The global setters receive addresses of members, so TearDown has to withdraw them before the
// fixture is destroyed.
class CupsDispatch : public ::testing::Test {
protected:
  void SetUp() override {
    MEZALO_REQUIRE_TEST_CUPS();
    // Jobs kept from an earlier test would be counted in the exact job numbers expected here.
    clearKeptJobs();
    setUiHost(&ui);
    setDocumentRenderer(&renderer);
    setPrinterService(&printers);
    setFileOpener(&opener);
    c = cafeDocuments();
    // Pizza in category 3, salad in 7, a drink in 5, water in none.
    c.receipt.menu[3] = "نوشابه";
    c.receipt.menu[4] = "آب معدنی";
    c.lines().push_back(orderLine(3, "نوشابه", 3000, 2));
    c.lines().push_back(orderLine(4, "آب معدنی", 1000, 1));
    c.bind();
    // Six assignments name five queues: "bar" stands twice, for categories 3 and 7. Pizza and
    // salad must therefore meet on one bar ticket, while the drink of category 5 goes to "grill".
    entries = {entry(PrinterRole::Customer, "counter"),  entry(PrinterRole::Customer, "counter2"),
               entry(PrinterRole::Kitchen, "kitchen"),   entry(PrinterRole::Category, "bar", 3),
               entry(PrinterRole::Category, "grill", 5), entry(PrinterRole::Category, "bar", 7)};
    // The sources come from a function, not a fixed value, so the installed queues are matched
    // when the dispatch asks. A queue removed after SetUp is then found missing.
    dispatch = std::make_unique<PrinterDispatch>([this] {
      DispatchSources s;
      s.documents = c.sources;
      s.printers = DispatchSources::matchInstalled(entries, printerService().installedPrinters());
      s.categoryOf = [](const OrderDetailModel& line) -> std::optional<std::int64_t> {
        static const std::map<std::int64_t, std::int64_t> categories{{1, 3}, {2, 7}, {3, 5}};
        // A line without a food id is looked up as 0, which is not in the map, so it has no
        // category, just like the water with food id 4.
        const auto it = categories.find(line.food_id.value_or(0));
        if (it == categories.end()) return std::nullopt;
        return it->second;
      };
      return s;
    });
    // The chooser is opened without a dispatch argument; registering this one globally lets its
    // button reach the test queues.
    setReceiptDispatch(dispatch.get());
  }
  void TearDown() override {
    // The dispatch is withdrawn and destroyed first, while the services it prints through are
    // still registered.
    setReceiptDispatch(nullptr);
    dispatch.reset();
    setFileOpener(nullptr);
    setPrinterService(nullptr);
    setDocumentRenderer(nullptr);
    setUiHost(nullptr);
  }

  // Without an order the fixture's own is printed. A print that does not end within 30 seconds is
  // recorded as a failure and gives an empty outcome; EXPECT is used because ASSERT cannot return
  // from a function with a value.
  PrintOutcome print(ReceiptKind kind, const OrderModel* order = nullptr) {
    std::optional<PrintOutcome> out;
    dispatch->printOrder(order ? *order : c.order(), c.lines(), kind, [&](PrintOutcome o) { out = std::move(o); });
    EXPECT_TRUE(waitUntil([&] { return out.has_value(); }, 30000)) << "the print has not ended";
    // Whatever operation the print opened on the UI host must be closed by the time its outcome
    // arrives.
    EXPECT_EQ(ui.openOperations(), 0);
    return out.value_or(PrintOutcome{});
  }
  QString cached(const char* name) const { return paths.paths().cacheDir() + QLatin1Char('/') + name; }
  // A file that cannot be opened reads as empty, so a missing document shows up as a mismatch with
  // the kept job.
  QByteArray file(const char* name) const {
    QFile f(cached(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Members are destroyed in reverse order, so the folders declared first outlast the renderer and
  // the dispatch.
  TempPaths paths;
  RecordingUiHost ui;
  PdfRenderer renderer;
  QtPrinterService printers;
  RecordingFileOpener opener;
  DocumentCase c;
  std::vector<PrinterModel> entries;
  std::unique_ptr<PrinterDispatch> dispatch;
};

TEST_F(CupsDispatch, KindZeroPrintsOnBothCounterQueuesAndNamesAStoppedOrRefusingOne) {
  // The queues as the application lists them; a stopped one is not available.
  QStringList names;
  for (const auto& p : printers.installedPrinters()) names << QString::fromStdString(p.name);
  for (const char* q : {"counter", "counter2", "kitchen", "bar", "grill"})
    EXPECT_TRUE(names.contains(QLatin1String(q))) << q;

  const PrintOutcome out = print(ReceiptKind::Customer);
  EXPECT_TRUE(out.complete());
  for (const char* q : {"counter", "counter2"}) {
    // A finished print means the spooler has answered; the scheduler runs the job on its own time,
    // so the kept file has to be waited for.
    const auto jobs = waitForJobs(QLatin1String(q), 1);
    ASSERT_EQ(jobs.size(), 1u) << q;
    EXPECT_EQ(jobs[0].title, QStringLiteral("Document"));
    EXPECT_EQ(jobs[0].pdf, file("receipt.pdf")) << "the queue got the bytes sent";
    const QString text = jobText(jobs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("57")));
    EXPECT_TRUE(text.contains(QStringLiteral("36,065")));
  }
  // Waiting for a count cannot prove that nothing came, so the idle queues are read through the
  // marker helper.
  for (const char* q : {"kitchen", "bar", "grill"}) EXPECT_TRUE(jobsBeforeMarker(QLatin1String(q)).empty()) << q;

  // The two faults differ: cupsdisable stops a queue from printing though it may still accept
  // jobs, while cupsreject makes it turn new jobs away. The availability check below is therefore
  // made for the first alone.
  const struct {
    const char* stop;
    const char* restart;
  } faults[] = {{"cupsdisable", "cupsenable"}, {"cupsreject", "cupsaccept"}};
  for (const auto& f : faults) {
    SCOPED_TRACE(f.stop);
    // Both rounds expect exactly one job on "counter" and one snack bar, so the leftovers of the
    // round before must go.
    clearKeptJobs();
    ui.snacks.clear();
    ASSERT_TRUE(cupsCommand(QLatin1String(f.stop), {QStringLiteral("counter2")}));
    if (QLatin1String(f.stop) == QLatin1String("cupsdisable")) {
      EXPECT_FALSE(printers.isAvailable({"counter2", false}));
    }
    const PrintOutcome missed = print(ReceiptKind::Customer);
    // The queue is restarted before the outcome is checked, since a failing ASSERT would leave the
    // test at once and the queue stopped for the tests that follow.
    ASSERT_TRUE(cupsCommand(QLatin1String(f.restart), {QStringLiteral("counter2")}));
    EXPECT_EQ(waitForJobs(QStringLiteral("counter"), 1).size(), 1u);
    ASSERT_EQ(missed.missed.size(), 1u);
    EXPECT_EQ(missed.missed[0].printer, QStringLiteral("counter2"));
    ASSERT_EQ(ui.snacks.size(), 1);
    EXPECT_TRUE(ui.snacks[0].isError);
    EXPECT_TRUE(ui.snacks[0].text.contains(QStringLiteral("«counter2»")));
  }
  // Read after the restart, because a job parked on a stopped queue would come out only then.
  EXPECT_TRUE(jobsBeforeMarker(QStringLiteral("counter2")).empty());
}

TEST_F(CupsDispatch, KindsTwoFourAndFiveOnTheirQueues) {
  // Kind 2: a one-page receipt and a one-page ticket; the two-page file is kept.
  EXPECT_TRUE(print(ReceiptKind::Both).complete());
  const auto counter = waitForJobs(QStringLiteral("counter"), 1);
  const auto kitchen = waitForJobs(QStringLiteral("kitchen"), 1);
  ASSERT_EQ(counter.size(), 1u);
  ASSERT_EQ(kitchen.size(), 1u);
  EXPECT_EQ(pagesOf(counter[0].path), 1);
  EXPECT_EQ(pagesOf(kitchen[0].path), 1);
  // The cache file holds receipt and ticket together, 1 + 1 = 2 pages, while each queue gets just
  // its own page.
  EXPECT_EQ(pagesOf(cached("receipt.pdf")), 2);
  const QString ticket = jobText(kitchen[0]);
  // The two words of the dish are looked for separately, so a line break between them on the
  // narrow ticket does no harm.
  EXPECT_TRUE(ticket.contains(QStringLiteral("پیتزا")) && ticket.contains(QStringLiteral("مخصوص")));
  EXPECT_FALSE(ticket.contains(QStringLiteral("36,065")));
  pdfToPng(counter[0].path, screenshotDir(QStringLiteral("printing")).filePath(QStringLiteral("kind2-counter")), 110);
  pdfToPng(kitchen[0].path, screenshotDir(QStringLiteral("printing")).filePath(QStringLiteral("kind2-kitchen")), 110);

  // Kind 4: one ticket per category queue, as tall as all the lines' ticket.
  clearKeptJobs();
  const PrintOutcome tickets = print(ReceiptKind::PerCategory);
  // The outcome names the first ticket's file. Numbering follows the queues: 10000 for "bar",
  // 10001 for "grill".
  EXPECT_EQ(tickets.path, cached("receipt10000.pdf"));
  const auto bar = waitForJobs(QStringLiteral("bar"), 1);
  const auto grill = waitForJobs(QStringLiteral("grill"), 1);
  ASSERT_EQ(bar.size(), 1u);
  ASSERT_EQ(grill.size(), 1u);
  EXPECT_EQ(bar[0].pdf, file("receipt10000.pdf"));
  EXPECT_EQ(grill[0].pdf, file("receipt10001.pdf"));
  const QString barText = jobText(bar[0]);
  const QString grillText = jobText(grill[0]);
  // Salad has category 7, the second assignment of "bar"; finding it in the single bar job shows
  // that the two assignments were merged.
  EXPECT_TRUE(barText.contains(QStringLiteral("سالاد")));
  EXPECT_TRUE(grillText.contains(QStringLiteral("نوشابه")));
  EXPECT_FALSE(barText.contains(QStringLiteral("نوشابه")));
  // Water has no category and must be on neither ticket. The QString conversion gives a real
  // string even where Qt's + yields a string builder.
  EXPECT_FALSE(QString(barText + grillText).contains(QStringLiteral("معدنی")));
  // The height comes from all four lines, so the grill ticket with one line is as tall as the bar
  // ticket with two.
  const double height = Receipt::rollHeight(c.lines(), c.sources) - Receipt::kKitchenShorter;
  for (const char* f : {"receipt10000.pdf", "receipt10001.pdf"}) {
    const auto info = pdfInfo(cached(f));
    ASSERT_TRUE(info && info->pageSizes.size() == 1u) << f;
    EXPECT_NEAR(info->pageSizes[0].height(), height, 0.01) << f;
  }
  pdfToPng(bar[0].path, screenshotDir(QStringLiteral("printing")).filePath(QStringLiteral("kind4-bar")), 110);
  pdfToPng(grill[0].path, screenshotDir(QStringLiteral("printing")).filePath(QStringLiteral("kind4-grill")), 110);

  // Kind 5: the counter and the kitchen take their jobs before the category queues.
  clearKeptJobs();
  EXPECT_TRUE(print(ReceiptKind::BothAndPerCategory).complete());
  // CUPS numbers jobs in the order it takes them, so the ids show the order of submission. With
  // counter 11, kitchen 13, bar 14 and grill 15, the later of the first pair, 13, is below the
  // earlier of the second, 14. at(0) throws if no job came.
  const int counterJob = waitForJobs(QStringLiteral("counter"), 1).at(0).id;
  const int kitchenJob = waitForJobs(QStringLiteral("kitchen"), 1).at(0).id;
  const int barJob = waitForJobs(QStringLiteral("bar"), 1).at(0).id;
  const int grillJob = waitForJobs(QStringLiteral("grill"), 1).at(0).id;
  EXPECT_LT(std::max(counterJob, kitchenJob), std::min(barJob, grillJob));
}

TEST_F(CupsDispatch, AKitchenQueueRemovedFromTheServerIsNamedAsNotInstalled) {
  ASSERT_TRUE(cupsCommand(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("kitchen")}));
  const PrintOutcome out = print(ReceiptKind::Both);
  // The queue is created again before the checks, because a later test needs it even if one of
  // them fails.
  ASSERT_TRUE(addTestQueue(QStringLiteral("kitchen")));
  EXPECT_EQ(waitForJobs(QStringLiteral("counter"), 1).size(), 1u);
  ASSERT_EQ(out.missed.size(), 1u);
  EXPECT_EQ(out.missed[0].reason, MissedDocument::Reason::NotInstalled);
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_TRUE(ui.snacks[0].text.contains(QStringLiteral("«kitchen»")));
  EXPECT_TRUE(ui.snacks[0].text.contains(QStringLiteral("نصب نیست")));
}

TEST_F(CupsDispatch, TwoPrintsAtOnceReachTheQueueInOrderWithTheirOwnNumbers) {
  OrderModel second = c.order();
  second.id = 9002;
  second.orderNumber = 58;
  int ended = 0;
  dispatch->generateThermalPDF(c.order(), c.lines(), ReceiptKind::Customer, [&] { ++ended; });
  // Both prints start before the event loop turns again, and this kind writes receipt.pdf for
  // either order. The second must not replace the first one's bytes before they are sent, which
  // the numbers 57 and 58 in the kept jobs show.
  dispatch->generateThermalPDF(second, c.lines(), ReceiptKind::Customer, [&] { ++ended; });
  ASSERT_TRUE(waitUntil([&] { return ended == 2; }, 30000));
  const auto jobs = waitForJobs(QStringLiteral("counter"), 2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_TRUE(findLine(pdfPageLines(jobs[0].path).at(0), QStringLiteral("شماره سفارش : 57")).has_value());
  EXPECT_TRUE(findLine(pdfPageLines(jobs[1].path).at(0), QStringLiteral("شماره سفارش : 58")).has_value());
}

// The spooler runs beside the event loop: a timer fires while a slow one works.
TEST_F(CupsDispatch, TheEventLoopTurnsWhileTheSpoolerRuns) {
  QTemporaryDir dir;
  const QString slow = dir.filePath(QStringLiteral("slow-lp"));
  {
    // The block closes the script before it is run: its text is flushed, and Linux refuses to
    // execute a file still open for writing.
    QFile script(slow);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // "$@" in quotes passes the arguments on unchanged, and exec lets lp's own output and exit
    // status reach the caller.
    script.write("#!/bin/sh\nsleep 1\nexec lp \"$@\"\n");
  }
  QFile::setPermissions(slow, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QtPrinterService slowPrinters(slow);
  setPrinterService(&slowPrinters);
  int timerFired = 0;
  bool answered = false;
  QTimer beat;
  // Ticks after the answer are not counted, so the number covers the time the spooler was at work.
  QObject::connect(&beat, &QTimer::timeout, [&] { timerFired += answered ? 0 : 1; });
  beat.start(50);
  std::optional<PrinterService::JobAnswer> answer;
  slowPrinters.submitPdf(QByteArrayLiteral("%PDF-1.4\n%%EOF\n"), QStringLiteral("counter"), QStringLiteral("Document"),
                         nullptr, [&](PrinterService::JobAnswer a) {
                           answer = a;
                           answered = true;
                         });
  EXPECT_FALSE(answered) << "submitPdf returns before the spooler has ended";
  ASSERT_TRUE(waitUntil([&] { return answered; }, 20000));
  EXPECT_TRUE(answer->taken) << answer->message.toStdString();
  // One second at 50 ms allows about 20 ticks; asking for 5 leaves room for a busy machine.
  EXPECT_GE(timerFired, 5) << "the UI thread kept turning during the job";

  // A queue that refuses: the spooler's own words come back.
  ASSERT_TRUE(cupsCommand(QStringLiteral("cupsreject"), {QStringLiteral("counter2")}));
  // Emptied so that has_value() waits for the second answer and does not see the first.
  answer.reset();
  printers.submitPdf(QByteArrayLiteral("%PDF-1.4\n%%EOF\n"), QStringLiteral("counter2"), QStringLiteral("Document"),
                     nullptr, [&](PrinterService::JobAnswer a) { answer = a; });
  ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 20000));
  ASSERT_TRUE(cupsCommand(QStringLiteral("cupsaccept"), {QStringLiteral("counter2")}));
  EXPECT_FALSE(answer->taken);
  EXPECT_TRUE(answer->message.contains(QStringLiteral("not accepting jobs"))) << answer->message.toStdString();
}

// The chooser's first button prints on the role-0 queues; the dialog closes
// once the print has ended.
TEST_F(CupsDispatch, TheChoosersCustomerButtonPrintsOnTheCounterQueues) {
  QWidget window;
  window.resize(800, 700);
  window.show();
  // The pointer turns null if the dialog deletes itself on closing, so the wait below can accept
  // either a deleted or a hidden dialog.
  QPointer<SelectPrint> chooser = SelectPrint::open(&window, c.order(), c.lines());
  auto* customer = chooser->findChild<QPushButton*>(QStringLiteral("printKind0"));
  ASSERT_NE(customer, nullptr);
  QTest::mouseClick(customer, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return chooser.isNull() || !chooser->isVisible(); }, 30000));
  EXPECT_EQ(waitForJobs(QStringLiteral("counter"), 1).size(), 1u);
  EXPECT_EQ(waitForJobs(QStringLiteral("counter2"), 1).size(), 1u);
  EXPECT_TRUE(jobsBeforeMarker(QStringLiteral("kitchen")).empty());
}

}  // namespace

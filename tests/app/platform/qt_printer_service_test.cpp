// The printer seam against a real spooler: a private CUPS scheduler with one
// queue that keeps its jobs as files (tests/tools/with_cups.sh).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "api/api_client.h"
#include "api/restaurant_repo.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/qt_printer_service.h"
#include "platform/registry.h"
#include "printing/printer_service.h"
#include "storage/database_helper.h"
#include "support/temp_paths.h"
#include "support/test_cups.h"
#include "support/wait.h"

namespace {

// Sends a small PDF through the printer service to a real queue and compares the file the queue
// kept with the bytes sent. The same service then stands behind the restaurant controller, to show
// how stored assignments are matched with installed queues. The argument list for the spooler is
// checked on its own, through a static function that needs no scheduler.
QByteArray onePagePdf() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(QSizeF(80, 120), QPageSize::Millimeter));
  QPainter painter(&writer);
  painter.drawText(QPointF(100, 200), QStringLiteral("رسید آزمایشی"));
  // Ending the painter finishes the PDF, so the bytes are complete before they are returned.
  painter.end();
  return bytes;
}

// The queue's name and the folder where its jobs land come from the environment, so the tests hold
// no fixed queue name or path.
class RealSpooler : public ::testing::Test {
protected:
  void SetUp() override {
    MEZALO_REQUIRE_TEST_CUPS();
    printer_ = qEnvironmentVariable("MEZALO_TEST_PRINTER");
    out_ = qEnvironmentVariable("MEZALO_TEST_PRINTER_OUT");
  }
  QString printer_;
  QString out_;
  mezalo::QtPrinterService service_;
};

TEST_F(RealSpooler, ListsTheQueueAndPrintsAPdfToIt) {
  const QList<mezalo::InstalledPrinter> installed = service_.installedPrinters();
  bool listed = false;
  for (const auto& p : installed) listed |= QString::fromStdString(p.name) == printer_;
  ASSERT_TRUE(listed) << "the queue is not among the " << installed.size() << " printers listed";
  EXPECT_TRUE(service_.isAvailable({printer_.toStdString(), false}));
  EXPECT_FALSE(service_.isAvailable({"no-such-printer", false}));

  const QByteArray pdf = onePagePdf();
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  // The title is Persian with Persian digits, so a title outside ASCII passes through the
  // spooler's arguments too.
  ASSERT_TRUE(service_.printPdf(pdf, printer_, QStringLiteral("رسید سفارش ۱۲")));
  QByteArray printed;
  ASSERT_TRUE(testing_support::waitUntil(
      [&] {
        const QStringList jobs = QDir(out_).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
        // No file yet, or one that cannot be opened, counts as not printed, and the folder is
        // looked at again for up to 20 seconds.
        if (jobs.isEmpty()) return false;
        QFile f(out_ + QLatin1Char('/') + jobs.first());
        if (!f.open(QIODevice::ReadOnly)) return false;
        printed = f.readAll();
        return true;
      },
      20000));
  EXPECT_EQ(printed, pdf) << "the spooler got the document as it was";

  // A printer the system does not have refuses the job.
  EXPECT_FALSE(service_.printPdf(pdf, QStringLiteral("no-such-printer"), QStringLiteral("x")));
}

TEST_F(RealSpooler, ThePrinterAssignmentsFindTheInstalledQueue) {
  testing_support::TempPaths paths;
  mezalo::DatabaseHelper db(paths.root() + QStringLiteral("/printing.db"));
  ASSERT_TRUE(db.initializeDatabase());
  // Makes the service the global one for this scope. Declared before the controller, it is
  // destroyed after it, so the controller does not outlive the registration.
  mezalo::ScopedPrinterService installed(&service_);
  mezalo::RestaurantRepo repo(mezalo::find<mezalo::ApiClient>());
  mezalo::RestaurantController restaurant(repo, db);
  ASSERT_TRUE(restaurant.venue().addPrinter(1, mezalo::InstalledPrinter{printer_.toStdString(), false}, std::nullopt));
  // Adding succeeds although no such queue exists: the assignment is stored, and the match with
  // the system is left to getPrinters().
  ASSERT_TRUE(
      restaurant.venue().addPrinter(2, mezalo::InstalledPrinter{"a-printer-since-removed", false}, std::nullopt));
  ASSERT_TRUE(restaurant.venue().getPrinters());
  // Two assignments were stored and one is listed: the one whose queue is gone is dropped from the
  // list.
  ASSERT_EQ(restaurant.venue().printers().size(), 1u);
  EXPECT_EQ(restaurant.venue().printers()[0].name, printer_.toStdString());
  ASSERT_TRUE(restaurant.venue().printers()[0].printer.has_value());
}

// The spooler's arguments: the printer's name after "-d" and the file after
// "--", whatever they hold, never through a shell.
TEST(SpoolerArguments, NamesAndFilesStayArguments) {
  // Names with spaces stay single list elements, so nothing needs quoting.
  EXPECT_EQ(mezalo::QtPrinterService::spoolerArguments(QStringLiteral("Counter Printer 2"), QStringLiteral("Document"),
                                                       QStringLiteral("/tmp/a b.pdf")),
            (QStringList{"-d", "Counter Printer 2", "-t", "Document", "--", "/tmp/a b.pdf"}));
  // A name that looks like an option is still taken as the value of "-d", and "--" ends the
  // options, so "-f.pdf" is read as a file.
  EXPECT_EQ(mezalo::QtPrinterService::spoolerArguments(QStringLiteral("-o x"), QStringLiteral("Document"),
                                                       QStringLiteral("-f.pdf")),
            (QStringList{"-d", "-o x", "-t", "Document", "--", "-f.pdf"}));
}

}  // namespace

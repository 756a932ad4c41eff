// The A4 invoice and the person statements from start to end, on a signed-in
// device with the services registered: the VendorType gate, the files
// "invoice.pdf" and "statement.pdf" in the cache folder handed to the file
// opener, the red snack bar and nothing opened when a document cannot be
// made, the logo fetched (or not), the report date left alone, and what the
// documents read from the controllers and the local tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/file_opener.h"
#include "printing/document_data.h"
#include "printing/document_renderer.h"
#include "printing/document_sources.h"
#include "printing/receipt.h"
#include "printing/receipt_user.h"
#include "registration.h"
#include "storage/backup_import/file_downloader.h"
#include "support/document_fixture.h"
#include "support/recording_renderer.h"
#include "support/signed_in_device.h"

namespace document_entries_test {

using namespace mezalo;
using testing_support::waitUntil;

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// The entries run against a signed-in device with the real services registered; only the renderer
// and the file opener are replaced by recorders. An entry answers through a callback with the path
// of the file it made, or with an empty string. The tests compare that answer with what was
// rendered, opened and shown in the snack bar.
class DocumentEntriesTest : public ::testing::Test, protected testing_support::SignedInDevice {
protected:
  void SetUp() override {
    install(QStringLiteral("tok"), QStringLiteral("87654321"));
    // A failed ASSERT inside install() only leaves install(), so the setup has to stop here itself
    // instead of going on with half a device.
    if (HasFatalFailure()) return;
    // Cleared before registering, so that no controller of an earlier test stays in the registry.
    Registry::instance().clear();
    registerServices();
    setDocumentRenderer(&renderer);
    setFileOpener(&opener);
    c = testing_support::cafeDocuments();
    c.bind();
    // A statement looks its lines up by order, so the stored copies are given the order's id; the
    // lines of the case itself stay as they were.
    c.storedLines = c.lines();
    for (auto& line : c.storedLines) line.order_id = c.order().id;
    // A date set on purpose, so that a test can tell whether making a document has moved it.
    find<OrderController>().reportScope().setSelectedDate(JalaliDate{1403, 2, 10});
  }
  void TearDown() override {
    // Both pointers lead to members of this fixture and are cleared before the device is taken
    // down.
    setFileOpener(nullptr);
    setDocumentRenderer(nullptr);
    uninstall();
  }

  QString cacheFile(const char* name) const { return QDir(appPaths().cacheDir()).filePath(QString::fromLatin1(name)); }

  // Runs an entry and waits for its answer.
  QString await(const std::function<void(std::function<void(QString)>)>& entry) {
    // The callback writes to this local variable, so it must not be called after await() has
    // returned. An empty path is a valid answer meaning that no document was made; the text "(no
    // answer)" keeps a callback that never came apart from it.
    std::optional<QString> got;
    entry([&](QString path) { got = path; });
    EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
    return got.value_or(QStringLiteral("(no answer)"));
  }
  QString statement(int page, std::vector<OrderModel> orders, std::vector<InventoryModel> purchases = {}) {
    // The page number chooses between the sales and the purchases; orders and purchases are both
    // passed whichever page is asked for.
    return await(
        [&](auto done) { ReceiptUser(c.sources).generateThermalPDFForUser(orders, purchases, page, &context, done); });
  }
  QString invoice() {
    return await([&](auto done) { Receipt::openA4Invoice(c.order(), c.lines(), c.sources, &context, done); });
  }
  InventoryModel purchase() {
    InventoryModel p;
    p.id = 70;
    p.item_id = 7;
    p.seller_id = 40;
    p.total_price = Money::whole(1000);
    return p;
  }

  testing_support::RecordingRenderer renderer;
  RecordingFileOpener opener;
  QObject context;
  testing_support::DocumentCase c;
};

TEST_F(DocumentEntriesTest, EachDocumentIsWrittenToItsOwnFileAndOpenedLeavingTheReportDateAlone) {
  EXPECT_EQ(invoice(), cacheFile("invoice.pdf"));
  EXPECT_EQ(statement(ReceiptUser::kSalesPage, {c.order()}), cacheFile("statement.pdf"));
  EXPECT_EQ(statement(ReceiptUser::kPurchasesPage, {}, {purchase()}), cacheFile("statement.pdf"));
  // Both statements go to the same file, so the second replaces the first, and the file is opened
  // once for each of them.
  EXPECT_EQ(opener.opened,
            (QStringList{cacheFile("invoice.pdf"), cacheFile("statement.pdf"), cacheFile("statement.pdf")}));
  EXPECT_TRUE(QFile::exists(cacheFile("invoice.pdf")));
  EXPECT_FALSE(QFile::exists(cacheFile("receipt.pdf"))) << "no print file is written";
  EXPECT_FALSE(QFile::exists(cacheFile("a4QrCode.pdf")));
  // The documents are recorded in the order of the calls above: 0 is the invoice, 1 the sales
  // statement and 2 the purchases statement. This check must stop the test, as the next ones use
  // those indexes.
  ASSERT_EQ(renderer.documents.size(), 3u);
  EXPECT_TRUE(testing_support::pageLines(renderer.documents[1].pages[0]).contains(qs("فاکتور فروش (خدمات)")));
  EXPECT_TRUE(testing_support::pageLines(renderer.documents[2].pages[0]).contains(qs("فاکتور خرید")));
  EXPECT_EQ(find<OrderController>().reportScope().selectedDate(), (JalaliDate{1403, 2, 10}));
  EXPECT_TRUE(ui.snacks.isEmpty());
}

TEST_F(DocumentEntriesTest, ARestaurantThatPrintsNoReceiptsGetsNothing) {
  // For these two vendor types each entry still answers, with an empty path, so a caller that
  // waits for the callback is not left hanging.
  for (std::int64_t kind : {1, 2}) {
    c.sources.restaurant->vendor_type = kind;
    EXPECT_EQ(invoice(), QString()) << kind;
    EXPECT_EQ(statement(ReceiptUser::kSalesPage, {c.order()}), QString()) << kind;
    EXPECT_EQ(statement(ReceiptUser::kPurchasesPage, {}, {purchase()}), QString()) << kind;
  }
  EXPECT_TRUE(renderer.documents.empty());
  EXPECT_TRUE(opener.opened.isEmpty());
  // The whole folder is checked and not just the two names, so a file left under another name
  // would be noticed too.
  EXPECT_TRUE(QDir(appPaths().cacheDir()).isEmpty());
}

TEST_F(DocumentEntriesTest, NothingToListWritesNothing) {
  OrderModel canceled = c.order();
  // Canceled and deleted orders are left out of the statement. With no others in the list nothing
  // remains to print, the same as for an empty list.
  canceled.orderStatus = "canceled";
  OrderModel deleted = c.order();
  deleted.deleted = 1;
  EXPECT_EQ(statement(ReceiptUser::kSalesPage, {canceled, deleted}), QString());
  EXPECT_EQ(statement(ReceiptUser::kPurchasesPage, {}, {}), QString());
  EXPECT_EQ(statement(7, {c.order()}, {purchase()}), QString()) << "no such page";
  EXPECT_TRUE(renderer.documents.empty());
  EXPECT_TRUE(opener.opened.isEmpty());
  // Having nothing to list is not a failure: the answer is empty as it is for one, but no snack
  // bar appears.
  EXPECT_TRUE(ui.snacks.isEmpty());
}

TEST_F(DocumentEntriesTest, ADocumentThatCannotBeMadeShowsTheRedSnackBarAndOpensNothing) {
  const QString failed = qs("مشکلی در پرینت به وجود آمده است");
  // The renderer cannot load its font.
  renderer.refuse = true;
  EXPECT_EQ(invoice(), QString());
  EXPECT_EQ(statement(ReceiptUser::kSalesPage, {c.order()}), QString());
  EXPECT_EQ(statement(ReceiptUser::kPurchasesPage, {}, {purchase()}), QString());
  renderer.refuse = false;
  // The restaurant's profile or the configuration is not loaded.
  auto noConfig = c.sources;
  // This copy was taken before the profile is reset on the next line, so it lacks only the
  // configuration while the case lacks only the profile. Each of the two calls below thus meets
  // one missing source.
  noConfig.configLoaded = false;
  c.sources.restaurant.reset();
  EXPECT_EQ(statement(ReceiptUser::kSalesPage, {c.order()}), QString());
  EXPECT_EQ(await([&](auto done) { Receipt::openA4Invoice(c.order(), c.lines(), noConfig, &context, done); }),
            QString());

  EXPECT_TRUE(opener.opened.isEmpty());
  EXPECT_FALSE(QFile::exists(cacheFile("invoice.pdf")));
  EXPECT_FALSE(QFile::exists(cacheFile("statement.pdf")));
  // Three refusals by the renderer and two missing sources, with one snack bar for each.
  ASSERT_EQ(ui.snacks.size(), 5);
  for (const auto& snack : ui.snacks) {
    EXPECT_EQ(snack.text, failed);
    EXPECT_TRUE(snack.isError);
  }
}

TEST_F(DocumentEntriesTest, TheLogoIsTakenFromItsLocalCopyAndOneThatCannotBeFetchedIsLeftOut) {
  // Returns the first image line of the first page, or an empty string when the page has no image.
  const auto logoOf = [](const doc::Document& d) {
    for (const QString& line : testing_support::pageLines(d.pages.at(0)))
      if (line.startsWith(QStringLiteral("[image "))) return line;
    return QString();
  };
  // A logo kept from an earlier fetch is used without a request.
  c.sources.restaurant->logo = "logo.png";
  // Points at the test's own service, so a fetch is answered there and can be counted.
  c.sources.restaurantImageUrl = service.baseUrl().toString().toStdString() + "/storage/restaurant";
  ensureDir(serviceFilesDir());
  // The local copy has the same file name as the profile's logo; that name is how it is found
  // again.
  const QString kept = QDir(serviceFilesDir()).filePath(QStringLiteral("logo.png"));
  QFile f(kept);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("png bytes");
  f.close();
  EXPECT_EQ(statement(ReceiptUser::kSalesPage, {c.order()}), cacheFile("statement.pdf"));
  EXPECT_EQ(logoOf(renderer.documents.back()), QStringLiteral("[image ") + kept + QLatin1Char(']'));

  // One the service does not have: fetched, refused, left out.
  c.sources.restaurant->logo = "other.png";
  EXPECT_EQ(invoice(), cacheFile("invoice.pdf"));
  EXPECT_EQ(logoOf(renderer.documents.back()), QString());
  // Exactly one request: a refused fetch is not tried again for the same document.
  EXPECT_EQ(service.requestsTo(QStringLiteral("/storage/restaurant/other.png")).size(), 1);

  // A restaurant without a logo: nothing fetched.
  c.sources.restaurant->logo.reset();
  EXPECT_EQ(statement(ReceiptUser::kPurchasesPage, {}, {purchase()}), cacheFile("statement.pdf"));
  EXPECT_EQ(logoOf(renderer.documents.back()), QString());
  // All three documents were opened, with the logo kept, refused or not set; a logo that is
  // missing does not hold a document back.
  EXPECT_EQ(opener.opened.size(), 3);
}

TEST_F(DocumentEntriesTest, TheControllersGiveTheProfileThePeopleTheLedgerAndTheStoredLines) {
  RestaurantModel r = *c.sources.restaurant;
  ASSERT_TRUE(db().insert("restaurants", r.toJson()));
  mezalo::setCurrentRestId(r.id.value_or(0));  // signed in as that restaurant
  ASSERT_TRUE(db().insert("vendors", Json{{"id", 1}, {"f_name", "مریم"}, {"phone", "+989121234567"}, {"deleted", 0}}));
  UserModel ali = c.people[31];
  // Set explicitly before the row is stored, as the person has to be in the table as not deleted.
  ali.deleted = 0;
  ASSERT_TRUE(db().insert("users", ali.toJson()));
  for (const auto& e : {testing_support::ledgerEntry(21, 2, 10000), testing_support::ledgerEntry(22, 8, 500)})
    ASSERT_TRUE(db().insert("financial_cycle", e.toJson()));
  // Lines of orders 1 and 2, one deleted and one that left its order.
  const auto line = [](std::int64_t id, std::int64_t order, std::int64_t quantity, std::int64_t deleted) {
    // A line differs from the others only in its ids, its quantity and its deleted flag, which are
    // what the selection below depends on.
    auto l = testing_support::orderLine(1, "چای", 1000, quantity);
    l.id = id;
    l.order_id = order;
    l.deleted = deleted;
    return l;
  };
  // Stored out of id order on purpose. Of these, 4 is deleted, 6 has a negative quantity and so no
  // longer belongs to its order, and 7 belongs to order 3, which is not asked for. That leaves 3
  // and 5.
  for (const auto& l : {line(5, 2, 1, 0), line(3, 1, 2, 0), line(4, 1, 1, 1), line(6, 1, -1, 0), line(7, 3, 1, 0)})
    ASSERT_TRUE(db().insert("order_details", l.toJson()));
  // The controllers are started after the rows are stored, and the sources are taken from them
  // only after that.
  ASSERT_TRUE(find<RestaurantController>().init());
  ASSERT_TRUE(find<UserController>().init());

  const DocumentSources s = DocumentSources::from(documentData());
  ASSERT_TRUE(s.restaurant.has_value());
  EXPECT_EQ(s.restaurant->name, r.name);
  EXPECT_EQ(s.restaurantName, "کافه نمونه");
  EXPECT_EQ(s.ownerPhone, std::optional<std::string>("+989121234567"));
  EXPECT_EQ(s.personById(31)->f_name, std::optional<std::string>("علی"));
  // Person 32 was never stored; an unknown id gives an empty result and not an error.
  EXPECT_FALSE(s.personById(32).has_value());
  EXPECT_EQ(s.walletBalanceOf(31), Money::whole(1000));
  // There is no entry 404. An id without an entry is skipped, so three ids give two entries.
  const std::int64_t both[] = {21, 22, 404};
  ASSERT_EQ(s.ledgerEntries(both).size(), 2u) << "the stored entries by id, read from the database";
  EXPECT_FALSE(s.configLoaded) << "no configuration loaded yet";
  // The profile is there at this point, so the text names only the configuration as missing.
  EXPECT_EQ(missingSources(s), QStringLiteral("the service configuration is not loaded"));
  std::vector<std::int64_t> ids;
  for (const auto& l : s.linesOfOrders({1, 2})) ids.push_back(*l.id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 5})) << "in stored order, without deleted or detached lines";
  // An empty set of orders gives no lines, not the lines of all orders.
  EXPECT_TRUE(s.linesOfOrders({}).empty());
}

}  // namespace document_entries_test

/*
 * Prints an order's receipts: renders the PDFs its receipt kind calls for, writes them to the
 * cache folder and submits them to the printers set for each role. Requests are copied into a
 * queue and run one at a time. The running one sits in current_ and is passed by reference through
 * the logo fetch, the page building and the job callbacks until finish() releases it and starts
 * the next. Trouble with single printers is gathered and told in one message at the end, whereas a
 * failed render or write ends the whole request before anything is sent.
 */
#include "printing/printer_dispatch.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <unordered_map>

#include "platform/logging.h"
#include "platform/paths.h"
#include "platform/ui_host.h"
#include "platform/whole_file.h"
#include "printing/document_data.h"
#include "printing/document_renderer.h"
#include "printing/printer_service.h"
#include "printing/receipt.h"

namespace mezalo {

using Doc = MissedDocument::Document;
using Reason = MissedDocument::Reason;

DispatchSources DispatchSources::from(const DocumentData& data) {
  DispatchSources s;
  s.documents = DocumentSources::from(data);
  // Matched now: a printer removed or added since the list was loaded counts as it is.
  s.printers = matchInstalled(data.storedPrinters(), printerService().installedPrinters());
  // Held through a shared pointer, so copying the sources or the function copies a pointer and not
  // the whole map.
  auto categories = std::make_shared<const std::unordered_map<std::int64_t, std::int64_t>>(data.categoryOfFood());
  s.categoryOf = [categories](const OrderDetailModel& line) -> std::optional<std::int64_t> {
    // The category the food has in the loaded data goes first; the details kept in the line are
    // used only when the food is not found there.
    if (line.food_id)
      if (const auto it = categories->find(*line.food_id); it != categories->end()) return it->second;
    if (line.food_details) return line.food_details->category_id;
    return std::nullopt;
  };
  return s;
}

// Entries without an installed printer stay in the list with `printer` empty, so that sendNext can
// name them as not installed. A match from an earlier call is cleared first, and names must be
// equal to the letter.
std::vector<PrinterModel> DispatchSources::matchInstalled(std::vector<PrinterModel> entries,
                                                          const QList<InstalledPrinter>& installed) {
  for (PrinterModel& entry : entries) {
    entry.printer.reset();
    for (const InstalledPrinter& p : installed)
      if (entry.name && p.name == *entry.name) {
        entry.printer = p;
        break;
      }
  }
  return entries;
}

// ---- Texts ----------------------------------------------------------------------

QString print_text::documentName(Doc document) {
  switch (document) {
    case Doc::CustomerReceipt:
      return QStringLiteral("فاکتور مشتری");
    case Doc::KitchenTicket:
      return QStringLiteral("فاکتور رستوران");
    case Doc::CategoryTicket:
      return QStringLiteral("فاکتور دسته بندی");
  }
  return {};
}

QString print_text::kindPrintsNothing() { return QStringLiteral("برای این نوع کسب و کار رسید و فیش چاپ نمی شود"); }

QString print_text::kindPrintsNothingOnPrinters() {
  return kindPrintsNothing() + QStringLiteral(": پرینترهایی که اینجا تعیین شوند چیزی چاپ نمی کنند");
}

QString print_text::missedMessage(const QString& orderNumber, const std::vector<MissedDocument>& missed) {
  // The first line names the order and each missed document adds one line, so two misses give
  // three lines.
  QStringList lines{QStringLiteral("چاپ سفارش %1 کامل نشد:").arg(orderNumber)};
  for (const MissedDocument& m : missed) {
    const QString name = documentName(m.document);
    const QString printer = QStringLiteral("«%1»").arg(m.printer);
    switch (m.reason) {
      case Reason::NoPrinterSet:
        lines << QStringLiteral("هیچ چاپگری برای %1 تنظیم نشده است").arg(name);
        break;
      case Reason::NotInstalled:
        // The two-argument arg() fills both places in one pass, so a "%1" within a printer's name
        // is left as it is.
        lines << QStringLiteral("%1 به چاپگر %2 نرسید: این چاپگر نصب نیست").arg(name, printer);
        break;
      case Reason::NotAvailable:
        lines << QStringLiteral("%1 به چاپگر %2 نرسید: این چاپگر در دسترس نیست").arg(name, printer);
        break;
      case Reason::Refused:
        // The printer service's own words, when there are some, go in brackets on the same line,
        // since + binds before <<.
        lines << QStringLiteral("%1 به چاپگر %2 نرسید: کار چاپ پذیرفته نشد").arg(name, printer) +
                     (m.message.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m.message));
        break;
    }
  }
  return lines.join(QLatin1Char('\n'));
}

// ---- One print ------------------------------------------------------------------

// One printer to send a document to: installed (`printer` set) or not.
struct PrinterDispatch::Target {
  Doc document;
  // The name from the settings, kept apart from `printer` so a printer that is not installed can
  // still be named.
  QString name;
  std::optional<InstalledPrinter> printer;
  // QByteArray shares its data between copies, so several printers for one document do not
  // multiply the bytes.
  QByteArray pdf;
};

// One request with all it needs until it ends. The order and lines are copies, as the caller's may
// be gone when its turn comes. Callbacks hold references to the Call, so it must stay at one
// address: moving the unique_ptr from the queue to current_ does not move the object itself.
struct PrinterDispatch::Call {
  OrderModel order;
  std::vector<OrderDetailModel> lines;
  ReceiptKind kind;
  std::function<void(PrintOutcome)> done;
  DispatchSources sources;
  PrintOutcome outcome;
  std::vector<Target> targets;
  // Index of the first target not tried yet; sendNext moves it on before it looks at the target.
  std::size_t next = 0;
};

// An empty provider is replaced by one that reads the process's document data each time it is
// asked.
PrinterDispatch::PrinterDispatch(SourcesProvider sources, QObject* parent)
    : QObject(parent),
      sources_(sources ? std::move(sources) : SourcesProvider([] { return DispatchSources::from(documentData()); })) {}

PrinterDispatch::~PrinterDispatch() {
  // Prints cut short by the end of the program close their overlay.
  for (std::size_t i = 0; i < queue_.size() + (current_ ? 1 : 0); ++i) uiHost().setLoading(false);
}

void PrinterDispatch::generateThermalPDF(const OrderModel& order, std::span<const OrderDetailModel> lines,
                                         ReceiptKind kind, std::function<void()> done) {
  // A print asked for: one that makes nothing because of the restaurant's
  // kind says why.
  printOrder(order, lines, kind, [done = std::move(done)](const PrintOutcome& outcome) {
    if (outcome.kindPrintsNothing) showCustomSnackBar(print_text::kindPrintsNothing(), true);
    if (done) done();
  });
}

void PrinterDispatch::printOrder(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                                 std::function<void(PrintOutcome)> done) {
  auto call = std::make_unique<Call>();
  call->order = order;
  call->lines.assign(lines.begin(), lines.end());
  call->kind = kind;
  call->done = std::move(done);
  // The overlay is on from the moment the print is asked for, waiting included.
  uiHost().setLoading(true);
  queue_.push_back(std::move(call));
  // While another request runs this one just waits; finish() takes it up.
  if (!current_) startNext();
}

void PrinterDispatch::startNext() {
  // The test of current_ is needed because finish() calls `done` before startNext(): a `done` that
  // asks for another print may already have started it.
  if (current_ || queue_.empty()) return;
  current_ = std::move(queue_.front());
  queue_.pop_front();
  qCDebug(lcPrinting) << "printing order" << current_->order.id.value_or(0) << "as kind"
                      << static_cast<int>(current_->kind);
  run(*current_);
}

void PrinterDispatch::run(Call& call) {
  // Read when the request's turn comes and not when it was queued, so a print that waited uses the
  // printers and settings of now.
  call.sources = sources_();
  if (!vendor_type::printsThermalReceipts(call.sources.documents.vendorType())) {
    qCDebug(lcPrinting) << "nothing printed: the restaurant's kind" << call.sources.documents.vendorType()
                        << "prints no receipt";
    call.outcome.kindPrintsNothing = true;
    finish(call);
    return;
  }
  // The invoice goes to no printer of the list: Receipt makes it, and an empty path is its sign of
  // failure.
  if (call.kind == ReceiptKind::A4Invoice) {
    Receipt::openA4Invoice(call.order, call.lines, call.sources.documents, this, [this, &call](QString path) {
      call.outcome.path = path;
      call.outcome.failed = path.isEmpty();
      finish(call);
    });
    return;
  }
  // The dispatcher is the context of the fetch, so the callback does not run once it is gone and
  // `call` with it.
  fetchDocumentLogo(call.sources.documents, this,
                    [this, &call](std::optional<QString> logo) { getRestaurantRecipt(call, std::move(logo)); });
}

namespace {

bool hasCustomerPages(ReceiptKind kind) {
  return kind == ReceiptKind::Customer || kind == ReceiptKind::Both || kind == ReceiptKind::BothAndPerCategory;
}
// These kinds need the customer and kitchen pages as separate documents, because each goes to the
// printers of its own role.
bool hasSplitPages(ReceiptKind kind) { return kind == ReceiptKind::Both || kind == ReceiptKind::BothAndPerCategory; }
bool hasTickets(ReceiptKind kind) {
  return kind == ReceiptKind::PerCategory || kind == ReceiptKind::BothAndPerCategory;
}

// The PDF bytes written whole (or not at all) to `name` in the cache folder; the path.
Result<QString> writeFile(const QString& name, const QByteArray& pdf) {
  return writeWholeFile(QDir(appPaths().cacheDir()).filePath(name), pdf, QStringLiteral("a receipt"));
}

Result<QByteArray> render(const doc::Document& document) { return renderer().render(document); }

}  // namespace

// Works in up to three stages, main document, split documents and category tickets, each adding
// targets. Sending waits for the last line, so a render or write that fails halfway leaves nothing
// printed.
void PrinterDispatch::getRestaurantRecipt(Call& call, std::optional<QString> logo) {
  const ReceiptSources& texts = call.sources.documents;
  // Measured once over all the lines and used for each document, the category tickets with fewer
  // lines included.
  const double height = Receipt::rollHeight(call.lines, texts);
  const ReceiptKind kind = call.kind;

  // The entries of a role, each a target for `pdf`; none at all is said.
  const auto addRole = [&call](PrinterRole role, Doc document, const QByteArray& pdf) {
    bool any = false;
    for (const PrinterModel& entry : call.sources.printers) {
      if (entry.id != static_cast<std::int64_t>(role)) continue;
      any = true;
      call.targets.push_back({document, QString::fromStdString(entry.name.value_or("")), entry.printer, pdf});
    }
    if (!any) call.outcome.missed.push_back({document, Reason::NoPrinterSet, {}, {}});
  };

  if (kind == ReceiptKind::Customer || kind == ReceiptKind::Kitchen || hasSplitPages(kind)) {
    doc::Document main;
    if (hasCustomerPages(kind)) Receipt::restaurantCustomerPdf(call.order, call.lines, main, logo, height, texts);
    if (kind != ReceiptKind::Customer) Receipt::restaurantKitchenPdf(call.order, call.lines, main, height, texts);
    auto bytes = render(main);
    if (!bytes) return fail(call, bytes.error().message);
    auto path = writeFile(QString::fromLatin1(kMainFile), *bytes);
    if (!path) return fail(call, path.error().message);
    // For the kinds with split pages this combined file only gives the outcome its path; the
    // printers get the separate documents made below.
    call.outcome.path = *path;
    if (kind == ReceiptKind::Customer) addRole(PrinterRole::Customer, Doc::CustomerReceipt, *bytes);
    if (kind == ReceiptKind::Kitchen) addRole(PrinterRole::Kitchen, Doc::KitchenTicket, *bytes);
  }

  if (hasSplitPages(kind)) {
    doc::Document customer;
    doc::Document kitchen;
    Receipt::restaurantCustomerPdf(call.order, call.lines, customer, logo, height, texts);
    Receipt::restaurantKitchenPdf(call.order, call.lines, kitchen, height, texts);
    auto customerBytes = render(customer);
    if (!customerBytes) return fail(call, customerBytes.error().message);
    auto kitchenBytes = render(kitchen);
    if (!kitchenBytes) return fail(call, kitchenBytes.error().message);
    if (auto w = writeFile(QString::fromLatin1(kCustomerFile), *customerBytes); !w)
      return fail(call, w.error().message);
    if (auto w = writeFile(QString::fromLatin1(kKitchenFile), *kitchenBytes); !w) return fail(call, w.error().message);
    addRole(PrinterRole::Customer, Doc::CustomerReceipt, *customerBytes);
    addRole(PrinterRole::Kitchen, Doc::KitchenTicket, *kitchenBytes);
  }

  if (hasTickets(kind)) {
    // The order's categories in order of first appearance; a line without
    // one counts as 0, which no category printer carries.
    std::vector<std::int64_t> categories;
    // Runs parallel to call.lines: entry l is the category of line l, used again when the tickets
    // pick their lines.
    std::vector<std::int64_t> lineCategory;
    for (const OrderDetailModel& line : call.lines) {
      const std::int64_t c = call.sources.categoryOf ? call.sources.categoryOf(line).value_or(0) : 0;
      lineCategory.push_back(c);
      if (std::find(categories.begin(), categories.end(), c) == categories.end()) categories.push_back(c);
    }
    // Each system printer once, in the order first met, with its categories.
    struct Group {
      QString name;
      std::optional<InstalledPrinter> printer;
      std::vector<std::int64_t> categories;
    };
    // Suppose printer P is set for categories 3 and 5 and printer Q for 5, and the order's lines
    // are in 3, 5 and 5. The groups become P with 3 and 5, and Q with 5, so P gets one ticket of
    // three lines and Q one of two.
    std::vector<Group> groups;
    bool anyEntry = false;
    for (const PrinterModel& entry : call.sources.printers)
      anyEntry |= entry.id == static_cast<std::int64_t>(PrinterRole::Category);
    for (std::int64_t c : categories) {
      for (const PrinterModel& entry : call.sources.printers) {
        // The test for 0 keeps lines without a category off the tickets even if an entry carries 0
        // as its category.
        if (entry.id != static_cast<std::int64_t>(PrinterRole::Category) || entry.category_id != c || c == 0) continue;
        const QString name = QString::fromStdString(entry.name.value_or(""));
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.name == name; });
        if (it == groups.end()) {
          groups.push_back({name, entry.printer, {c}});
        } else if (std::find(it->categories.begin(), it->categories.end(), c) == it->categories.end()) {
          it->categories.push_back(c);
        }
      }
    }
    // Said only when no category printer is set at all; a category without a printer of its own
    // makes no ticket and no message.
    if (!anyEntry) call.outcome.missed.push_back({Doc::CategoryTicket, Reason::NoPrinterSet, {}, {}});
    for (std::size_t i = 0; i < groups.size(); ++i) {
      std::vector<OrderDetailModel> own;
      for (std::size_t l = 0; l < call.lines.size(); ++l)
        if (std::find(groups[i].categories.begin(), groups[i].categories.end(), lineCategory[l]) !=
            groups[i].categories.end())
          own.push_back(call.lines[l]);
      doc::Document ticket;
      Receipt::restaurantKitchenPdf(call.order, own, ticket, height, texts);
      auto bytes = render(ticket);
      if (!bytes) return fail(call, bytes.error().message);
      // Numbered by the group's position, so the tickets of one order do not overwrite each other.
      // A later order reuses the names, which does not disturb printing because the targets carry
      // the bytes and not the path.
      const QString file = QStringLiteral("receipt%1.pdf").arg(kFirstTicketNumber + static_cast<int>(i));
      auto path = writeFile(file, *bytes);
      if (!path) return fail(call, path.error().message);
      // Category tickets alone have no main file, so the first ticket stands as the path of the
      // outcome.
      if (kind == ReceiptKind::PerCategory && call.outcome.path.isEmpty()) call.outcome.path = *path;
      call.targets.push_back({Doc::CategoryTicket, groups[i].name, groups[i].printer, *bytes});
    }
  }
  sendNext(call);
}

// Passes over targets that cannot print, noting why, and returns after submitting one job. The
// answer to that job calls this again, so jobs go out one after another; when no target is left
// the request ends.
void PrinterDispatch::sendNext(Call& call) {
  while (call.next < call.targets.size()) {
    const Target& target = call.targets[call.next++];
    if (!target.printer) {
      call.outcome.missed.push_back({target.document, Reason::NotInstalled, target.name, {}});
      continue;
    }
    if (!printerService().isAvailable(*target.printer)) {
      call.outcome.missed.push_back({target.document, Reason::NotAvailable, target.name, {}});
      continue;
    }
    const Doc document = target.document;
    const QString name = target.name;
    printerService().submitPdf(target.pdf, name, QString::fromLatin1(kJobName), this,
                               [this, &call, document, name](PrinterService::JobAnswer answer) {
                                 // A refusal is noted and the remaining targets still get their
                                 // turn.
                                 if (!answer.taken) {
                                   qCWarning(lcPrinting).noquote()
                                       << "the printer" << name << "did not take the job:" << answer.message;
                                   call.outcome.missed.push_back({document, Reason::Refused, name, answer.message});
                                 }
                                 sendNext(call);
                               });
    return;
  }
  finish(call);
}

void PrinterDispatch::fail(Call& call, const QString& why) {
  reportDocumentFailure(QStringLiteral("the receipts of order %1").arg(call.order.id.value_or(0)), why);
  // Drops the path and misses gathered so far, so finish() shows no second message on top of the
  // failure's own.
  call.outcome = PrintOutcome{};
  call.outcome.failed = true;
  finish(call);
}

// The last step of each request, to be reached once: `call` is destroyed when this returns, so no
// caller may touch it afterwards.
void PrinterDispatch::finish(Call& call) {
  if (!call.outcome.missed.empty())
    showCustomSnackBar(print_text::missedMessage(Receipt::orderNumberText(call.order), call.outcome.missed), true);
  // Taken out of current_ before `done` runs: the Call stays alive to the end of this function,
  // while a print asked for inside `done` finds the dispatcher free and can start at once.
  std::unique_ptr<Call> ended = std::move(current_);
  uiHost().setLoading(false);
  if (call.done) call.done(std::move(call.outcome));
  startNext();
}

}  // namespace mezalo

#pragma once

// The print dispatch of the running application: an order's documents of one
// print kind built, written to the cache folder and sent to the system
// printers of their roles through the printing seam (the A4 invoice opened
// instead). One print runs at a time, in the order they were asked for; each
// sends the bytes it built itself, so two prints never mix their files.
//
//   kind 0  customer receipt  "receipt.pdf"                   -> role-0 printers
//   kind 1  kitchen ticket    "receipt.pdf"                   -> role-1 printers
//   kind 2  both              "receipt.pdf" (both pages, kept),
//                             "receipt0.pdf" -> role 0, "receipt1.pdf" -> role 1
//   kind 3  A4 invoice        "invoice.pdf", opened with the default program
//   kind 4  category tickets  "receipt10000.pdf", "receipt10001.pdf", ... one
//                             per system printer of role 2 (no "receipt.pdf")
//   kind 5  kind 2, then kind 4

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "printing/document_sources.h"
#include "printing/receipt_dispatch.h"
#include "records/venue/printer_model.h"

namespace mezalo {

// What a print reads besides the order.
struct DispatchSources {
  // The receipts' texts, the restaurant (vendor type, logo) and the
  // configuration's picture address.
  DocumentSources documents;
  // Every stored printer entry in stored order; `printer` is the installed
  // printer of that name, empty when the system has none.
  std::vector<PrinterModel> printers;
  // The menu category of a line; none (or 0) when it has none.
  std::function<std::optional<std::int64_t>(const OrderDetailModel& line)> categoryOf;

  // The document data's, the printer entries matched against the printers
  // installed now.
  static DispatchSources from(const DocumentData& data);
  // The entries with `printer` set to the installed printer of their name.
  static std::vector<PrinterModel> matchInstalled(std::vector<PrinterModel> entries,
                                                  const QList<InstalledPrinter>& installed);
};

// The texts of the messages a print shows.
namespace print_text {
QString documentName(MissedDocument::Document document);
// One line per missed document, under a line that names the order.
QString missedMessage(const QString& orderNumber, const std::vector<MissedDocument>& missed);
// Why a print asked for makes nothing: the restaurant's kind prints no
// receipt or ticket (vendor type other than 0).
QString kindPrintsNothing();
// The printer settings' lasting notice of the same: assigned printers print nothing.
QString kindPrintsNothingOnPrinters();
}  // namespace print_text

class PrinterDispatch final : public QObject, public ReceiptDispatch {
  Q_OBJECT
public:
  using SourcesProvider = std::function<DispatchSources()>;

  // `sources` is read once per print, when it starts (default: the installed
  // document data's, DispatchSources::from(documentData())).
  explicit PrinterDispatch(SourcesProvider sources = {}, QObject* parent = nullptr);
  ~PrinterDispatch() override;

  void generateThermalPDF(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                          std::function<void()> done) override;
  void printOrder(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                  std::function<void(PrintOutcome)> done) override;

  // Prints waiting behind the one that runs.
  std::size_t waiting() const { return queue_.size(); }
  bool busy() const { return current_ != nullptr; }

  // The job name every send carries.
  static constexpr const char* kJobName = "Document";
  // The files of the cache folder.
  static constexpr const char* kMainFile = "receipt.pdf";
  static constexpr const char* kCustomerFile = "receipt0.pdf";
  static constexpr const char* kKitchenFile = "receipt1.pdf";
  static constexpr int kFirstTicketNumber = 10000;

private:
  struct Call;
  struct Target;

  void startNext();
  // The vendor gate and the A4 invoice; the thermal kinds go on to getRestaurantRecipt.
  void run(Call& call);
  // Builds, writes and plans the sends of a thermal kind, then sends.
  void getRestaurantRecipt(Call& call, std::optional<QString> logo);
  void sendNext(Call& call);
  void finish(Call& call);
  void fail(Call& call, const QString& why);

  SourcesProvider sources_;
  std::deque<std::unique_ptr<Call>> queue_;
  std::unique_ptr<Call> current_;
};

}  // namespace mezalo

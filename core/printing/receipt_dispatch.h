#pragma once

// Printing one order on demand: its documents of one ReceiptKind sent to the
// printers of their roles (the A4 invoice opened instead). Screens call
// Receipt::generateThermalPDF, which hands the work to the dispatch installed
// at the composition root; tests install a recording one.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "records/venue/venue_codes.h"

namespace mezalo {

// A document of one print that reached no printer, and why.
struct MissedDocument {
  enum class Document { CustomerReceipt, KitchenTicket, CategoryTicket };
  enum class Reason {
    NoPrinterSet,  // no printer entry of the document's role
    NotInstalled,  // the entry's printer is not installed on this computer
    NotAvailable,  // installed, but stopped or in error
    Refused,       // the system did not take the job
  };
  Document document = Document::CustomerReceipt;
  Reason reason = Reason::NoPrinterSet;
  QString printer;  // empty for NoPrinterSet
  QString message;  // the system's words for Refused

  bool operator==(const MissedDocument&) const = default;
};

// How one print ended.
struct PrintOutcome {
  // The main file written ("receipt.pdf"; the first category ticket for kind
  // 4; the invoice for kind 3); empty when nothing was made or the print failed.
  QString path;
  // The documents could not be made (the red snack bar said so).
  bool failed = false;
  // Documents made but not printed, in the order of the sends.
  std::vector<MissedDocument> missed;
  // Nothing was made because the restaurant's kind prints nothing (no
  // failure: a print asked for says why, an automatic one is done with it).
  bool kindPrintsNothing = false;

  bool complete() const { return !failed && missed.empty(); }
};

class ReceiptDispatch {
public:
  virtual ~ReceiptDispatch() = default;

  // Produces and sends the order's documents of `kind`. It shows its own
  // messages (a failure, a printer missing) and calls `done` once when it has
  // ended, on every path, so a caller can close what it opened for the print.
  virtual void generateThermalPDF(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                                  std::function<void()> done) = 0;

  // The same, telling the caller how it ended. This default reports a
  // complete print without a path once generateThermalPDF has ended.
  virtual void printOrder(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                          std::function<void(PrintOutcome)> done) {
    generateThermalPDF(order, lines, kind, [done = std::move(done)] {
      if (done) done(PrintOutcome{});
    });
  }
};

// The dispatch in use. Until one is installed it is a recording one that
// prints nothing.
ReceiptDispatch& receiptDispatch();
// Installs a dispatch; nullptr restores the silent one. The caller keeps ownership.
void setReceiptDispatch(ReceiptDispatch* dispatch);

// Records every print asked of it and ends each at once (tests, and the
// silent default).
class RecordingReceiptDispatch : public ReceiptDispatch {
public:
  struct Job {
    std::optional<std::int64_t> orderId;
    std::size_t lines = 0;
    ReceiptKind kind = ReceiptKind::Customer;
  };
  QList<Job> jobs;
  // When set, `done` is kept here instead of being called (a print still running).
  bool holdDone = false;
  std::function<void()> heldDone;

  void generateThermalPDF(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                          std::function<void()> done) override {
    jobs.append({order.id, lines.size(), kind});
    if (holdDone)
      heldDone = std::move(done);
    else if (done)
      done();
  }
};

// Installs a dispatch for the life of a scope (tests).
class ScopedReceiptDispatch {
public:
  explicit ScopedReceiptDispatch(ReceiptDispatch* dispatch) { setReceiptDispatch(dispatch); }
  ~ScopedReceiptDispatch() { setReceiptDispatch(nullptr); }
  ScopedReceiptDispatch(const ScopedReceiptDispatch&) = delete;
  ScopedReceiptDispatch& operator=(const ScopedReceiptDispatch&) = delete;
};

}  // namespace mezalo

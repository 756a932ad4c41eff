#pragma once

// Printing one order on demand: its documents of one ReceiptKind sent to the
// printers of their roles (the A4 invoice opened instead). Screens call
// Receipt::generateThermalPDF, which hands the work to the dispatch installed
// at the composition root; tests install a recording one.

#include <QList>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "records/venue/venue_codes.h"

namespace mezalo {

class ReceiptDispatch {
public:
  virtual ~ReceiptDispatch() = default;

  // Produces and sends the order's documents of `kind`. It shows its own
  // messages (a failure, a printer missing) and calls `done` once when it has
  // ended, on every path, so a caller can close what it opened for the print.
  virtual void generateThermalPDF(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                                  std::function<void()> done) = 0;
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

/*
 * Forwards each thermal print request to one process-wide dispatch, held as a non-owning pointer,
 * and falls back to a function-local recorder that prints nothing while the pointer is null.
 */
#include "printing/receipt_dispatch.h"

#include "printing/receipt.h"

namespace mezalo {

namespace {
ReceiptDispatch* g_dispatch = nullptr;
}

ReceiptDispatch& receiptDispatch() {
  static RecordingReceiptDispatch silent;
  return g_dispatch ? *g_dispatch : silent;
}

void setReceiptDispatch(ReceiptDispatch* dispatch) { g_dispatch = dispatch; }

void Receipt::generateThermalPDF(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                                 std::function<void()> done) {
  receiptDispatch().generateThermalPDF(order, lines, kind, std::move(done));
}

}  // namespace mezalo

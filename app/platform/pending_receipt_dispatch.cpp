/*
 * Answers a print request without printing: it logs the order, shows the snack bar and calls the
 * caller's callback, in that order and before returning.
 */
#include "platform/pending_receipt_dispatch.h"

#include "platform/logging.h"
#include "platform/ui_host.h"

namespace mezalo {

QString PendingReceiptDispatch::notAvailableText() { return QStringLiteral("چاپ هنوز در دسترس نیست"); }

void PendingReceiptDispatch::generateThermalPDF(const OrderModel& order, std::span<const OrderDetailModel>,
                                                ReceiptKind kind, std::function<void()> done) {
  qCDebug(lcPrinting) << "print of order" << order.id.value_or(0) << "as kind" << static_cast<int>(kind)
                      << "asked; printing is not available yet";
  showCustomSnackBar(notAvailableText(), true);
  // Calling an empty std::function throws, so a caller without a callback is let through here.
  if (done) done();
}

}  // namespace mezalo

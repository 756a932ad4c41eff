#pragma once

#include <QString>

#include "printing/receipt_dispatch.h"

namespace mezalo {

// The application's print dispatch until the documents are sent to printers:
// every print says in a red snack bar that printing is not available yet,
// prints nothing, and ends at once.
class PendingReceiptDispatch final : public ReceiptDispatch {
public:
  static QString notAvailableText();

  void generateThermalPDF(const OrderModel& order, std::span<const OrderDetailModel> lines, ReceiptKind kind,
                          std::function<void()> done) override;
};

}  // namespace mezalo

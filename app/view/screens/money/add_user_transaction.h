#pragma once

#include <cstdint>

class QDialog;
class QWidget;

namespace mezalo {

// The person payment dialog: a payment to a person (form types 0 and 3) or a
// receipt from one (1 and 4); 3 and 4 edit the ledger entry `entryId`, 0 and
// 1 start a new transaction. Shown over `parent`'s window and deleted once
// closed; nullptr when nothing opens (an edit whose entry is not loaded).
QDialog* openAddUserTransaction(QWidget* parent, int formType, std::int64_t entryId);

}  // namespace mezalo

#include "view/screens/money/add_user_transaction.h"

namespace mezalo {

// The form itself is not on screen yet: nothing opens.
QDialog* openAddUserTransaction(QWidget*, int, std::int64_t) { return nullptr; }

}  // namespace mezalo

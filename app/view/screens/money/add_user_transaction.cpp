/*
 * Shows a form card for one person's transaction, either new or loaded from the ledger, and opens
 * it as a dialog. The state lives in form_: the controls pass input to it or ask it for their
 * contents, and its change signal brings the date text back to the card. The opening function
 * checks a stored entry first, so the card is not built for one the ledger does not have.
 */
#include "view/screens/money/add_user_transaction.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "registration.h"
#include "reports/report_scope.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/tables/management_list_page.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/money/payment_parts_editor.h"

namespace mezalo {

namespace {

// The dialog's height at most; a lower window gets a scrolling card.
constexpr int kUserTxDialogHeight = 760;

}  // namespace

// form_ is built before the constructor's body because the title, the person's initial text, the
// payment parts and the send label below are all read from it.
AddUserTransaction::AddUserTransaction(const Services& services, int formType, std::int64_t entryId, QWidget* parent)
    : FormCard(QStringLiteral("addUserTransaction"), parent),
      form_(services.restaurant().money(), services.users(), services.reportScope(), formType, entryId) {
  setTitle(form_.title());
  date_ = addDateRow(QStringLiteral("addUserTransactionDate"));
  connect(date_, &QPushButton::clicked, this, [this] { form_.pickDate(); });

  // The list of people comes through a callback rather than as a fixed list, so the picker can ask
  // form_ again later.
  person_ = addPersonPickerRow(
      services.users(), form_.initialPersonText(), [this] { return form_.peopleItems(); },
      [this](const QString& text) { form_.typePerson(text); }, QStringLiteral("addUserTransactionPerson"));

  editor_ = new PaymentPartsEditor(form_.parts(), &services.restaurant().money(), this);
  fieldColumn()->addWidget(editor_);
  addButtons(form_.sendLabel(), false);

  connect(&form_, &UserTransaction::changed, this, &AddUserTransaction::refresh);
  follow(form_);
  connect(&services.reportScope(), &ReportScope::changed, this, &AddUserTransaction::refresh);
  // The date button has no text of its own until this first call.
  refresh();
}

// Only the date is read again; the person and payment controls are left alone, so a change signal
// does not overwrite what is being typed there.
void AddUserTransaction::refresh() { date_->setText(form_.dateText()); }

QDialog* openAddUserTransaction(QWidget* parent, const Services& services, int formType, std::int64_t entryId) {
  // An id of 0 or below means a new transaction and skips the lookup. For a stored one, both the
  // lookup and the value inside it can be empty; either way the result is nullptr, which callers
  // must expect.
  if (entryId > 0) {
    auto stored = services.restaurant().money().ledger().entry(entryId);
    if (!stored || !*stored) {
      qCDebug(lcVenue) << "person transaction: entry" << entryId << "is not loaded; nothing opens";
      return nullptr;
    }
  }
  return openFormDialog(parent, new AddUserTransaction(services, formType, entryId),
                        QSize(AddUserTransaction::kCardWidth, kUserTxDialogHeight),
                        QStringLiteral("addUserTransactionDialog"));
}

}  // namespace mezalo

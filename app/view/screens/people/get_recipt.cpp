/*
 * Lets the user choose a range of days and has a statement written for it. The date buttons each
 * set one end of the range; the send button asks the source for the records of those days, checks
 * that some would be listed and hands them to the writer. The writer reports through a callback,
 * so a flag held from the call to the callback turns away further presses. A run that stops before
 * the writer for want of records or of a statement kind shows the red line; the others end in
 * statementWritten.
 */
#include "view/screens/people/get_recipt.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "controllers/people/person_account.h"
#include "platform/ui_host.h"
#include "printing/receipt_user.h"
#include "util/text.h"
#include "view/base/controls/custom_button.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

// toDate_ copies fromDate_, which works because the class declares fromDate_ first and members are
// initialised in that order. Both ends therefore start on the same day.
GetRecipt::GetRecipt(int page, Source source, QWidget* parent)
    : FormCard(QStringLiteral("getRecipt"), parent),
      page_(page),
      source_(std::move(source)),
      fromDate_(jalaliToday()),
      toDate_(fromDate_) {
  setTitle(page == account_page::kSales ? QStringLiteral("رسید فروش") : QStringLiteral("رسید خرید"));
  from_ = addLabelledDateRow(QStringLiteral("از تاریخ: "), false, QStringLiteral("getReciptFrom")).button;
  to_ = addLabelledDateRow(QStringLiteral("تا تاریخ: "), false, QStringLiteral("getReciptTo")).button;
  noData_ = new QLabel(noDataText(), this);
  noData_->setObjectName(QStringLiteral("getReciptNoData"));
  noData_->setAlignment(Qt::AlignCenter);
  noData_->setWordWrap(true);
  setTextRole(noData_, "error");
  noData_->hide();
  fieldColumn()->addWidget(noData_);
  addButtons(statementButtonText(), false);

  connect(from_, &QPushButton::clicked, this, [this] { pick(true); });
  connect(to_, &QPushButton::clicked, this, [this] { pick(false); });
  showDates();
}

QDialog* GetRecipt::open(QWidget* parent, int page, Source source) {
  auto* view = new GetRecipt(page, std::move(source));
  return openFormDialog(parent, view, QSize(400, 300), QStringLiteral("getReciptDialog"), 15);
}

QString GetRecipt::noDataText() { return QStringLiteral("برای تاریخ فوق اطلاعاتی یافت نشد"); }

void GetRecipt::showDates() {
  from_->setText(qstr(jalaliText(fromDate_)));
  to_->setText(qstr(jalaliText(toDate_)));
}

void GetRecipt::pick(bool fromEnd) {
  QPointer<GetRecipt> self(this);
  // The picker opens at today whichever day the end holds.
  uiHost().pickDate(UiHost::DateRequest::formDays(fromJalali(jalaliToday())),
                    [self, fromEnd](std::optional<QDate> day) {
                      // The picker can outlive the dialog, hence the guarded pointer. An empty day
                      // leaves that end of the range as it was.
                      if (!self || !day) return;
                      (fromEnd ? self->fromDate_ : self->toDate_) = toJalali(*day);
                      self->showDates();
                    });
}

void GetRecipt::run() {
  if (writing_ || !offersStatement(page_)) return;
  // A line left by an earlier press goes at each press.
  noData_->hide();
  // A restaurant whose kind issues no statement is told so (nothing is written).
  if (!ReceiptUser().issuesStatements()) {
    noData_->setText(QString::fromUtf8(ReceiptUser::kNoStatementsText));
    noData_->show();
    return;
  }
  noData_->setText(noDataText());
  // With no source set the records are empty, so the press ends at the red line below.
  Records records = source_ ? source_(fromDate_, toDate_) : Records{};
  // Canceled and deleted orders are never in a statement: only those count.
  const bool none =
      page_ == account_page::kSales ? ReceiptUser::listedOrders(records.orders).empty() : records.purchases.empty();
  if (none) {
    noData_->show();
    return;
  }
  // Set before the writer is called: a writer that calls back at once would otherwise have its
  // reset overwritten, and the button would stay disabled.
  writing_ = true;
  sendButton()->setEnabled(false);
  QPointer<GetRecipt> self(this);
  // The default is filled in at the first press that gets this far, so a writer given through
  // setWriter earlier is kept.
  if (!writer_)
    writer_ = [](std::vector<OrderModel> orders, std::vector<InventoryModel> purchases, int page, QObject* context,
                 std::function<void(QString)> done) {
      // A new writer each time: it reads the restaurant's data as it stands.
      ReceiptUser().generateThermalPDFForUser(std::move(orders), std::move(purchases), page, context, std::move(done));
    };
  writer_(std::move(records.orders), std::move(records.purchases), page_, this, [self](QString path) {
    if (!self) return;
    self->writing_ = false;
    self->sendButton()->setEnabled(true);
    // Sent after the flag and the button are reset, so a slot may call run() again.
    Q_EMIT self->statementWritten(path);
  });
}

}  // namespace mezalo

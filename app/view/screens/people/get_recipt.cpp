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
#include "view/base/form_card.h"
#include "view/base/style_roles.h"
#include "view/base/text_label.h"

namespace mezalo {

namespace {

constexpr int kReciptLabelPx = 20;

}  // namespace

GetRecipt::GetRecipt(int page, Source source, QWidget* parent)
    : QFrame(parent), page_(page), source_(std::move(source)), fromDate_(jalaliToday()), toDate_(fromDate_) {
  setObjectName(QStringLiteral("getRecipt"));
  setRole(this, "card");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);

  title_ = textLabel(page == account_page::kSales ? QStringLiteral("رسید فروش") : QStringLiteral("رسید خرید"),
                     kReciptLabelPx, false, this);
  title_->setObjectName(QStringLiteral("getReciptTitle"));
  title_->setAlignment(Qt::AlignCenter);
  column->addWidget(title_);

  auto* box = new QFrame(this);
  box->setObjectName(QStringLiteral("getReciptBox"));
  box->setFrameShape(QFrame::StyledPanel);
  auto* inner = new QVBoxLayout(box);
  inner->setContentsMargins(12, 10, 12, 10);
  inner->setSpacing(8);
  auto dateRow = [&](const QString& label, const char* name) {
    auto* row = new QHBoxLayout;
    row->addWidget(textLabel(label, kReciptLabelPx, false, box));
    row->addStretch(1);
    auto* button = new QPushButton(box);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(120);
    row->addWidget(button);
    inner->addLayout(row);
    return button;
  };
  from_ = dateRow(QStringLiteral("از تاریخ: "), "getReciptFrom");
  to_ = dateRow(QStringLiteral("تا تاریخ: "), "getReciptTo");
  noData_ = new QLabel(noDataText(), box);
  noData_->setObjectName(QStringLiteral("getReciptNoData"));
  noData_->setAlignment(Qt::AlignCenter);
  noData_->setWordWrap(true);
  setTextRole(noData_, "error");
  noData_->hide();
  inner->addWidget(noData_);
  send_ = new QPushButton(statementButtonText(), box);
  send_->setObjectName(QStringLiteral("getReciptSend"));
  send_->setCursor(Qt::PointingHandCursor);
  send_->setMinimumHeight(40);
  inner->addWidget(send_);
  column->addWidget(box);
  column->addStretch(1);

  connect(from_, &QPushButton::clicked, this, [this] { pick(true); });
  connect(to_, &QPushButton::clicked, this, [this] { pick(false); });
  connect(send_, &QPushButton::clicked, this, &GetRecipt::run);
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
  Records records = source_ ? source_(fromDate_, toDate_) : Records{};
  // Canceled and deleted orders are never in a statement: only those count.
  const bool none =
      page_ == account_page::kSales ? ReceiptUser::listedOrders(records.orders).empty() : records.purchases.empty();
  if (none) {
    noData_->show();
    return;
  }
  writing_ = true;
  send_->setEnabled(false);
  QPointer<GetRecipt> self(this);
  if (!writer_)
    writer_ = [](std::vector<OrderModel> orders, std::vector<InventoryModel> purchases, int page, QObject* context,
                 std::function<void(QString)> done) {
      // A new writer each time: it reads the restaurant's data as it stands.
      ReceiptUser().generateThermalPDFForUser(std::move(orders), std::move(purchases), page, context, std::move(done));
    };
  writer_(std::move(records.orders), std::move(records.purchases), page_, this, [self](QString path) {
    if (!self) return;
    self->writing_ = false;
    self->send_->setEnabled(true);
    Q_EMIT self->statementWritten(path);
  });
}

}  // namespace mezalo

#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "records/orders/order_model.h"
#include "records/stock/inventory_model.h"
#include "reports/order_reports.h"
#include "view/base/dialogs/form_card.h"

class QDialog;

namespace mezalo {

// The statement dialog of a person's account (GetRecipt, 400 x 300): the
// title ("رسید فروش" on the sales page, "رسید خرید" otherwise), the from and
// to dates with their pickers (1402/1/1 to 1450/9/1, both at today), the red
// line "برای تاریخ فوق اطلاعاتی یافت نشد" while the last press found
// nothing, and "دریافت رسید", which builds the statement (ReceiptUser) of
// the records the account lists on the local days of the range, both days
// included; a restaurant whose kind issues no statement is told so in the
// same red line (ReceiptUser::kNoStatementsText). The dialog stays open; a
// press while a statement is written is ignored.
class GetRecipt : public FormCard {
  Q_OBJECT
public:
  struct Records {
    std::vector<OrderModel> orders;
    std::vector<InventoryModel> purchases;
  };
  // The records of the account's page in a range of local days.
  using Source = std::function<Records(const JalaliDate& from, const JalaliDate& to)>;

  // What writes a statement: ReceiptUser::generateThermalPDFForUser unless replaced.
  using Writer = std::function<void(std::vector<OrderModel> orders, std::vector<InventoryModel> purchases, int page,
                                    QObject* context, std::function<void(QString path)> done)>;

  GetRecipt(int page, Source source, QWidget* parent = nullptr);
  void setWriter(Writer writer) { writer_ = std::move(writer); }
  static QDialog* open(QWidget* parent, int page, Source source);

  static QString noDataText();  // "برای تاریخ فوق اطلاعاتی یافت نشد"

  QLabel* title() const { return titleLabel(); }
  QPushButton* fromButton() const { return from_; }
  QPushButton* toButton() const { return to_; }
  QLabel* noDataLine() const { return noData_; }
  bool isWriting() const { return writing_; }

  // "دریافت رسید".
  void run();
  // Nothing to lose: the dialog saves nothing.
  bool hasUnsavedChanges() const override { return false; }

Q_SIGNALS:
  // A statement ended: the written file's path, "" when nothing was written.
  void statementWritten(const QString& path);

protected:
  void onSend() override { run(); }
  void onCancel() override { Q_EMIT closeRequested(); }

private:
  void pick(bool fromEnd);
  void showDates();

  int page_;
  Source source_;
  Writer writer_;
  JalaliDate fromDate_;
  JalaliDate toDate_;
  bool writing_ = false;
  QPushButton* from_;
  QPushButton* to_;
  QLabel* noData_;
};

}  // namespace mezalo

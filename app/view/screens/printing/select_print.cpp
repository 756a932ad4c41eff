/*
 * Offers the ways to print one order as a column of buttons and runs the print that is pressed.
 * The chooser keeps its own order and lines, which each press passes on with the button's index as
 * the kind. One flag spans the time from the press to the print's callback, which then asks for
 * the dialog to close.
 */
#include "view/screens/printing/select_print.h"

#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "printing/receipt.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/layout/loading.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// A raised button whose label is drawn smaller when it does not fit.
class KindButton : public QPushButton {
public:
  KindButton(const QString& text, QWidget* parent) : QPushButton(text, parent), base_(font()) {
    base_.setPixelSize(16);
    setFont(base_);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(48);
  }

protected:
  // Fits from base_, the 16 pixel font, not the current one, so a label shrunk earlier can grow
  // back when the button widens. 40 pixels are kept free: a button 360 wide leaves 320 for the
  // text.
  void resizeEvent(QResizeEvent* event) override {
    setFont(fittedFont(base_, text(), event->size().width() - 40));
    QPushButton::resizeEvent(event);
  }

private:
  QFont base_;
};

}  // namespace

const QList<QString>& SelectPrint::labels() {
  static const QList<QString> texts{
      QStringLiteral("چاپ فاکتور مشتری"),           QStringLiteral("چاپ فاکتور رستوران"),
      QStringLiteral("چاپ فاکتور مشتری و رستوران"), QStringLiteral("چاپ فاکتور A4"),
      QStringLiteral("چاپ بر اساس دسته بندی"),      QStringLiteral("چاپ بر اساس دسته بندی و مشتری و رستوران"),
  };
  return texts;
}

SelectPrint::SelectPrint(OrderModel order, std::vector<OrderDetailModel> lines, QWidget* parent)
    : FormCard(QStringLiteral("selectPrint"), parent), order_(std::move(order)), lines_(std::move(lines)) {
  // The buttons say what they do: no title.
  titleLabel()->hide();
  auto* list = new QWidget;
  setRole(list, "transparent");
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(12);
  // The index is cast straight to ReceiptKind, so the order of labels() must match the enum's
  // values.
  for (int kind = 0; kind < labels().size(); ++kind) {
    auto* button = new KindButton(labels()[kind], list);
    button->setObjectName(QStringLiteral("printKind%1").arg(kind));
    connect(button, &QPushButton::clicked, this, [this, kind] { print(static_cast<ReceiptKind>(kind)); });
    column->addWidget(button);
    buttons_.append(button);
  }
  container_ = new LoadingContainer(list, fieldColumn()->parentWidget());
  fieldColumn()->addWidget(container_);
}

SelectPrint* SelectPrint::open(QWidget* parent, OrderModel order, std::vector<OrderDetailModel> lines) {
  auto* chooser = new SelectPrint(std::move(order), std::move(lines));
  // The height is never below 120: a natural height of 90 opens at 120, one of 400 at 400.
  openFormDialog(parent, chooser, QSize(kWidth, std::max(120, chooser->naturalHeight())),
                 QStringLiteral("selectPrintDialog"), 15);
  return chooser;
}

void SelectPrint::print(ReceiptKind kind) {
  if (printing_) return;
  printing_ = true;
  // The chooser may be destroyed before the print ends; the callback then finds self null and
  // touches nothing.
  QPointer<SelectPrint> self(this);
  Receipt::generateThermalPDF(order_, lines_, kind, [self] {
    if (!self) return;
    self->printing_ = false;
    Q_EMIT self->closeRequested();
  });
}

}  // namespace mezalo

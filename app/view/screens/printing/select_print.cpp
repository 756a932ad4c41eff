#include "view/screens/printing/select_print.h"

#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "printing/receipt.h"
#include "view/base/active_theme.h"
#include "view/base/fitted_label.h"
#include "view/base/loading.h"
#include "view/base/modal_barrier.h"
#include "view/base/rounded_box.h"
#include "view/base/style_roles.h"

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
    : QDialog(parent), order_(std::move(order)), lines_(std::move(lines)) {
  setObjectName(QStringLiteral("selectPrint"));
  setWindowTitle(labels().front());
  // Only the card shows: no frame or background of the dialog's own.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setLayoutDirection(Qt::RightToLeft);

  card_ = new RoundedBox;
  card_->setObjectName(QStringLiteral("selectPrintCard"));
  card_->setFill(QColor(activeTheme().card));
  card_->setRadius(15);
  auto* cardColumn = new QVBoxLayout(card_);
  cardColumn->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(card_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll, "transparent");
  setRole(scroll->viewport(), "transparent");
  auto* list = new QWidget;
  setRole(list, "transparent");
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  for (int kind = 0; kind < labels().size(); ++kind) {
    auto* button = new KindButton(labels()[kind], list);
    button->setObjectName(QStringLiteral("printKind%1").arg(kind));
    connect(button, &QPushButton::clicked, this, [this, kind] { print(static_cast<ReceiptKind>(kind)); });
    column->addWidget(button);
    buttons_.append(button);
  }
  scroll->setWidget(list);
  cardColumn->addWidget(scroll);

  container_ = new LoadingContainer(card_, this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(container_);
  const int height = column->sizeHint().height() + 4;
  const int room = parent && parent->window() ? parent->window()->height() - 40 : height;
  setFixedSize(kWidth, std::max(120, std::min(height, room)));
  keepRoundedShape(this, 15);
}

SelectPrint* SelectPrint::open(QWidget* parent, OrderModel order, std::vector<OrderDetailModel> lines) {
  auto* dialog = new SelectPrint(std::move(order), std::move(lines), parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dimBehind(dialog);
  dialog->QDialog::open();
  return dialog;
}

void SelectPrint::print(ReceiptKind kind) {
  if (printing_) return;
  printing_ = true;
  QPointer<SelectPrint> self(this);
  Receipt::generateThermalPDF(order_, lines_, kind, [self] {
    if (!self) return;
    self->printing_ = false;
    self->accept();
  });
}

}  // namespace mezalo

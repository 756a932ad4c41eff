#include "controllers/menu/add_on_editor.h"

#include <QPointer>
#include <cmath>

#include "api/api_response.h"
#include "controllers/menu/product_controller.h"
#include "controllers/menu/product_editor.h"
#include "controllers/menu/save_reply.h"
#include "platform/ui_host.h"
#include "util/json.h"
#include "util/price_helper.h"

namespace mezalo {

const QString& AddOnEditor::priceMessage() {
  static const QString text = QStringLiteral("قیمت اشتباه است");
  return text;
}

const QString& AddOnEditor::listRoute() {
  static const QString route = QStringLiteral("/addOnes");
  return route;
}

AddOnEditor::AddOnEditor(ProductController& products, std::optional<AddOnModel> addOn, QObject* parent)
    : QObject(parent), products_(products), addOn_(std::move(addOn)) {
  if (!addOn_) return;
  mode_ = Mode::Update;
  texts_.name = QString::fromStdString(addOn_->name.value_or(std::string()));
  texts_.price = QString::number(PriceHelper::shown(Money::whole(addOn_->price)).roundedUnits());
}

std::optional<QString> AddOnEditor::checkedPrice(const QString& typed) {
  const QString trimmed = typed.trimmed();
  int digits = 0;
  int points = 0;
  for (QChar c : trimmed) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      ++digits;
    else if (c == QLatin1Char('.'))
      ++points;
    else
      return std::nullopt;
  }
  if (digits == 0 || points > 1) return std::nullopt;
  QString text = trimmed;
  if (text.startsWith(QLatin1Char('.'))) text.prepend(QLatin1Char('0'));
  if (text.endsWith(QLatin1Char('.'))) text.append(QLatin1Char('0'));
  const auto value = parseDecimal(text.toStdString());
  if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
  return text;
}

void AddOnEditor::send() {
  if (sending_) return;
  if (texts_.name.trimmed().isEmpty() || texts_.price.trimmed().isEmpty()) {
    showValidationNotice(ProductEditor::checkMessage());
    Q_EMIT sendFinished(false);
    return;
  }
  const auto price = checkedPrice(texts_.price);
  if (!price) {
    showValidationNotice(priceMessage());
    Q_EMIT sendFinished(false);
    return;
  }
  sending_ = true;
  QPointer<AddOnEditor> self(this);
  auto done = [self](const ApiResponse& reply) {
    if (self) self->finishSend(reply);
  };
  if (mode_ == Mode::Update && addOn_)
    products_.updateAddon(addOn_->id.value_or(0), texts_.name, *price, std::move(done));
  else
    products_.addAddOn(texts_.name, *price, std::move(done));
}

void AddOnEditor::finishSend(const ApiResponse& reply) {
  sending_ = false;
  showSaveReply(reply);
  const bool accepted = isAccepted(reply);
  if (accepted) {
    texts_ = Texts{};
    Q_EMIT changed();
  }
  Q_EMIT sendFinished(accepted);
  if (accepted) uiHost().replaceAllRoutes(listRoute());
}

void AddOnEditor::cancel() {
  addOn_.reset();
  mode_ = Mode::Add;
  texts_ = Texts{};
  Q_EMIT changed();
}

}  // namespace mezalo

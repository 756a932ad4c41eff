/*
 * Backs the add-on form: fills it from a copied add-on, checks the typed name and price, and sends
 * either a new add-on or a change to an existing one. The check and the post both go through
 * checkedPrice, so the price posted is the text that passed. The choice between store and update
 * rests on mode_ and addOn_, which the constructor sets together and cancel clears together.
 */
#include "controllers/menu/add_on_editor.h"

#include <QPointer>
#include <cmath>

#include "api/api_response.h"
#include "controllers/forms/form_editor.h"
#include "controllers/menu/product_controller.h"
#include "controllers/menu/product_editor.h"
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
    : FormEditor(FormId::AddOn, parent), products_(products), addOn_(std::move(addOn)) {
  if (!addOn_) return;
  mode_ = Mode::Update;
  texts_.name = QString::fromStdString(addOn_->name.value_or(std::string()));
  // The field starts in display-currency units, the unit the user types in;
  // ProductController::sentPrice turns it back into a stored amount.
  texts_.price = QString::number(PriceHelper::shown(addOn_->price).roundedUnits());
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
  // This refuses a lone point (no digit) as well as "1.2.3" (two points).
  if (digits == 0 || points > 1) return std::nullopt;
  QString text = trimmed;
  // Gives parseDecimal a digit on both sides of the point: ".5" becomes "0.5" and "5." becomes
  // "5.0".
  if (text.startsWith(QLatin1Char('.'))) text.prepend(QLatin1Char('0'));
  if (text.endsWith(QLatin1Char('.'))) text.append(QLatin1Char('0'));
  const auto value = parseDecimal(text.toStdString());
  if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
  return text;
}

// The record is built with the argument, before runSend is called, so it compares with the lists
// as they stood before the post. It holds the name untrimmed, exactly as addAddOn receives it.
void AddOnEditor::send() {
  runSend({
      .check =
          [this] {
            if (texts_.name.trimmed().isEmpty() || texts_.price.trimmed().isEmpty())
              return FormRefusal::notice(ProductEditor::checkMessage());
            return FormRefusal::notice(checkedPrice(texts_.price) ? QString() : priceMessage());
          },
      .post =
          [this](ReplyHandler done) {
            const QString price = checkedPrice(texts_.price).value_or(QString());
            if (mode_ == Mode::Update && addOn_)
              products_.updateAddon(addOn_->id.value_or(0), texts_.name, price, std::move(done));
            else
              products_.addAddOn(texts_.name, price, std::move(done));
          },
      .accepted = [this] { texts_ = Texts{}; },
      .leave = [route = listRoute()] { uiHost().replaceAllRoutes(route); },
      // A new add-on is found by its name; an edit by its id writes the same
      // values again.
      .record = mode_ == Mode::Update && addOn_
                    ? SentRecord::repeatHarmless()
                    : SentRecord::created(products_.database(), {"add_ons",
                                                                 {{"name", texts_.name.toStdString()}},
                                                                 QStringLiteral("فهرست افزودنی‌ها")}),
  });
}

void AddOnEditor::cancel() {
  addOn_.reset();
  mode_ = Mode::Add;
  texts_ = Texts{};
  Q_EMIT changed();
}

}  // namespace mezalo

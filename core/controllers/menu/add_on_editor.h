#pragma once

// The add-on dialog's form: a new add-on or the one it was opened for (kept
// as a copy, so a live update meanwhile changes nothing here), its name and
// price as typed, the checks before sending and the handling of the reply.

#include <QObject>
#include <QString>
#include <optional>

#include "controllers/forms/form_editor.h"
#include "records/menu/add_on_model.h"

namespace mezalo {

class ProductController;
struct ApiResponse;

class AddOnEditor : public FormEditor {
  Q_OBJECT
public:
  enum class Mode { Add, Update };

  struct Texts {
    QString name;
    QString price;  // in the display currency, as typed
  };

  // The notice of a price that is not a plain non-negative number.
  static const QString& priceMessage();
  // The list the dialog leaves to after an accepted send.
  static const QString& listRoute();

  // Add mode without an add-on; update mode on `addOn`, the fields starting
  // with its name and its price times the display currency's factor as a
  // whole number.
  explicit AddOnEditor(ProductController& products, std::optional<AddOnModel> addOn = std::nullopt,
                       QObject* parent = nullptr);

  Mode mode() const { return mode_; }
  const std::optional<AddOnModel>& addOn() const { return addOn_; }
  Texts& texts() { return texts_; }
  const Texts& texts() const { return texts_; }

  // The price text handed on to be sent: trimmed, ASCII digits with at most
  // one point and at least one digit, a finite number; none for anything
  // else ("1,000", "-5", "1e3", "۲۵۰", "inf").
  static std::optional<QString> checkedPrice(const QString& typed);

  // Checks (a name with a non-blank character and a price: the form's
  // notice; a price that does not read: priceMessage) and posts (store, or
  // update with the add-on's id); presses while a send runs are ignored. An
  // accepted reply empties the fields and opens the list anew; any other
  // reply keeps everything typed.
  void send();
  // Forgets the add-on, back to add mode with empty fields; nothing is sent.
  void cancel();

private:
  ProductController& products_;
  Mode mode_ = Mode::Add;
  std::optional<AddOnModel> addOn_;
  Texts texts_;
};

}  // namespace mezalo

#pragma once

// The stock editors' forms without a window: the brand and unit editor (one
// family, configured by kind) and the stock item editor, with their checks,
// the bodies they post through RestaurantStock and what each reply
// leaves. An editor opened from its list ends on that list after an accepted
// save; one opened from another form (the item editor's shortcuts, the
// purchase form) only closes its dialog, so that form keeps its input.

#include <QObject>
#include <QString>
#include <cstdint>

#include "controllers/forms/form_editor.h"
#include "util/json.h"

namespace mezalo {

class RestaurantStock;
struct ApiResponse;

enum class EditorOpenedFrom { List, Form };

// The brand editor (InventoryBrandAdd) and the unit editor (InventoryUnitAdd).
class StockNameEditor : public FormEditor {
  Q_OBJECT
public:
  enum class Kind { Brand, Unit };
  // 0: a new record; 1: a change of the record it was opened with.
  enum class Mode { Add = 0, Update = 1 };

  struct Wording {
    QString title;
    QString sendLabel;
    QString nameLabel;
    QString nameHint;
    QString symbolLabel;  // units only
    QString symbolHint;
    QString listRoute;
  };
  static Wording wording(Kind kind, Mode mode);
  // "مشخصات را صحیح وارد کنید"
  static const QString& checkMessage();

  // Mode 1 when `record` (the record's map) is a non-empty object, the fields
  // starting with its name and symbol ("" for an absent value).
  StockNameEditor(RestaurantStock& restaurant, Kind kind, Json record = Json::object(),
                  EditorOpenedFrom from = EditorOpenedFrom::List, QObject* parent = nullptr);

  Kind kind() const { return kind_; }
  Mode mode() const { return mode_; }
  EditorOpenedFrom openedFrom() const { return from_; }
  QString& name() { return name_; }
  QString& symbol() { return symbol_; }
  const QString& name() const { return name_; }
  const QString& symbol() const { return symbol_; }

  // Every field of the kind holds a non-blank character (texts are sent as
  // typed).
  bool checkValuesToSend() const;
  // The body of a create ({"name"} or {"name","symbol"}) or, in mode 1, of a
  // change with "id" first; all values text.
  Json body() const;
  // Checks and posts; presses while a send runs are ignored. An accepted
  // reply empties the fields, emits sendFinished(true) and, opened from the
  // list, replaces the stack with the list's route; any other reply keeps
  // the fields.
  void send();
  // Empties the fields.
  void reset();

private:
  RestaurantStock& restaurant_;
  Kind kind_;
  Mode mode_ = Mode::Add;
  Json record_;
  EditorOpenedFrom from_;
  QString name_;
  QString symbol_;
};

// The stock item editor (InvertoryProductAdd): the name as typed, the brand
// and unit fields' texts and the selections they stand for, which live in
// RestaurantStock (selectedBrand, selectedUnit).
class StockItemEditor : public FormEditor {
  Q_OBJECT
public:
  struct Wording {
    QString title;
    QString sendLabel;
  };
  static Wording wording(bool existing);
  static const QString& listRoute();
  static const QString& nameMissingMessage();  // "نام کالا نمیتواند خالی باشد"
  static const QString& unitMissingMessage();  // "مقیاس نمیتواند خالی باشد"

  // `itemId` 0 (or below) for a new item: the brand and unit selections are
  // cleared. An existing item takes its name from the selected item and the
  // two fields from the selected brand and unit (set by the list's edit).
  StockItemEditor(RestaurantStock& restaurant, std::int64_t itemId, EditorOpenedFrom from = EditorOpenedFrom::List,
                  QObject* parent = nullptr);

  bool isExisting() const { return itemId_ > 0; }
  EditorOpenedFrom openedFrom() const { return from_; }
  QString& name() { return name_; }
  const QString& name() const { return name_; }
  const QString& brandText() const { return brandText_; }
  const QString& unitText() const { return unitText_; }

  // Typing in the brand or unit field clears that selection until a row is
  // picked.
  void typeBrand(const QString& text);
  void typeUnit(const QString& text);
  // Picking a row selects it (its map) and shows its name.
  void pickBrand(const Json& brand);
  void pickUnit(const Json& unit);

  bool checkValuesToSend() const;
  Json body() const;
  // The send button: a name and a unit are required (a red message each);
  // then posts through addItem. Presses while a send runs are ignored. An
  // accepted reply empties the name, emits sendFinished(true) and, opened
  // from the list, replaces the stack with the list's route.
  void add();

private:
  RestaurantStock& restaurant_;
  std::int64_t itemId_;
  EditorOpenedFrom from_;
  QString name_;
  QString brandText_;
  QString unitText_;
};

// The body of a list's delete: {"id": the id as text}.
Json stockDeletionBody(const Json& id);

}  // namespace mezalo

#pragma once

// The dining tables page without a window: the texts of a table's row, the
// bodies of its status switch and its deletion, and the table dialog's form
// (a new table or a copy of the one edited: number, description and
// capacity as typed, the check, the table/store or table/update body).

#include <QString>
#include <optional>

#include "controllers/forms/form_editor.h"
#include "records/venue/rest_table_model.h"
#include "util/json.h"

namespace mezalo {

class RestaurantVenue;

inline constexpr const char* kTablesRoute = "/tabels";

// "شماره میز": the number as text ("0" when absent).
QString tableNumberText(const RestTableModel& table);
// "توضیحات میز": the description, "ندارد" when absent or empty.
QString tableDescriptionText(const RestTableModel& table);
// "ظرفیت": the capacity (0 when absent).
std::int64_t tableCapacity(const RestTableModel& table);
bool tableActive(const RestTableModel& table);
// table/status: the id and the other status ("1" unless the table is active).
Json tableStatusBody(const RestTableModel& table);
// table/delete: the id as text ("0" when absent).
Json tableDeletionBody(const RestTableModel& table);

class TableEditor : public FormEditor {
  Q_OBJECT
public:
  enum class Mode { Add, Update };
  struct Texts {
    QString number;
    QString description;
    QString capacity;
  };

  static const QString& checkMessage();

  // Add mode without a table; update mode on a copy of `table`, the fields
  // starting with its number, description and capacity.
  explicit TableEditor(RestaurantVenue& venue, std::optional<RestTableModel> table = std::nullopt,
                       QObject* parent = nullptr);

  Mode mode() const { return mode_; }
  QString title() const;
  Texts& texts() { return texts_; }
  const Texts& texts() const { return texts_; }

  // The body posted: the three texts, then for an edit `id` and `status`.
  Json body() const;
  // Checks (a number and a capacity, digits only) and posts; presses while a
  // send runs are ignored. An accepted reply empties the fields and opens the
  // tables page anew; any other reply keeps the dialog with what was typed.
  void send();

private:
  RestaurantVenue& venue_;
  Mode mode_ = Mode::Add;
  std::optional<RestTableModel> table_;
  Texts texts_;
};

}  // namespace mezalo

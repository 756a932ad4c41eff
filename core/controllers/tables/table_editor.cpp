/*
 * Turns a dining table record into row texts and into the bodies that switch its status or delete
 * it, and runs the form that adds or edits one. The constructor picks the mode and fills the typed
 * texts from its copy of the record. `send` then hands `runSend` the check, the post and the steps
 * after an accepted reply. The check and `body` read the same texts and must trim them alike, or a
 * value could pass in one form and be posted in another.
 */
#include "controllers/tables/table_editor.h"

#include "controllers/restaurant/restaurant_venue.h"
#include "platform/ui_host.h"

namespace mezalo {

namespace {

QString tableWholeText(const std::optional<std::int64_t>& value) { return QString::number(value.value_or(0)); }

// Accepts ASCII digits only: "12" passes, while "", "-1", "1.5" and Persian digits such as "۱۲"
// are refused. `QChar::isDigit` would let the Persian ones through.
bool tableDigitsOnly(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

QString tableNumberText(const RestTableModel& table) { return tableWholeText(table.table_number); }

QString tableDescriptionText(const RestTableModel& table) {
  if (!table.table_description || table.table_description->empty()) return QStringLiteral("ندارد");
  return QString::fromStdString(*table.table_description);
}

std::int64_t tableCapacity(const RestTableModel& table) { return table.capacity.value_or(0); }

bool tableActive(const RestTableModel& table) { return table.is_active == 1; }

Json tableStatusBody(const RestTableModel& table) {
  return Json{{"id", tableWholeText(table.id).toStdString()}, {"status", tableActive(table) ? "0" : "1"}};
}

Json tableDeletionBody(const RestTableModel& table) { return Json{{"id", tableWholeText(table.id).toStdString()}}; }

const QString& TableEditor::checkMessage() {
  static const QString text = QStringLiteral("مشخصات را صحیح وارد کنید");
  return text;
}

TableEditor::TableEditor(RestaurantVenue& venue, std::optional<RestTableModel> table, QObject* parent)
    : FormEditor(FormId::Table, parent), venue_(venue), table_(std::move(table)) {
  if (!table_) return;
  mode_ = Mode::Update;
  texts_.number = tableNumberText(*table_);
  // Taken from the record and not from `tableDescriptionText`, whose "ندارد" placeholder would
  // otherwise land in the field and be posted as a real description.
  texts_.description = QString::fromStdString(table_->table_description.value_or(std::string()));
  texts_.capacity = tableWholeText(table_->capacity);
}

QString TableEditor::title() const {
  return mode_ == Mode::Update ? QStringLiteral("بروزرسانی میز ") : QStringLiteral(" افزودن میز جدید");
}

Json TableEditor::body() const {
  Json out{{"table_number", texts_.number.trimmed().toStdString()},
           {"table_description", texts_.description.toStdString()},
           {"capacity", texts_.capacity.trimmed().toStdString()}};
  if (mode_ == Mode::Update && table_) {
    out["id"] = tableWholeText(table_->id).toStdString();
    // An edit sends the state as it stands, while `tableStatusBody` sends the opposite one, so
    // saving the form does not switch the table on or off.
    out["status"] = tableWholeText(table_->is_active).toStdString();
  }
  return out;
}

void TableEditor::send() {
  // The `record` value is worked out before `runSend` starts, while the check and the post read
  // `texts_` when they are called. For a number that is not numeric, `toLongLong` gives 0 there,
  // and the check refuses that form.
  runSend({
      .check =
          [this] {
            const bool ok = tableDigitsOnly(texts_.number.trimmed()) && tableDigitsOnly(texts_.capacity.trimmed());
            return FormRefusal::notice(ok ? QString() : checkMessage());
          },
      .post =
          [this](ReplyHandler done) {
            if (mode_ == Mode::Update)
              venue_.updateTable(body(), std::move(done));
            else
              venue_.addTable(body(), std::move(done));
          },
      .accepted = [this] { texts_ = Texts{}; },
      .leave = [] { uiHost().replaceAllRoutes(QString::fromLatin1(kTablesRoute)); },
      // A new table is found by its number; an edit by its id sets the same
      // values again.
      .record = mode_ == Mode::Add
                    ? SentRecord::created(venue_.database(), {"rest_tables",
                                                              {{"table_number", texts_.number.trimmed().toLongLong()}},
                                                              QStringLiteral("فهرست میزها")})
                    : SentRecord::repeatHarmless(),
  });
}

}  // namespace mezalo

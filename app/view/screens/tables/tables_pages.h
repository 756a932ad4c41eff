#pragma once

#include <QPointer>
#include <optional>
#include <vector>

#include "controllers/tables/table_editor.h"
#include "records/venue/rest_table_model.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/tables/management_list_page.h"

class QAbstractButton;
class QDialog;
class QHBoxLayout;

namespace mezalo {

struct Services;

class CustomTextField;
class RestaurantVenue;

// The dining tables' page and dialog, registered with the page factory.
void registerTablePages(const Services& services);

// "/tabels" (the page TabelsList): the restaurant's dining tables with the
// download of each one's QR picture, number, description, capacity and an
// awaited on/off switch; "کل کیوآرکد ها " makes the A4 sheet of every
// table's code; add and edit open the table dialog (TableAdd).
class TabelsList : public ManagementListPage {
  Q_OBJECT
public:
  TabelsList(const Services& services, QWidget* parent = nullptr);

  std::vector<DurvanTableColumn<RestTableModel>> tableColumns();
  // "کل کیوآرکد ها " (a round download icon below 500 pixels).
  QAbstractButton* allCodesButton() const { return allCodes_; }

  // The table's QR picture written and opened (DownloadQR): its path, "" when none.
  QString qrCode(const RestTableModel& table);
  // The A4 sheet of every loaded table: its path, "" when none.
  QString allCodes();

protected:
  void build() override;
  void add() override;
  void extendHeader(QHBoxLayout* row) override;

private:
  void status(const RestTableModel& table, SwitchDone done);
  void remove(const RestTableModel& table);

  RestaurantVenue& venue_;
  QPointer<QAbstractButton> allCodes_;
};

// The table dialog (its form is TableEditor): " افزودن میز جدید" or
// "بروزرسانی میز ", the number and capacity (digits only) and the
// description, and the save button; an accepted save closes it and opens
// the tables page anew, a refused one keeps it with what was typed.
class TableAdd : public FormCard {
  Q_OBJECT
public:
  TableAdd(RestaurantVenue& venue, std::optional<RestTableModel> table, QWidget* parent = nullptr);

  static QDialog* openDialog(QWidget* parent, RestaurantVenue& venue, std::optional<RestTableModel> table);

  TableEditor& editor() { return editor_; }
  CustomTextField* numberField() const { return number_; }
  CustomTextField* descriptionField() const { return description_; }
  CustomTextField* capacityField() const { return capacity_; }

protected:
  void onSend() override;
  void onCancel() override;

private:
  TableEditor editor_;
  CustomTextField* number_;
  CustomTextField* description_;
  CustomTextField* capacity_;
};

}  // namespace mezalo

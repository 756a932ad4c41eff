#pragma once

#include <QList>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "records/venue/printer_model.h"
#include "records/venue/venue_codes.h"
#include "registration.h"
#include "view/base/dialogs/form_card.h"

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace mezalo {

class ProductController;

class DurvanSwitch;
class RestaurantController;

// "/printerSetting" (PrinterSetting): printing on this device. The title,
// the default print kind ("نوع چاپ را انتخاب کنید", six kinds), the master
// switch "چاپ اتومات" (memory only), one switch per kind of automatic
// printing (the whole list stored at each flip), and one group per printing
// type listing its printer assignments (a category printer with its
// category's name), each with its delete button, and "+" opening AddPrinter.
// Assignments whose printer is not installed are listed by their name too.
// For a restaurant whose kind prints nothing, a lasting notice under the
// title says that the printers assigned here print nothing.
class PrinterSetting : public QWidget {
  Q_OBJECT
public:
  explicit PrinterSetting(const Services& services, QWidget* parent = nullptr);

  QLabel* titleLabel() const { return title_; }
  // Shown while the restaurant's kind prints nothing.
  QLabel* kindNotice() const { return kindNotice_; }
  QComboBox* kindBox() const { return kind_; }
  DurvanSwitch* masterSwitch() const { return master_; }
  // The automatic-printing switch of a printing type's position.
  DurvanSwitch* autoSwitch(int type) const;
  // The rows of a printing type's group (one per assignment) and its "+".
  QList<QWidget*> assignmentRows(int type) const;
  QPushButton* addButton(int type) const;
  // Opens AddPrinter for that printing type with the installed printers.
  QDialog* openAddPrinter(int type);

private:
  void rebuild();
  void rebuildCards();
  void refreshKind();

  Services services_;
  RestaurantController& restaurant_;
  QLabel* title_ = nullptr;
  QLabel* kindNotice_ = nullptr;
  QComboBox* kind_ = nullptr;
  DurvanSwitch* master_ = nullptr;
  QWidget* switches_ = nullptr;
  QWidget* groups_ = nullptr;
};

// "یک پرینتر انتخاب کنید": a printer among the installed ones and, for the
// category type, a menu category; "ذخیره" adds a complete choice and closes
// the dialog in every case.
class AddPrinter : public FormCard {
  Q_OBJECT
public:
  AddPrinter(RestaurantController& restaurant, const ProductController& products, PrintingType type,
             QList<InstalledPrinter> printers, QWidget* parent = nullptr);
  QComboBox* printerBox() const { return printer_; }
  QComboBox* categoryBox() const { return category_; }  // none but for the category type
  QPushButton* saveButton() const;

protected:
  void onSend() override { save(); }
  void onCancel() override { Q_EMIT closeRequested(); }

private:
  void save();

  RestaurantController& restaurant_;
  PrintingType type_;
  QList<InstalledPrinter> printers_;
  QComboBox* printer_ = nullptr;
  QComboBox* category_ = nullptr;
};

}  // namespace mezalo

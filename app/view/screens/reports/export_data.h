#pragma once

#include <memory>

#include "controllers/reports/report_export_choice.h"
#include "view/base/dialogs/form_card.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace mezalo {

class OrderController;

// The report export dialog of a kind (0 income, 1 expense, 2 profit): a form
// card 500 wide over the dimmed window, closed by a tap outside it. The title of
// the kind with the information icon (a tap shows its text, another hides
// it), the period ("بازه گزارش"), the file type ("pdf", "excel"), the report
// date ("تاریخ گزارش") and "دریافت فایل", which writes and opens one file a
// press; in its place the note that the period has nothing, once a press
// found nothing, until the period or the date changes. The state is
// ReportExportChoice (core), over the order controller's report state.
class ExportData : public FormCard {
  Q_OBJECT
public:
  static constexpr int kCardWidth = 500;

  ExportData(int kind, OrderController& orders, QWidget* parent = nullptr);
  // Opens the dialog of `kind` over `parent`'s window (deleted once closed).
  static ExportData* openFor(int kind, OrderController& orders, QWidget* parent);

  ReportExportChoice& choice() { return *choice_; }
  QWidget* card() { return this; }
  QToolButton* infoButton() const { return info_; }
  QLabel* infoText() const { return infoText_; }
  QComboBox* periodBox() const { return period_; }
  QRadioButton* pdfButton() const { return pdf_; }
  QRadioButton* excelButton() const { return excel_; }
  QPushButton* dateButton() const { return date_; }
  QPushButton* fileButton() const { return file_; }
  QLabel* nothingLabel() const { return nothing_; }

  // Shows the state of the choice.
  void rebuild();
  // Its choices take effect as they are made: closing loses nothing.
  bool hasUnsavedChanges() const override { return false; }

protected:
  // The file button is the form's own: no send or cancel row.
  void onSend() override {}
  void onCancel() override {}

private:
  void pickDate();

  std::unique_ptr<ReportExportChoice> choice_;
  QToolButton* info_ = nullptr;
  QLabel* infoText_ = nullptr;
  QComboBox* period_ = nullptr;
  QRadioButton* pdf_ = nullptr;
  QRadioButton* excel_ = nullptr;
  QPushButton* date_ = nullptr;
  QPushButton* file_ = nullptr;
  QLabel* nothing_ = nullptr;
};

}  // namespace mezalo

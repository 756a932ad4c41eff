#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "controllers/settings/opening_hours.h"
#include "view/base/dialogs/form_card.h"

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace mezalo {

class RestaurantController;

// The weekly opening hours panel of the venue settings ("restaurantTime"):
// the heading and one row per weekday, Saturday first, each a horizontal
// strip of its interval cards (start, end, a delete button) with the add
// button after the last one. It rebuilds the strips when the venue part
// signals a change.
class RestaurantTime : public QWidget {
  Q_OBJECT
public:
  explicit RestaurantTime(RestaurantController& restaurant, QWidget* parent = nullptr);

  OpeningHours& hours() { return hours_; }
  // The add button of a weekday (0 Saturday), and its interval cards.
  QPushButton* addButton(int day) const;
  QList<QWidget*> cards(int day) const;
  // Opens AddTimeDialog for `day`.
  QDialog* openAddDialog(int day);

private:
  void rebuild();

  RestaurantController& restaurant_;
  OpeningHours hours_;
  std::array<QHBoxLayout*, OpeningHours::kDays> strips_{};
};

// "زمان شروع را انتخاب کنید": the dialog's start and end boxes (each opens
// the time picker), "ذخیره", which adds the interval and closes the dialog
// whether it was accepted or refused, and "لغو". The times picked stay with
// the opening hours (the next dialog opens on them), so closing loses nothing.
class AddTimeDialog : public FormCard {
  Q_OBJECT
public:
  AddTimeDialog(OpeningHours& hours, RestaurantVenue& venue, int day, QWidget* parent = nullptr);
  QPushButton* startBox() const { return start_; }
  QPushButton* endBox() const { return end_; }
  QPushButton* saveButton() const;
  bool hasUnsavedChanges() const override { return false; }
  // Its dialog takes the height of its rows and both buttons (kept inside the window).
  void fitToRows() { fitDialogHeight(); }

protected:
  void onSend() override;
  void onCancel() override { Q_EMIT closeRequested(); }

private:
  void refresh();

  OpeningHours& hours_;
  int day_;
  QPushButton* start_ = nullptr;
  QPushButton* end_ = nullptr;
};

}  // namespace mezalo

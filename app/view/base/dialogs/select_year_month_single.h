#pragma once

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QListWidget;

namespace mezalo {

// A one-column list from which the user picks a Jalali year (1402 to 1418)
// or month ("فروردین" to "اسفند"). The row of the year or month it was opened
// with is in the primary colour. A tap sets the order controller's report
// year or month (setSelectedYear / setSelectedMonth) and then reports the
// result: the year, or {"year": the opened year, "month": 1 to 12}.
class SelectYearMonthSingle : public QWidget {
  Q_OBJECT
public:
  enum class Mode { Year, Month };
  static constexpr int kFirstYear = 1402;
  static constexpr int kLastYear = 1418;
  static const QStringList& monthNames();

  SelectYearMonthSingle(Mode mode, int year, int month, QWidget* parent = nullptr);

  QListWidget* list() const { return list_; }
  // The highlighted row, -1 when none.
  int highlightedRow() const { return highlighted_; }
  // Taps the row `row`.
  void choose(int row);

  // Opens the chooser in a dialog over `parent` (the year list 600 × 450,
  // the month list in a plain dialog; both on a transparent background).
  // `done` gets the result, or none when the dialog closed without a tap.
  static QDialog* open(QWidget* parent, Mode mode, int year, int month,
                       std::function<void(std::optional<QVariant>)> done);

Q_SIGNALS:
  void chosen(const QVariant& result);

private:
  Mode mode_;
  int year_;
  int month_;
  int highlighted_ = -1;
  QListWidget* list_;
};

}  // namespace mezalo

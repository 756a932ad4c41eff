#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "controllers/reports/financial_report.h"
#include "registration.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace mezalo {

struct Services;

class DurvanScaffold;
class OrderNumberChart;
class SideBarPanel;

// One figure of the financial report: its picture and the amount as
// PriceHelper shows it, 300 by 80 at most with corners of 15; while the
// pointer is over it the hover colour and the hover picture. The pictures
// follow the theme (the dark or the light set).
class ReportWidget : public QWidget {
  Q_OBJECT
public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 80;
  static constexpr int kRadius = 15;
  static constexpr int kIconSide = 40;
  static constexpr int kValuePx = 20;

  // The picture names of a period's tiles ("day", "month" or "year").
  struct Assets {
    QString dark;
    QString light;
    QString hovered;
  };
  static Assets assetsOf(const char* period);

  ReportWidget(const QString& icon, const QString& hoverIcon, Money value, QWidget* parent = nullptr);

  void setValue(Money value);
  Money value() const { return value_; }
  QString valueText() const;
  // The width a tile needs to show `text` whole at its own size.
  static int neededWidth(const QString& text, const QFont& base);
  // The amount as drawn at the present width, and its font: the tile's own
  // size while it fits, a little smaller (down to FittedLines::kLeastScale)
  // when not, and beyond that elided with the whole amount as the hover.
  QString drawnText() const;
  QFont drawnFont() const;
  // The picture shown now, and the background colour.
  QString shownIcon() const { return hovered_ ? hoverIcon_ : icon_; }
  QColor background() const;
  bool isHovered() const { return hovered_; }
  QSize sizeHint() const override { return {kWidth, kHeight}; }
  // As wide as the amount needs (at most kWidth): a layout gives the tile
  // room for its whole figure.
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void updateTip();
  QFont valueFont() const;
  int textRoom() const;

  QString icon_;
  QString hoverIcon_;
  Money value_;
  bool hovered_ = false;
};

// "/accountingReport" (the page AccountingReport): the income, expense and
// profit of the selected date's business day, month and year (nine tiles,
// each kind with its export button), the date button, and the sales chart.
// From 950 pixels of window width the tiles stand in four columns (the
// periods' captions, then income, expense and profit) when the page beside
// the side bar gives each tile the room of the widest figure; otherwise (a
// narrower window, or the side bar open) in three groups (day, month,
// year), each figure under its caption and export button. The figures come
// from FinancialReport (core).
class AccountingReport : public QWidget {
  Q_OBJECT
public:
  static constexpr int kWideFrom = 950;
  static constexpr int kCaptionPx = 20;

  explicit AccountingReport(const Services& services, QWidget* parent = nullptr);
  ~AccountingReport() override;

  FinancialReport& report() { return *report_; }
  DurvanScaffold* frame() const { return frame_; }
  QPushButton* dateButton() const { return date_; }
  // The tile of a kind (0 income, 1 expense, 2 profit) and a period (0 day, 1 month, 2 year).
  ReportWidget* tile(int kind, int period) const;
  // The export buttons shown, with the kind each opens.
  std::vector<std::pair<QPushButton*, int>> exportButtons() const;
  // The captions shown over the figures (the columns' or the groups').
  std::vector<QLabel*> captions() const;
  OrderNumberChart* chart() const { return chart_; }
  bool isWide() const { return wide_; }

  // The narrow layout's caption: "آمار درامد ", "آمار هزینه " or "آمار سود ",
  // the period word and a blank.
  static QString reportName(int kind, const QString& periodWord);
  // Opens the export dialog of a kind.
  void exportData(int kind);

  // Lays out the texts from the report's state; once per turn of the event
  // loop after it changed.
  void rebuild();
  // Whether the four columns give every tile the room of its figure on a
  // page `width` wide (the figures as they are now).
  bool columnsFit(int width) const;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool wantsColumns() const;
  void requestRebuild();
  void layFigures();
  void pickDay();
  QPushButton* exportButton(int kind, QWidget* parent);
  QLabel* caption(const QString& text, QWidget* parent);

  Services services_;
  std::unique_ptr<FinancialReport> report_;
  DurvanScaffold* frame_ = nullptr;
  SideBarPanel* sideBar_ = nullptr;
  QPushButton* date_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* figures_ = nullptr;
  QVBoxLayout* figuresHolder_ = nullptr;
  OrderNumberChart* chart_ = nullptr;
  std::array<std::array<QPointer<ReportWidget>, 3>, 3> tiles_{};
  std::vector<std::pair<QPointer<QPushButton>, int>> exports_;
  std::vector<QPointer<QLabel>> captions_;
  bool wide_ = true;
  bool laid_ = false;
  bool dark_ = false;
  bool rebuildPending_ = false;
};

}  // namespace mezalo

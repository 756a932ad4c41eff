#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "registration.h"

class QAbstractButton;
class QLabel;
class QScrollArea;
class QStackedLayout;

namespace mezalo {

class BestSellerTile;
class CounterTile;
class DashboardTableTile;
class DurvanScaffold;
class DurvanSwitch;
class SideBarPanel;

// The home page ("/" and "/main"): the loading view until the restaurant is
// loaded; then, in the page frame with the side bar (overview selected),
// the restaurant's logo and name (on desktop-like windows also the
// automatic-printing switch, the greeting that opens the own profile, the
// confirmed sign-out and the theme switch), one tile per dining table, the
// three counters, the update banner, the best sellers and the version. It
// rebuilds when the orders, the restaurant or the user change; it has no
// timer. The first dashboard after a sign-in opens the saved start page.
class DashboardScreen : public QWidget {
  Q_OBJECT
public:
  explicit DashboardScreen(const Services& services, QWidget* parent = nullptr);

  bool isShowingLoading() const;
  DurvanScaffold* frame() const { return frame_; }
  SideBarPanel* sideBar() const { return sideBar_; }

  // What the page shows now (rebuilt with it).
  QList<DashboardTableTile*> tableTiles() const;
  QList<CounterTile*> counters() const;
  QList<BestSellerTile*> bestSellerTiles() const;
  QLabel* noTablesLabel() const;
  QLabel* noBestSellersLabel() const;
  QWidget* banner() const;
  QLabel* bannerVersion() const;
  QAbstractButton* bannerButton() const;
  DurvanSwitch* autoPrintSwitch() const;
  QAbstractButton* greetingButton() const;
  QAbstractButton* signOutButton() const;
  QAbstractButton* themeButton() const;
  QLabel* footerLabel() const;

  // Builds the page afresh from the controllers.
  void rebuild();

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QWidget* buildHeader(QWidget* parent, int windowWidth);
  QWidget* buildTables(QWidget* parent, int windowWidth);
  QWidget* buildCounters(QWidget* parent);
  QWidget* buildBanner(QWidget* parent);
  QWidget* buildBestSellers(QWidget* parent);
  int windowWidth() const;

  Services services_;
  QStackedLayout* stack_;
  QWidget* loading_;
  DurvanScaffold* frame_;
  SideBarPanel* sideBar_;
  QScrollArea* scroll_;
  QPointer<QWidget> content_;
  int layoutClass_ = -1;
  bool shownOnce_ = false;
};

}  // namespace mezalo

#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "controllers/compose/side_bar_items.h"

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace mezalo {

class AutoPrintButton;
class ClockAnimation;
class CustomImage;
class MenuItemView;

// What every side bar of the run shares, never stored: whether the panel is
// expanded (350 wide) or narrow (80; so at every start), and the scroll
// offset of the entry list saved at the last entry tap.
class SideBarShared : public QObject {
  Q_OBJECT
public:
  static SideBarShared& instance();
  bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);
  double scrollOffset() const { return scrollOffset_; }
  void setScrollOffset(double offset) { scrollOffset_ = offset; }
  // Back to the state of a fresh start (tests).
  void reset();

Q_SIGNALS:
  void expandedChanged(bool expanded);

private:
  bool expanded_ = false;
  double scrollOffset_ = 0;
};

// The navigation panel of a page: the groups and entries the user's rights
// list (SideBar::getItems), with the page's own entries highlighted; the
// toggle between the narrow and the expanded panel, the automatic-printing
// button, and at the foot the restaurant's name and logo, the version and
// the live channel's connection dot. It rebuilds when the orders, the
// user's rights or the live channel change, and is empty while no rights
// are loaded. Beside the body it is 80 or 350 wide (150 ms); in a drawer it
// takes the drawer's width. In a window narrower than 600 an expanded panel
// folds itself after one frame and closes the drawer.
class SideBarPanel : public QWidget {
  Q_OBJECT
public:
  static constexpr int kNarrowWidth = 80;
  static constexpr int kExpandedWidth = 350;
  static constexpr int kWideContent = 280;
  static constexpr int kWidthMs = 150;
  static constexpr int kScrollMs = 300;

  explicit SideBarPanel(SideBarSelection selection, QWidget* parent = nullptr);
  // The panel of the page that a route path opens (its entries highlighted).
  static SideBarPanel* forRoute(const QString& path, QWidget* parent = nullptr);

  const SideBarSelection& selection() const { return selection_; }
  bool isEmptyPanel() const { return empty_; }
  // Whether the content gets 280 or more (titles, the wide button, names).
  bool isWide() const { return wide_; }
  bool isInDrawer() const;
  QList<MenuItemView*> groupViews() const { return groups_; }
  MenuItemView* groupView(int id) const;
  QAbstractButton* toggleButton() const { return toggle_; }
  AutoPrintButton* autoPrintButton() const { return autoPrint_; }
  AutoPrintButton* roundAutoPrintButton() const { return roundAutoPrint_; }
  bool showsConnected() const;
  QLabel* nameLabel() const { return name_; }
  QLabel* versionLabel() const { return version_; }
  QScrollArea* entryList() const { return list_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

private:
  void rebuild();
  void buildHeader(QVBoxLayout* column);
  void buildFooter();
  void refreshFooter();
  void applyWidth(bool animate);
  void onItemTap(int id);
  void toggle();
  void restoreScrollPosition();
  void foldWhenMobile();
  void groupTapped(int id);
  void subTapped(int groupId, int id);
  void leafTapped(int id);
  int windowWidth() const;
  int contentWidth() const;

  SideBarSelection selection_;
  std::vector<MenuItemData> items_;
  QHash<int, bool> groupExpanded_;
  QHash<int, bool> subActive_;
  bool empty_ = true;
  bool wide_ = false;
  bool foldScheduled_ = false;
  QScrollArea* list_;
  QWidget* footer_;
  QPointer<QWidget> content_;
  QList<MenuItemView*> groups_;
  QAbstractButton* toggle_ = nullptr;
  AutoPrintButton* autoPrint_ = nullptr;
  AutoPrintButton* roundAutoPrint_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* version_ = nullptr;
  CustomImage* logo_ = nullptr;
  QWidget* dot_ = nullptr;
  ClockAnimation* width_;
  ClockAnimation* scroll_;
};

}  // namespace mezalo

#pragma once

// The pieces of the side bar panel: its rows (group, sub-entry and
// sub-sub-entry), the views that hold them, and the automatic-printing button.

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "controllers/compose/side_bar_items.h"
#include "view/base/theme/app_icons.h"

namespace mezalo {

class ClockAnimation;

// The glyph of a group's icon.
AppIcon menuIconGlyph(MenuIcon icon);

// One row of the panel, painted: an optional icon, a title, an optional
// chevron turned by `chevronTurn` (0 to 1, half a turn), on an optional fill.
class SideBarRow : public QAbstractButton {
  Q_OBJECT
public:
  struct Look {
    std::optional<AppIcon> icon;
    int iconSize = 20;
    bool iconOnly = false;  // the narrow panel: the icon centred
    int fontPx = 15;
    QColor text;
    QColor fill;  // invalid: none
    std::optional<AppIcon> chevron;
    int chevronSize = 24;
    double chevronTurn = 0;
    int indent = 0;
  };
  SideBarRow(const QString& title, int height, QWidget* parent = nullptr);
  void setLook(const Look& look);
  const Look& look() const { return look_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Look look_;
};

// A part that grows and shrinks over 300 ms (ease in and out) when shown or hidden.
class Collapsible : public QWidget {
  Q_OBJECT
public:
  explicit Collapsible(QWidget* parent = nullptr);
  QWidget* content() const { return content_; }
  void setOpen(bool open, bool animate);
  bool isOpen() const { return open_; }
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void place();
  QWidget* content_;
  ClockAnimation* size_;
  bool open_ = false;
};

// A sub-sub-entry (level 3): a row 30 high, indented further.
class SubSubItemView : public SideBarRow {
  Q_OBJECT
public:
  SubSubItemView(const SideBarEntry& entry, QWidget* parent = nullptr);
  int id() const { return id_; }
  bool isSelected() const { return selected_; }

private:
  int id_;
  bool selected_;
};

// A sub-entry (level 2): its row and, while active, its sub-sub-entries.
class SubItemView : public QWidget {
  Q_OBJECT
public:
  SubItemView(const SideBarEntry& entry, bool active, QWidget* parent = nullptr);
  int id() const { return id_; }
  bool isActive() const { return active_; }
  void setActive(bool active, bool animate);
  SideBarRow* row() const { return row_; }
  const QList<SubSubItemView*>& children() const { return children_; }

Q_SIGNALS:
  void tapped(int id);
  void childTapped(int id);

private:
  void restyle();
  int id_;
  bool hasChildren_;
  bool active_;
  SideBarRow* row_;
  Collapsible* box_ = nullptr;
  ClockAnimation* turn_;
  QList<SubSubItemView*> children_;
};

// A group: its row and, in the wide panel while open, its sub-entries.
class MenuItemView : public QWidget {
  Q_OBJECT
public:
  // `subActive` gives each sub-entry's state by id (its selected flag when absent).
  MenuItemView(const MenuItemData& item, bool selected, bool wide, bool expanded, const QHash<int, bool>& subActive,
               QWidget* parent = nullptr);
  int id() const { return id_; }
  bool isSelected() const { return selected_; }
  bool isExpanded() const { return expanded_; }
  bool isWide() const { return wide_; }
  void setExpanded(bool expanded, bool animate);
  SideBarRow* row() const { return row_; }

  SubItemView* subView(int id) const;

Q_SIGNALS:
  void tapped(int id);
  void subTapped(int id);
  void leafTapped(int id);

private:
  void restyle();
  int id_;
  bool selected_;
  bool wide_;
  bool expanded_;
  bool hasSubs_;
  MenuIcon icon_;
  SideBarRow* row_;
  Collapsible* box_ = nullptr;
  QList<SubItemView*> subs_;
};

// The automatic-printing button: "چاپ اتومات" in a box 40 high, or a circle
// holding the picture alone; green while automatic printing is on, grey
// while it is off, following the switch as soon as it changes. A tap asks
// for the opposite.
class AutoPrintButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit AutoPrintButton(bool round, QWidget* parent = nullptr);
  bool showsOn() const;
  QColor fillColour() const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};

// Flips automatic printing; a failure is told in red.
void toggleAutoPrint();

}  // namespace mezalo

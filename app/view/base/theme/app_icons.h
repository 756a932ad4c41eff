#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace mezalo {

// The icons of the screens, by our own ids. Most are glyphs of the bundled
// Material icon font (Debian's fonts-material-design-icons-iconfont, built
// into the module); the application's own pictures (the profile and sign-out
// pictures, the eye, the lock) and the data table's sort marks are drawn by
// PaintedIcons.
enum class AppIcon {
  Menu,
  Profile,  // own picture: a head and shoulders
  LogOut,   // own picture: a door with an arrow
  Sun,
  Moon,
  Add,
  Remove,
  Eye,     // own picture (PaintedIcons::eye)
  EyeOff,  // own picture, crossed
  Lock,    // own picture
  Search,
  Close,
  Check,
  Edit,
  Delete,
  List,
  ExpandMore,
  Print,  // printing, and the automatic-printing switch
  // The data table's pager and sort marks.
  FirstPage,
  PreviousPage,  // the chevron pointing back in the reading direction
  NextPage,
  LastPage,
  SortAscending,   // own drawing: a triangle up
  SortDescending,  // own drawing: a triangle down
  SortNone,        // own drawing: both, faint
  // The side bar's groups and marks, and the dashboard's.
  Home,
  ShoppingBag,
  ReceiptLong,
  Coffee,
  Warehouse,
  Settings,
  Money,
  Headphones,
  ArrowLeft,  // the side bar's toggle while narrow: pointing left whatever the direction
  Download,
  Smile,      // the customers counter
  Hourglass,  // the in-progress counter
  Bell,       // the table-needs counter
  // The order screen's.
  DeleteForever,  // clearing the cart
  ArrowForward,   // pointing along the reading direction (the next step)
  Back,           // a way back: pointing against the reading direction (right in right-to-left)
};

// The last id (tests go through every one).
inline constexpr AppIcon kLastAppIcon = AppIcon::Back;

namespace AppIcons {
// The icon `size` pixels square in `colour`.
QPixmap pixmap(AppIcon icon, int size, const QColor& colour);
// The same for a widget laid out in `direction` (the marks that point along
// the reading follow it rather than the application's direction).
QPixmap pixmap(AppIcon icon, int size, const QColor& colour, Qt::LayoutDirection direction);
QIcon icon(AppIcon icon, int size, const QColor& colour);
// The icon font's family once loaded; empty when it could not be loaded
// (font glyphs are then drawn as empty pictures and a line is logged).
QString fontFamily();
}  // namespace AppIcons

}  // namespace mezalo

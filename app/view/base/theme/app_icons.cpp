/*
 * Turns an icon id into a picture of a given size and colour. A request first looks for a code
 * point in the icon font and draws that glyph; ids without one fall through to the drawings of
 * PaintedIcons. The layout direction is settled while the glyph is chosen, so the drawing step
 * itself works left to right. The font is loaded on first use and its family name kept for the
 * life of the process, the one piece of state shared here.
 */
#include "view/base/theme/app_icons.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <optional>

#include "platform/logging.h"
#include "view/base/theme/painted_icons.h"

namespace mezalo {

namespace {

// The glyph of each font icon (the font's own code points). The pager's
// marks point along the reading direction, so right to left they swap.
std::optional<char16_t> glyphOf(AppIcon icon, Qt::LayoutDirection direction) {
  const bool rtl = direction == Qt::RightToLeft;
  switch (icon) {
    case AppIcon::Menu:
      return 0xe5d2;  // menu
    case AppIcon::Sun:
      return 0xe518;  // light_mode
    case AppIcon::Moon:
      return 0xe51c;  // dark_mode
    case AppIcon::Add:
      return 0xe145;  // add
    case AppIcon::Remove:
      return 0xe15b;  // remove
    case AppIcon::Search:
      return 0xe8b6;  // search
    case AppIcon::Close:
      return 0xe5cd;  // close
    case AppIcon::Check:
      return 0xe5ca;  // check
    case AppIcon::Edit:
      return 0xe3c9;  // edit
    case AppIcon::Delete:
      return 0xe872;  // delete
    case AppIcon::List:
      return 0xe896;  // list
    case AppIcon::ExpandMore:
      return 0xe5cf;  // expand_more
    case AppIcon::Print:
      return 0xe8ad;  // print
    case AppIcon::FirstPage:
      // Right to left the first page lies at the right end, so the two end marks trade code
      // points; LastPage below makes the opposite trade, and the chevrons do the same.
      return rtl ? 0xe5dd : 0xe5dc;  // last_page : first_page
    case AppIcon::PreviousPage:
      return rtl ? 0xe5cc : 0xe5cb;  // chevron_right : chevron_left
    case AppIcon::NextPage:
      return rtl ? 0xe5cb : 0xe5cc;
    case AppIcon::LastPage:
      return rtl ? 0xe5dc : 0xe5dd;
    case AppIcon::Home:
      return 0xe88a;  // home
    case AppIcon::ShoppingBag:
      return 0xf1cc;  // shopping_bag
    case AppIcon::ReceiptLong:
      return 0xef6e;  // receipt_long
    case AppIcon::Coffee:
      return 0xefef;  // coffee
    case AppIcon::Warehouse:
      return 0xebb8;  // warehouse
    case AppIcon::Settings:
      return 0xe8b8;  // settings
    case AppIcon::Money:
      return 0xe57d;  // money
    case AppIcon::Headphones:
      return 0xf01f;  // headphones
    case AppIcon::ArrowLeft:
      return 0xe5c4;  // arrow_back
    case AppIcon::Download:
      return 0xf090;  // download
    case AppIcon::Smile:
      return 0xe813;  // sentiment_satisfied
    case AppIcon::Hourglass:
      return 0xe88b;  // hourglass_empty
    case AppIcon::Bell:
      return 0xe7f4;  // notifications
    case AppIcon::DeleteForever:
      return 0xe92b;  // delete_forever
    case AppIcon::ArrowForward:
      return rtl ? 0xe5c4 : 0xe5c8;  // arrow_back : arrow_forward
    case AppIcon::Back:
      return rtl ? 0xe5c8 : 0xe5c4;  // arrow_forward : arrow_back
    // These ids have no glyph: the empty result sends pixmap() on to PaintedIcons. Without a
    // default label, a compiler can warn about an id missing from this switch.
    case AppIcon::Profile:
    case AppIcon::LogOut:
    case AppIcon::Eye:
    case AppIcon::EyeOff:
    case AppIcon::Lock:
    case AppIcon::SortAscending:
    case AppIcon::SortDescending:
    case AppIcon::SortNone:
      break;
  }
  return std::nullopt;
}

QPixmap drawGlyph(char16_t glyph, int size, const QColor& colour) {
  // The pixmap holds physical pixels while the painter works in logical ones: size 24 at ratio 1.5
  // gives 36 by 36 pixels, still addressed as 0 to 24. Without an application object the ratio is
  // 1.
  const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  QPixmap pm(QSize(size, size) * ratio);
  pm.setDevicePixelRatio(ratio);
  pm.fill(Qt::transparent);
  const QString family = AppIcons::fontFamily();
  // No font: the caller gets a transparent picture of the full size, so layouts keep their
  // measure.
  if (family.isEmpty()) return pm;
  QPainter p(&pm);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The glyph as the font draws it: a right-to-left painter would have the
  // shaper mirror the arrows the table above already chose for the reading.
  p.setLayoutDirection(Qt::LeftToRight);
  QFont f(family);
  f.setPixelSize(size);
  // Keeps Qt from taking a glyph the icon font lacks out of some other font.
  f.setStyleStrategy(QFont::NoFontMerging);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString(QChar(glyph)));
  return pm;
}

}  // namespace

// The static initialiser runs once, so a failed load is remembered too: the warning is logged a
// single time and later calls return the empty name without a retry.
QString AppIcons::fontFamily() {
  static const QString family = [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/icons/material-icons.ttf"));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
      qCWarning(lcUi) << "the icon font could not be loaded";
      return QString();
    }
    return families.first();
  }();
  return family;
}

QPixmap AppIcons::pixmap(AppIcon icon, int size, const QColor& colour) {
  return pixmap(icon, size, colour, QGuiApplication::layoutDirection());
}

QPixmap AppIcons::pixmap(AppIcon icon, int size, const QColor& colour, Qt::LayoutDirection direction) {
  // A size of zero or less becomes 1, since neither a pixmap nor a font can be drawn at such a
  // size.
  size = std::max(1, size);
  if (auto glyph = glyphOf(icon, direction)) return drawGlyph(*glyph, size, colour);
  switch (icon) {
    case AppIcon::Profile:
      return PaintedIcons::profile(size, colour);
    case AppIcon::LogOut:
      return PaintedIcons::logOut(size, colour);
    case AppIcon::Eye:
      // The eye and the lock come as icons holding one 48-pixel drawing, which QIcon scales down
      // to the size asked for.
      return PaintedIcons::eye(colour, false).pixmap(size, size);
    case AppIcon::EyeOff:
      return PaintedIcons::eye(colour, true).pixmap(size, size);
    case AppIcon::Lock:
      return PaintedIcons::lock(colour).pixmap(size, size);
    case AppIcon::SortAscending:
      return PaintedIcons::sortMark(size, colour, PaintedIcons::Sort::Ascending);
    case AppIcon::SortDescending:
      return PaintedIcons::sortMark(size, colour, PaintedIcons::Sort::Descending);
    // SortNone lands here, and so would a new id given neither a glyph nor a case above.
    default:
      return PaintedIcons::sortMark(size, colour, PaintedIcons::Sort::None);
  }
}

// The icon holds this one pixmap, turned to the application's direction at the time of the call;
// it does not follow a later change.
QIcon AppIcons::icon(AppIcon icon, int size, const QColor& colour) { return QIcon(pixmap(icon, size, colour)); }

}  // namespace mezalo

#pragma once

#include <QColor>
#include <QPixmap>

namespace mezalo {

// The pictures of the start-up pages, drawn rather than shipped: the logo
// mark, the cut-off network sign of the no-connection view, the refresh
// arrow of the retry buttons and the check mark of a finished import.
namespace StartupPictures {
QPixmap logo(int width);
QPixmap noInternet(int size, const QColor& colour);
QPixmap refresh(int size, const QColor& colour);
QPixmap check(int size, const QColor& colour);
}  // namespace StartupPictures

}  // namespace mezalo

#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace mezalo {

// Small pictures the shared controls draw themselves, so no picture file is
// needed for them.
namespace PaintedIcons {
// An eye, crossed out with a stroke when `crossed`.
QIcon eye(const QColor& colour, bool crossed);
// A padlock.
QIcon lock(const QColor& colour);
// The picture shown where an image is missing or still loading: a grey box
// with a simple landscape, `width` × `height`.
QPixmap placeholder(int width, int height);
// The application's logo: a rounded square in the primary colour with the
// initial of the product name.
QPixmap logo(int side, const QColor& primary);
// A small flag stand-in: the country's two letters on a rounded badge.
QPixmap countryBadge(const QString& isoCode, int width, int height);
// The start-up pages' pictures: the cut-off network sign of the
// no-connection view, the refresh arrow of the retry buttons and the check
// mark of a finished import.
QPixmap noInternet(int size, const QColor& colour);
QPixmap refresh(int size, const QColor& colour);
QPixmap check(int size, const QColor& colour);
// A white cross on a filled circle (the cheques list's "not passed" picture;
// its "passed" picture is check()).
QPixmap cross(int size, const QColor& colour);
// The app bar's pictures: the own profile (a head over shoulders in a
// ring) and sign-out (an open door with an arrow leaving it).
QPixmap profile(int size, const QColor& colour);
QPixmap logOut(int size, const QColor& colour);
// The product editor's pictures: the upload box shown where a new item has
// no picture yet (a dashed frame with a cloud and an arrow), and the clock
// of the availability tiles (`ink` for the rim and hands).
QPixmap upload(int width, int height, const QColor& ink);
QPixmap clock(int size, const QColor& ink);
// The account editor's default bank picture: a bank building (pediment,
// four columns, steps) in `ink` on a pale round tile, `side` × `side`.
QPixmap bank(int side, const QColor& ink);
// The data table's sort mark: a triangle up, down, or both faint.
enum class Sort { Ascending, Descending, None };
QPixmap sortMark(int size, const QColor& colour, Sort sort);
// The financial report tiles' pictures, by their asset names (a clock for
// the day, a calendar page for the month, two stacked pages for the year):
// "assets/image/clock_onNotHover.png" (drawn light for the dark theme),
// "assets/image/clock_light.png" (dark, for the light theme),
// "assets/image/clock_onHover.png" (white, over the hover colour), and the
// same three of "calender" and of "year" ("year_calender_light.png" for the
// light one). An unknown name gives an empty picture.
QPixmap reportTile(const QString& asset, int side);
}  // namespace PaintedIcons

}  // namespace mezalo

#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>

#include "view/base/theme/app_icons.h"

class QToolButton;

namespace mezalo {

class DurvanScaffold;

// A pill-shaped button of the app bar: transparent, a border 1.5 wide and
// an icon of 18 in one colour.
class PillButton : public QAbstractButton {
  Q_OBJECT
public:
  PillButton(AppIcon icon, const QColor& colour, QWidget* parent = nullptr);
  void setIcon(AppIcon icon, const QColor& colour);
  AppIcon iconId() const { return icon_; }
  QColor colour() const { return colour_; }
  QSize sizeHint() const override { return {56, 34}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  AppIcon icon_;
  QColor colour_;
};

// The app bar of a framed page. From 950 pixels of window width on it is
// empty and takes no room (the side bar stands beside the body there);
// below, a bar 56 high with, at the start side, the menu that opens the
// page's drawer and, at the end side, own profile (blue), sign-out (red,
// asked first with PopUp) and the theme switch (a sun in the dark theme, a
// moon in the light one).
class CustomAppBar : public QWidget {
  Q_OBJECT
public:
  static constexpr int kHeight = 56;

  CustomAppBar(DurvanScaffold* page, QWidget* parent = nullptr);

  // Shows the bar or empties it for the window's width: empty from
  // `emptyFrom` on (where the page's side bar stands beside its body).
  void updateForWidth(int windowWidth, int emptyFrom = 950);
  bool isEmptyBar() const { return empty_; }

  QToolButton* menuButton() const { return menu_; }
  PillButton* profileButton() const { return profile_; }
  PillButton* signOutButton() const { return signOut_; }
  PillButton* themeButton() const { return theme_; }

  // Own profile: the signed-in account becomes the selected employee and the
  // employee editor opens over the page in its profile mode.
  void updateEmployee();
  // Asks "آیا مطمئنید؟"; "بله" signs out, and a refusal says why in red.
  void signOut();

  // The same two actions for another part of a page (the dashboard's header).
  static void openOwnProfile(QWidget* page);
  static void confirmSignOut(QWidget* page);

  // What opens the own profile over a page: the staff screens' employee
  // editor, installed when they register their pages (registerStaffPages).
  // Until one is installed the profile button does nothing.
  using ProfileOpener = std::function<void(QWidget* page)>;
  static void setProfileOpener(ProfileOpener opener);

private:
  void refreshTheme();

  DurvanScaffold* page_;
  QWidget* bar_;
  QToolButton* menu_;
  PillButton* profile_;
  PillButton* signOut_;
  PillButton* theme_;
  bool empty_ = false;
};

}  // namespace mezalo

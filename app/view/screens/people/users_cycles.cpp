/*
 * Shows the entries of one money account in a grid, under a head that offers a new transfer. The
 * constructor builds head, grid, side bar and frame once; after that, rows and head are renewed on
 * separate paths. A change of the money records reaches rebuild() through a zero timer, while
 * resize and show events reach buildHead(), which does nothing unless the window has crossed the
 * mobile width. The head's button calls whatever opener is stored in openTransfer_.
 */
#include "view/screens/people/users_cycles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/money/user_cycles.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "registration.h"
#include "view/base/controls/round_add_button.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/clear_layout.h"
#include "view/base/tables/data_grid.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/accounts/account_editors.h"

namespace mezalo {

namespace {

constexpr int kUsersCyclesTitlePt = 20;
constexpr int kUsersCyclesAddIconPx = 18;

}  // namespace

UsersCycles::UsersCycles(const Services& services, std::int64_t accountId, QWidget* parent)
    : QWidget(parent),
      accountId_(accountId),
      money_(services.restaurant().money()),
      openTransfer_([money = services.restaurant, report = services.reportScope](QWidget* p) {
        // The lambda holds copies of the two service accessors and calls them at each press, so it
        // does not depend on `services` outliving the constructor.
        openTransferDialog(p, money().money(), report(), 0, 0, 0);
      }) {
  setObjectName(QStringLiteral("usersCycles"));
  auto* body = new QWidget;
  setRole(body, "transparent");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(10);
  head_ = new QWidget;
  head_->setObjectName(QStringLiteral("usersCyclesHead"));
  auto* headRow = new QHBoxLayout(head_);
  headRow->setContentsMargins(0, 0, 0, 0);
  column->addWidget(head_);

  grid_ = new DataGrid;
  grid_->setObjectName(QStringLiteral("usersCyclesGrid"));
  grid_->setEnterKeyAction(CustomEnterKeyAction(
      {QStringLiteral("date"), QStringLiteral("description"), QStringLiteral("debit"), QStringLiteral("credit"),
       QStringLiteral("money"), QStringLiteral("number"), QStringLiteral("action")}));
  // "ویرایش" and "پاک کردن" are offered and change nothing.
  grid_->setActionHandler([](const QString& action, std::int64_t key) {
    qCDebug(lcUi) << "turnover grid: the choice" << action << "of entry" << key << "changes nothing";
  });
  grid_->state().setPageSize(DataGridState::kDefaultPageSize);
  grid_->setPagerAlwaysShown(true);
  column->addWidget(grid_, 1);

  // Group 10, entry 102: no entry has these ids, so nothing is marked.
  sideBar_ = new SideBarPanel(SideBarSelection{10, 102, -1});
  frame_ = new DurvanScaffold(body, sideBar_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);

  // Joins a burst of changes into one rebuild: the first sets the flag and queues a zero timer,
  // the later ones return at once. The flag drops before rebuild() runs, so a change signalled
  // during it queues another. With `this` as the timer's context, a page destroyed meanwhile is
  // not called.
  connect(&money_, &RestaurantMoney::changed, this, [this] {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
      rebuildPending_ = false;
      rebuild();
    });
  });
  buildHead();
  rebuild();
}

void UsersCycles::rebuild() { grid_->setRows(turnoverGridRows(money_, accountId_)); }

void UsersCycles::buildHead() {
  // The window's width decides, not the page's own, which the side bar and margins make smaller.
  const int width = window() ? window()->width() : this->width();
  const bool round = PlatformHelper::isMobileLike(width);
  // round_ starts at -1, which equals neither 0 nor 1, so the first call builds the head. Later,
  // going from 700 to 650 pixels keeps 0 and returns here; going on to 590 gives 1 and builds it
  // anew.
  if (round_ == (round ? 1 : 0)) return;
  round_ = round ? 1 : 0;
  auto* row = static_cast<QHBoxLayout*>(head_->layout());
  clearLayout(row);
  // Only the round head has a title, so the pointer is emptied here; add_ needs no such step, as
  // both branches set it.
  title_ = nullptr;
  if (round) {
    title_ = new QLabel(title(), head_);
    title_->setObjectName(QStringLiteral("usersCyclesTitle"));
    QFont f = title_->font();
    f.setPointSize(kUsersCyclesTitlePt);
    f.setBold(true);
    title_->setFont(f);
    setTextRole(title_, "secondary");
    row->addWidget(title_);
    row->addStretch(1);
    add_ = new RoundAddButton(QStringLiteral("ثبت انتقال "), head_);
  } else {
    row->addStretch(1);
    auto* button = new QPushButton(QStringLiteral("ثبت انتقال "), head_);
    button->setIcon(AppIcons::icon(AppIcon::Add, kUsersCyclesAddIconPx, QColor(activeTheme().schemeOnPrimary)));
    button->setIconSize(QSize(kUsersCyclesAddIconPx, kUsersCyclesAddIconPx));
    button->setCursor(Qt::PointingHandCursor);
    add_ = button;
  }
  add_->setObjectName(QStringLiteral("usersCyclesAdd"));
  connect(add_, &QAbstractButton::clicked, this, &UsersCycles::addTransaction);
  row->addWidget(add_);
}

void UsersCycles::addTransaction() {
  if (openTransfer_) openTransfer_(this);
}

void UsersCycles::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  buildHead();
}

// The page may have been built before it stood in its final window, so the width is judged again
// when it is shown.
void UsersCycles::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  buildHead();
}

}  // namespace mezalo

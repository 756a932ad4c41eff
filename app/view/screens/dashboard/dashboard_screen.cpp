/*
 * Builds the dashboard from the current state of the controllers: header, table tiles, counters,
 * update banner and best sellers. A stack shows either a loading view or the frame with the scroll
 * area, depending on whether a restaurant is held. Changes in the controllers lead to rebuild(),
 * which throws the old content away and makes it anew, so handlers and getters must not hold on to
 * widgets inside it. The layout depends on the width class of the window, and showEvent() and
 * resizeEvent() rebuild when that class changes.
 */
#include "view/screens/dashboard/dashboard_screen.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/auth/splash_controller.h"
#include "controllers/compose/page_helper.h"
#include "controllers/dashboard/dashboard_model.h"
#include "controllers/dashboard/dashboard_tiles.h"
#include "controllers/menu/product_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/app_settings.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "printing/print_helper.h"
#include "registration.h"
#include "view/base/controls/custom_image.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/text_label.h"
#include "view/base/frame/custom_app_bar.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/frame/side_bar_views.h"
#include "view/base/layout/flow_layout.h"
#include "view/base/layout/loading.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/dashboard/dashboard_tiles_view.h"

namespace mezalo {

namespace {

// A button that paints a rounded fill and a text or an icon.
class FilledButton : public QAbstractButton {
public:
  FilledButton(const QString& text, QColor fill, QColor ink, int px, QWidget* parent)
      : QAbstractButton(parent), fill_(std::move(fill)), ink_(std::move(ink)), px_(px) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(px_);
    setFont(f);
  }
  // Once an icon is set, it replaces the text in both painting and size hint. With round set, the
  // fill becomes an ellipse, which is a circle on a square button.
  void setIconGlyph(AppIcon icon, bool round) {
    icon_ = icon;
    round_ = round;
  }
  QSize sizeHint() const override {
    if (icon_) return {44, 44};
    // Leaves 16 pixels on each side of the text: a text 60 wide asks for 92 by 40.
    return {fontMetrics().horizontalAdvance(text()) + 32, 40};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border_.isValid() ? QPen(border_, 1.5) : QPen(Qt::NoPen));
    p.setBrush(fill_);
    // The inset of 1 pixel keeps a 1.5 wide outline inside the widget, as half of it, 0.75, falls
    // outside the path.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (round_)
      p.drawEllipse(r);
    else
      p.drawRoundedRect(r, 10, 10);
    if (icon_) {
      // Centres the 24 pixel icon: a 44 by 44 button puts it at (10, 10), the 56 by 44 download
      // button at (16, 10).
      p.drawPixmap(QPoint((width() - 24) / 2, (height() - 24) / 2), AppIcons::pixmap(*icon_, 24, ink_));
      return;
    }
    p.setPen(ink_);
    p.drawText(rect(), Qt::AlignCenter, text());
  }

public:
  QColor border_;

private:
  QColor fill_;
  QColor ink_;
  int px_;
  std::optional<AppIcon> icon_;
  bool round_ = false;
};

// Tells whether the restaurant controller can be asked for at all. The constructor and rebuild()
// check it before they touch the restaurant.
bool registered() { return Registry::instance().isRegistered<RestaurantController>(); }

}  // namespace

DashboardScreen::DashboardScreen(const Services& services, QWidget* parent) : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("dashboardScreen"));
  stack_ = new QStackedLayout(this);
  loading_ = new Loading(this);
  // The first widget added to a QStackedLayout becomes the current one, so the loading view is up
  // until rebuild() chooses.
  stack_->addWidget(loading_);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("dashboardScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll_, "transparent");
  setRole(scroll_->viewport(), "transparent");
  sideBar_ = new SideBarPanel(SideBar::selectionForPage(PageId::Dashboard));
  frame_ = new DurvanScaffold(scroll_, sideBar_, this);
  stack_->addWidget(frame_);

  // Without a registered restaurant controller nothing is followed, and the rebuild() below stays
  // on the loading view.
  if (registered()) {
    const auto again = [this] { rebuild(); };
    DashboardOrders::onChange(services_.orders(), services_.waiterCalls(), this, again);
    connect(&services_.restaurant().venue(), &RestaurantVenue::changed, this, again);
    connect(&services_.users(), &UserController::changed, this, again);
    connect(&services_.products(), &ProductController::changed, this, again);
    connect(&services_.theme(), &ThemeController::changed, this, again);
  }
  rebuild();
}

// The layout goes by the width of the whole window, side bar included, not by the space left for
// this page. Only when the page is itself the window does its own width count.
int DashboardScreen::windowWidth() const {
  const QWidget* top = window();
  return top && top != this ? top->width() : width();
}

bool DashboardScreen::isShowingLoading() const { return stack_->currentWidget() == loading_; }

// Replaces the whole content in one go. The order matters: note the scroll position, take the old
// content out, put the new one in, fill it, and restore the position last.
void DashboardScreen::rebuild() {
  const bool loaded = registered() && services_.restaurant().venue().restaurant().has_value();
  stack_->setCurrentWidget(loaded ? static_cast<QWidget*>(frame_) : loading_);
  // Read before the old content is taken out, since the scroll bar's range goes with it. With no
  // content yet the position is 0.
  const int keep = scroll_->widget() ? scroll_->verticalScrollBar()->value() : 0;
  if (QWidget* old = scroll_->takeWidget()) {
    old->hide();
    // takeWidget() hands ownership over, so the old content has to be deleted here. It is deleted
    // later because a rebuild can start from a click on a button inside it, such as the theme
    // button, whose handler is still running.
    old->deleteLater();
  }
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("dashboardContent"));
  setRole(content, "transparent");
  content_ = content;
  scroll_->setWidget(content);
  // An empty content is already in place here, so the getters find no tiles from the earlier build
  // while the loading view is up.
  if (!loaded) return;
  const int w = windowWidth();
  // Remembers the class this content was built for; showEvent() and resizeEvent() compare against
  // it.
  layoutClass_ = static_cast<int>(PlatformHelper::layoutClass(w));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(18);
  column->addWidget(buildHeader(content, w));
  column->addWidget(buildTables(content, w));
  // On a desktop-like width buildTables() puts the counters beside the tables; otherwise they get
  // a centred row here. Their width is half the window but at least 240: a window of 600 gives
  // 300, one of 400 gives 240.
  if (!PlatformHelper::isDesktopLike(w)) {
    QWidget* counters = buildCounters(content);
    counters->setFixedWidth(std::max(240, w / 2));
    column->addWidget(counters, 0, Qt::AlignHCenter);
  }
  if (QWidget* banner = buildBanner(content)) column->addWidget(banner);
  column->addWidget(buildBestSellers(content));
  column->addStretch(1);
  auto* footer = textLabel(dashboardVersionText(), 12, false, content, "muted");
  footer->setObjectName(QStringLiteral("dashboardFooter"));
  column->addWidget(footer);
  // Waits for the next pass of the event loop, because the new content has no layout yet and the
  // scroll bar would clamp the value to its present range. Using scroll_ as context drops the call
  // if the scroll area is gone by then.
  QTimer::singleShot(0, scroll_, [scroll = scroll_, keep] { scroll->verticalScrollBar()->setValue(keep); });
}

// Reads through the restaurant without a check, so it may run only after rebuild() has found one
// loaded.
QWidget* DashboardScreen::buildHeader(QWidget* parent, int w) {
  const ThemeData t = activeTheme();
  auto& venue = services_.restaurant().venue();
  const auto& restaurant = venue.restaurant();
  auto* header = new QWidget(parent);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  const auto& config = services_.splash().configModel();
  // Without a configuration or its base addresses this is empty, and imageAddress() gets no base
  // to work with.
  const auto base = config && config->base_urls ? config->base_urls->restaurant_image_url : std::nullopt;
  auto* logo = new CustomImage(imageAddress(base, restaurant->logo), 50, 50, header);
  logo->setObjectName(QStringLiteral("dashboardLogo"));
  // Cuts the 50 by 50 logo to a circle.
  logo->setMask(QRegion(0, 0, 50, 50, QRegion::Ellipse));
  auto* name = textLabel(QString::fromStdString(restaurant->name.value_or(std::string())), 25, true, header);
  name->setObjectName(QStringLiteral("dashboardName"));
  const bool mobile = PlatformHelper::isMobileLike(w);
  // With this stretch and the one after the name, logo and name stand in the middle on a
  // mobile-like width; otherwise they stay at the row's start.
  if (mobile) row->addStretch(1);
  row->addWidget(logo);
  row->addWidget(name);
  row->addStretch(1);
  // Narrower layouts end here, so the switch, the greeting, the sign-out and the theme button
  // don't exist there and their getters return null.
  if (!PlatformHelper::isDesktopLike(w)) return header;

  // Automatic printing, greeting, sign-out, theme.
  auto* printBox = new RoundedBox(header);
  printBox->setFill(QColor(t.card));
  auto* printRow = new QHBoxLayout(printBox);
  printRow->setContentsMargins(12, 6, 12, 6);
  printRow->addWidget(textLabel(QStringLiteral("چاپ اتومات"), 13, false, printBox));
  DurvanSwitch::Options small;
  small.trackWidth = 40;
  small.trackHeight = 20;
  small.knobDiameter = 22;
  auto* autoPrint = new DurvanSwitch(PrintHelper::autoPrintStatus(), small, printBox);
  autoPrint->setObjectName(QStringLiteral("dashboardAutoPrint"));
  connect(autoPrint, &DurvanSwitch::changeRequested, autoPrint, [](bool on) {
    // toggleAutoPrint() takes no target state, so it is called only if the wanted state differs
    // from the current one. If printing is already on and the switch asks for on, nothing happens.
    if (on != PrintHelper::autoPrintStatus()) toggleAutoPrint();
  });
  // Keeps the switch in step when the shared state changes elsewhere. The switch is the receiver,
  // so Qt drops the connection when a rebuild deletes it.
  connect(&PrintHelper::autoPrintState(), &AutoPrintState::statusChanged, autoPrint, &DurvanSwitch::setStatus);
  printRow->addWidget(autoPrint);
  row->addWidget(printBox);

  auto* greet =
      new FilledButton(greeting(services_.users().vendor()), QColor(t.card), QColor(t.schemeSecondary), 12, header);
  greet->setObjectName(QStringLiteral("dashboardGreeting"));
  // Passes the frame and not the header, because the frame survives a rebuild and the header
  // doesn't.
  connect(greet, &QAbstractButton::clicked, this, [this] { CustomAppBar::openOwnProfile(frame_); });
  row->addWidget(greet);
  auto* signOut = new FilledButton(QStringLiteral("خروج"), QColor(t.focus), Qt::white, 14, header);
  signOut->setObjectName(QStringLiteral("dashboardSignOut"));
  // The same confirmed sign-out as the app bar's: asked first, a refusal told in red.
  connect(signOut, &QAbstractButton::clicked, this, [this] { CustomAppBar::confirmSignOut(frame_); });
  row->addWidget(signOut);
  const bool dark = services_.theme().isDarkTheme();
  auto* theme = new FilledButton(QString(), QColor(t.card), QColor(t.primary), 14, header);
  // The icon shows the theme a press leads to: a sun while the dark theme is on, a moon otherwise.
  theme->setIconGlyph(dark ? AppIcon::Sun : AppIcon::Moon, true);
  theme->setObjectName(QStringLiteral("dashboardTheme"));
  theme->setFixedSize(44, 44);
  connect(theme, &QAbstractButton::clicked, this, [this] { services_.theme().toggleTheme(); });
  row->addWidget(theme);
  return header;
}

// Lays out the table tiles, or a note if the venue has no tables, and on a desktop-like width sets
// the counters next to them.
QWidget* DashboardScreen::buildTables(QWidget* parent, int w) {
  const bool desktop = PlatformHelper::isDesktopLike(w);
  auto* section = new QWidget(parent);
  auto* row = new QHBoxLayout(section);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  auto* tablesBox = new QWidget(section);
  auto* tablesColumn = new QVBoxLayout(tablesBox);
  tablesColumn->setContentsMargins(0, 0, 0, 0);
  const auto& tables = services_.restaurant().venue().restTables();
  if (tables.empty()) {
    auto* none = textLabel(QStringLiteral("میزی وجود ندارد"), 16, false, tablesBox);
    none->setObjectName(QStringLiteral("dashboardNoTables"));
    none->setAlignment(Qt::AlignCenter);
    tablesColumn->addWidget(none);
  } else {
    tablesColumn->addWidget(textLabel(QStringLiteral("وضعیت میز ها"), 20, true, tablesBox));
    auto* grid = new QWidget(tablesBox);
    grid->setObjectName(QStringLiteral("dashboardTables"));
    auto* flow = new FlowLayout(grid, 10, 10, true);
    const int side = desktop ? 150 : 100;
    // The tiles come from one reading of the orders and waiter calls and one time stamp, so they
    // all describe the same moment.
    for (const DashboardTile& tile :
         dashboardTiles(tables, DashboardOrders::read(services_.orders(), services_.waiterCalls()), appClock().nowMs()))
      flow->addWidget(new DashboardTableTile(tile, side, services_, grid));
    tablesColumn->addWidget(grid);
  }
  // Pushes the tiles to the top when the counters beside them are taller.
  tablesColumn->addStretch(1);
  // The stretches of 2 and 1 share the width on a desktop-like window: of 916 pixels, 16 go to the
  // spacing, and the rest splits into about 600 for the tables and 300 for the counters. Without
  // counters the tables get the full width.
  row->addWidget(tablesBox, 2);
  if (desktop) row->addWidget(buildCounters(section), 1, Qt::AlignTop);
  return section;
}

// Works out the numbers afresh at each call, so a change in users or orders shows after the next
// rebuild. Whether the box goes beside the tables or below them is up to the caller.
QWidget* DashboardScreen::buildCounters(QWidget* parent) {
  const ThemeData t = activeTheme();
  const DashboardCounters c =
      dashboardCounters(services_.users().users(), DashboardOrders::read(services_.orders(), services_.waiterCalls()));
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("dashboardCounters"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(new CounterTile(AppIcon::Smile, QStringLiteral("مشتریان"), c.customers, QColor(t.canvas), box));
  column->addWidget(
      new CounterTile(AppIcon::Hourglass, QStringLiteral("در حال انجام"), c.inProgress, QColor(t.tabIndicator), box));
  column->addWidget(new CounterTile(AppIcon::Bell, QStringLiteral("نیاز میز ها"), c.tableNeeds, QColor(t.focus), box));
  return box;
}

QWidget* DashboardScreen::buildBanner(QWidget* parent) {
  const auto& update = services_.restaurant().venue().appUpdate();
  const auto version = updateBannerText(update);
  // Null means there is no update to announce; rebuild() then leaves the banner out instead of
  // keeping an empty row.
  if (!version) return nullptr;
  const ThemeData t = activeTheme();
  auto* banner = new RoundedBox(parent);
  banner->setObjectName(QStringLiteral("dashboardBanner"));
  banner->setFill(QColor(t.focus));
  banner->setRadius(12);
  auto* shadow = new QGraphicsDropShadowEffect(banner);
  shadow->setBlurRadius(16);
  shadow->setOffset(0, 3);
  shadow->setColor(QColor(0, 0, 0, 90));
  banner->setGraphicsEffect(shadow);
  auto* row = new QHBoxLayout(banner);
  row->setContentsMargins(18, 12, 18, 12);
  auto* texts = new QVBoxLayout;
  auto* title = textLabel(QStringLiteral("آپدیت جدید موجود است"), 18, true, banner, "onPrimary");
  auto* versionLabel = textLabel(*version, 14, false, banner, "onPrimary");
  versionLabel->setObjectName(QStringLiteral("dashboardBannerVersion"));
  texts->addWidget(title);
  texts->addWidget(versionLabel);
  row->addLayout(texts, 1);
  auto* download = new FilledButton(QString(), Qt::white, QColor(t.focus), 14, banner);
  download->setIconGlyph(AppIcon::Download, false);
  download->setFixedSize(56, 44);
  download->setObjectName(QStringLiteral("dashboardBannerButton"));
  // Reads the update and the site address again at the press instead of keeping the values from
  // the time the banner was built.
  connect(download, &QAbstractButton::clicked, this,
          [this] { openUpdateAddress(services_.restaurant().venue().appUpdate(), serviceSettings().webSite); });
  row->addWidget(download);
  return banner;
}

// The heading is always shown; below it stands either the grid of products or a note that there is
// no data. The sellers are matched from the order data, the product list and the base address for
// product images.
QWidget* DashboardScreen::buildBestSellers(QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(textLabel(QStringLiteral("پرفروش ترین محصولات"), 20, true, section));
  const auto& config = services_.splash().configModel();
  const auto base = config && config->base_urls ? config->base_urls->product_image_url : std::nullopt;
  const auto sellers = bestSellers(DashboardOrders::read(services_.orders(), services_.waiterCalls()).bestSelling,
                                   services_.products().products(), base);
  if (sellers.empty()) {
    auto* none = textLabel(QStringLiteral("دیتایی وجود ندارد"), 15, false, section);
    none->setObjectName(QStringLiteral("dashboardNoBestSellers"));
    none->setAlignment(Qt::AlignCenter);
    column->addWidget(none);
    return section;
  }
  auto* grid = new QWidget(section);
  grid->setObjectName(QStringLiteral("dashboardBestSellers"));
  auto* flow = new FlowLayout(grid, 12, 16, true);
  for (const BestSeller& seller : sellers) flow->addWidget(new BestSellerTile(seller, grid));
  column->addWidget(grid);
  return section;
}

// The three list getters search only the present content, so tiles of an old content that still
// waits for deletion are not returned. Before any content exists the list is empty.
QList<DashboardTableTile*> DashboardScreen::tableTiles() const {
  return content_ ? content_->findChildren<DashboardTableTile*>() : QList<DashboardTableTile*>();
}
QList<CounterTile*> DashboardScreen::counters() const {
  return content_ ? content_->findChildren<CounterTile*>() : QList<CounterTile*>();
}
QList<BestSellerTile*> DashboardScreen::bestSellerTiles() const {
  return content_ ? content_->findChildren<BestSellerTile*>() : QList<BestSellerTile*>();
}

namespace {
// Finds a widget by the object name given in the build methods, so renaming it there without
// changing the getter makes the getter return null. It also returns null when the part wasn't
// built or the type T doesn't match.
template <class T>
T* childNamed(const QPointer<QWidget>& content, const char* name) {
  return content ? content->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
}  // namespace

// Null while tables are shown, since the note is built only for an empty venue.
QLabel* DashboardScreen::noTablesLabel() const { return childNamed<QLabel>(content_, "dashboardNoTables"); }
QLabel* DashboardScreen::noBestSellersLabel() const { return childNamed<QLabel>(content_, "dashboardNoBestSellers"); }
// The three banner getters return null when there is no update to announce.
QWidget* DashboardScreen::banner() const { return childNamed<QWidget>(content_, "dashboardBanner"); }
QLabel* DashboardScreen::bannerVersion() const { return childNamed<QLabel>(content_, "dashboardBannerVersion"); }
QAbstractButton* DashboardScreen::bannerButton() const {
  return childNamed<QAbstractButton>(content_, "dashboardBannerButton");
}
// This getter and the three after it find their widget only in the desktop-like layout. The
// pointers last until the next rebuild, so they should be fetched again after a change.
DurvanSwitch* DashboardScreen::autoPrintSwitch() const {
  return childNamed<DurvanSwitch>(content_, "dashboardAutoPrint");
}
QAbstractButton* DashboardScreen::greetingButton() const {
  return childNamed<QAbstractButton>(content_, "dashboardGreeting");
}
QAbstractButton* DashboardScreen::signOutButton() const {
  return childNamed<QAbstractButton>(content_, "dashboardSignOut");
}
QAbstractButton* DashboardScreen::themeButton() const {
  return childNamed<QAbstractButton>(content_, "dashboardTheme");
}
QLabel* DashboardScreen::footerLabel() const { return childNamed<QLabel>(content_, "dashboardFooter"); }

void DashboardScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Resizes are ignored while the page is hidden, so a width class that changed in the meantime is
  // caught up with here.
  if (layoutClass_ != static_cast<int>(PlatformHelper::layoutClass(windowWidth()))) rebuild();
  // The page may be shown many times, for instance after being hidden, but the start page step is
  // set off only at the first showing of this object.
  if (shownOnce_) return;
  shownOnce_ = true;
  // After the first frame: the start page, once per sign-in.
  QTimer::singleShot(0, this, [this] {
    // The step is looked up in the registry before services_ is asked for it, so the dashboard
    // also works where none is registered.
    if (Registry::instance().isRegistered<StartPageStep>()) services_.startPage().run(this);
  });
}

void DashboardScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Rebuilds only when the width class differs from the one built for; resizing within a class
  // leaves the work to the layouts.
  if (isVisible() && layoutClass_ != static_cast<int>(PlatformHelper::layoutClass(windowWidth()))) rebuild();
}

}  // namespace mezalo

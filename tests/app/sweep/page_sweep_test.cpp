// Every page of the route table, and every dialog its buttons open, swept
// whole over the sample café with hard data (sweep_fixture.h) at 1366x768
// and 1024x768 (the side bar closed and open) and at 500x800: after arrival,
// and after each distinct button of the page is pressed (the send of a form,
// a list's add, edit and delete, a date field, a tab, a menu...), whatever it
// opens (a dialog, a pop-up, a menu, another page) or changes in place; in a
// window a press opens, each of its buttons in turn (a form's send with what
// it holds, its date field's picker, its own lists...).
// Each state must be whole (support/fit_check.h) and read right
// (support/reading_check.h): no text cut or out of reach, no column title cut
// (a title is not a name: whole, in two lines where it needs them, never
// elided), no figure elided, no number, phone, signed amount, time or path
// drawn right to left.
// And every list shows all its columns without a sideways scroll at 1366 and
// at 1024, the side bar open or closed (fit_check.h, sidewaysProblems): a
// list too narrow for its columns hides its less important ones. At 500 a
// sideways scroll may be the only way to show a row; the list then arrives at
// its reading start with its key columns (the row's key figures) whole in
// view.
//
// The pages come from the page table (PageTable::pages(): one case per page,
// one per list of a listing page), their arguments from the sample data by
// query key; the dialogs from pressing what the page shows. A new page is
// swept without a change here; a query key without a sample value fails
// until it has one (sampleValue).
//
// Each state is saved as a picture under <build>/screenshots/sweep/<case>/,
// and <case>.txt lists every state visited. ctest runs the cases in shards
// (tests/CMakeLists.txt), side by side.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTextStream>

#include "app/sweep/sweep_fixture.h"
#include "routes/page_table.h"
#include "support/fit_check.h"
#include "support/reading_check.h"
#include "support/screenshots.h"
#include "view/base/frame/custom_app_bar.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/page_factory.h"

namespace sweep_test {
namespace {

using mezalo::PageEntry;
using mezalo::PageId;
using testing_support::FitProblem;

// ---- What is swept --------------------------------------------------------------

// One page of the route table, with the list its route's "type" names (-1:
// the route has no such key).
struct SweptPage {
  std::size_t entry;  // index in PageTable::pages()
  int type;
};

std::vector<SweptPage> sweptPages() {
  std::vector<SweptPage> out;
  const auto& pages = mezalo::PageTable::pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PageEntry& page = pages[i];
    if (page.routes.empty()) continue;
    const bool typed = page.routes.front().queryKeys.contains(QStringLiteral("type"));
    const int lists = typed ? std::max<int>(1, static_cast<int>(page.lists.size())) : 1;
    for (int type = 0; type < lists; ++type) out.push_back({i, typed ? type : -1});
  }
  return out;
}

std::string caseName(const SweptPage& swept) {
  const PageEntry& page = mezalo::PageTable::pages()[swept.entry];
  std::string name = page.name;
  if (swept.type >= 0) name += "_" + std::to_string(swept.type);
  return name;
}

// The window sizes, and whether the side bar is open beside the body. The
// dialogs are opened at the sizes of the closed side bar: they stand over
// the dimmed window, whatever its side bar does.
struct View {
  int width;
  int height;
  bool sideBarOpen;
  const char* name;
};
constexpr View kViews[] = {{1366, 768, false, "1366x768"},
                           {1366, 768, true, "1366x768_side_bar_open"},
                           {1024, 768, false, "1024x768"},
                           {1024, 768, true, "1024x768_side_bar_open"},
                           {500, 800, false, "500x800"}};

// ---- The sweep --------------------------------------------------------------------

class PageSweep : public SweepFixture, public ::testing::WithParamInterface<SweptPage> {
protected:
  const PageEntry& entry() const { return mezalo::PageTable::pages()[GetParam().entry]; }
  QString pageName() const { return QString::fromLatin1(entry().name); }

  // The value the sample data gives a query key of this page.
  std::optional<QString> sampleValue(const QString& key) {
    const PageId page = entry().page;
    const auto number = [](std::int64_t n) { return std::optional<QString>(QString::number(n)); };
    if (key == QLatin1String("type")) return number(std::max(0, GetParam().type));
    if (key == QLatin1String("page")) return number(0);
    if (key == QLatin1String("order_id")) return number(kHardOrder);
    if (key == QLatin1String("table")) return number(0);
    if (key == QLatin1String("user_id")) return number(kHardPerson);
    if (key == QLatin1String("rest_id")) return number(7);
    if (key == QLatin1String("cycleId"))
      return number(count("SELECT id FROM financial_cycle WHERE type = 0 AND relation_id IS NOT NULL LIMIT 1"));
    if (key == QLatin1String("phoneNumber") || key == QLatin1String("number")) return QString::fromUtf8(kPhone);
    if (key == QLatin1String("token")) return QStringLiteral("tok-1");
    if (key == QLatin1String("update")) return number(0);
    if (key == QLatin1String("data") || key == QLatin1String("link") || key == QLatin1String("download_url"))
      return QString();
    if (key == QLatin1String("id")) {
      if (page == PageId::BankTurnover || page == PageId::AddBank) return number(kHardAccount);
      if (page == PageId::UsersCycles) return number(kHardPerson);
      if (page == PageId::TicketPage) {
        const auto& tickets = data.rows("tickets");
        return number(tickets.empty() ? 1 : tickets.front().value("ticket_id", std::int64_t{1}));
      }
    }
    return std::nullopt;
  }

  QString routeText() {
    const mezalo::RouteEntry& route = entry().routes.front();
    QList<std::pair<QString, QString>> query;
    for (const QString& key : route.queryKeys) {
      const auto value = sampleValue(key);
      if (!value) {
        ADD_FAILURE() << "no sample value for the query key \"" << key.toStdString() << "\" of " << entry().name;
        continue;
      }
      query.append({key, *value});
    }
    return mezalo::RouteHelper::buildRoute(route.path, query);
  }

  // Lets the events run until the service has answered every request, then settles.
  // A notice or a snack bar that comes is wholly in (their slides take a
  // second) and stays (three seconds).
  void settleReplies() {
    settle();
    testing_support::waitUntil([] { return mezalo::find<mezalo::ApiClient>().pendingRequests() == 0; }, 10000);
    settle();
    flushDeletes();
    settle(700);
  }

  mezalo::DurvanScaffold* frame() const {
    QWidget* page = nav->currentPage();
    if (!page) return nullptr;
    if (auto* f = qobject_cast<mezalo::DurvanScaffold*>(page)) return f;
    return page->findChild<mezalo::DurvanScaffold*>();
  }

  // Opens the route afresh at `view` and lets it settle.
  void arrive(const View& view) {
    // What the state before left passing (a notice, a snack bar) goes first.
    clock.advance(10'000);
    testing_support::pumpEvents(3);
    mezalo::SideBarShared::instance().setExpanded(view.sideBarOpen);
    window->resize(view.width, view.height);
    ASSERT_TRUE(nav->replaceAll(route_)) << route_.toStdString();
    if (!window->isVisible()) showWindow();
    settleReplies();
    // The page before (another size, the side bar beside it) may have held
    // the window wider than asked, and a page laid out for a wider window
    // lets go once it lays itself out for the narrower one, as a window
    // dragged narrower in steps: this page must let it have the size.
    for (int step = 0; step < 3 && window->size() != QSize(view.width, view.height); ++step) {
      window->resize(view.width, view.height);
      settle();
    }
    EXPECT_EQ(window->size(), QSize(view.width, view.height))
        << route_.toStdString() << " holds the window at " << window->width() << "x" << window->height();
    if (auto* f = frame(); f && view.sideBarOpen && !f->sideBarBesideBody()) {
      f->openDrawer();
      settle();
    }
  }

  // The windows over the test window: dialogs, pop-ups, menus.
  QList<QWidget*> overWindow() const {
    QList<QWidget*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != window.get() && top->isVisible() && !top->inherits("QTipLabel")) out.append(top);
    return out;
  }

  // Closes what stands over the window, as Escape would.
  void closeOverWindow() {
    for (int round = 0; round < 4; ++round) {
      const QList<QWidget*> open = overWindow();
      if (open.isEmpty()) return;
      for (QWidget* w : open) {
        if (auto* d = qobject_cast<QDialog*>(w))
          d->reject();
        else
          w->close();
      }
      flushDeletes();
      settle();
    }
  }

  // The window as it shows, the windows over it painted in.
  QImage picture() const {
    QPixmap shot = window->grab();
    QPainter painter(&shot);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget* top : overWindow()) painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    painter.end();
    return shot.toImage();
  }

  // Checks the window as it stands, saves its picture, lists the state.
  void checkState(const View& view, const QString& state) {
    const bool narrow = view.width < 600;
    const bool arrival = state == QLatin1String("arrival");
    std::vector<FitProblem> problems = testing_support::fitProblems(window.get());
    for (auto& list : {testing_support::readingProblems(window.get()),
                       testing_support::sidewaysProblems(window.get(), narrow, arrival)})
      problems.insert(problems.end(), list.begin(), list.end());
    // Each over-window (a menu, a pop-up parented elsewhere) on its own.
    for (QWidget* top : overWindow()) {
      if (window->isAncestorOf(top)) continue;
      for (auto& list : {testing_support::fitProblems(top), testing_support::readingProblems(top),
                         testing_support::sidewaysProblems(top, narrow, true)})
        problems.insert(problems.end(), list.begin(), list.end());
    }
    const std::vector<FitProblem>& faults = problems;
    const QString name =
        QStringLiteral("%1_%2_%3").arg(++states_, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(view.name), state);
    visited_ << name + (faults.empty() ? QString() : QStringLiteral(" FAILED"));
    EXPECT_TRUE(faults.empty()) << route_.toStdString() << " at " << view.name << ", " << state.toStdString() << ": "
                                << faults.size() << " problem(s)\n"
                                << testing_support::describeFit(faults).toStdString();
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("-"));
    EXPECT_TRUE(picture().save(shotDir_.filePath(file.left(120) + QStringLiteral(".png"))));
  }

  // A button's identity on the page: its kind, name and words (the rows'
  // buttons of a list share it, so one of them stands for all).
  static QString signature(const QAbstractButton* b) {
    return QString::fromLatin1(b->metaObject()->className()) + QLatin1Char('|') + b->objectName() + QLatin1Char('|') +
           b->text() + QLatin1Char('|') + b->toolTip();
  }
  // Its kind and name without numbers: the tiles of tables 1 to 12 are one kind.
  static QString groupOf(const QAbstractButton* b) {
    QString name = b->objectName();
    name.remove(QRegularExpression(QStringLiteral("[0-9]+")));
    return QString::fromLatin1(b->metaObject()->className()) + QLatin1Char('|') + name;
  }

  // The buttons a user can press in `scope` (the page, or a window over it),
  // not in the app bar or the side bar every page shares; one per
  // signature, each kind and name at most twice (a list's tiles or rows
  // stand for each other).
  static QStringList pressable(QWidget* scope) {
    QStringList out;
    QHash<QString, int> groups;
    if (!scope) return out;
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>()) {
      if (!b->isVisible() || !b->isEnabled() || testing_support::fit_detail::isQtInner(b)) continue;
      bool shared = false;
      for (QWidget* p = b->parentWidget(); p && p != scope; p = p->parentWidget())
        if (qobject_cast<mezalo::CustomAppBar*>(p) || qobject_cast<mezalo::SideBarPanel*>(p) ||
            qobject_cast<mezalo::Drawer*>(p))
          shared = true;
      if (shared) continue;
      const QString sig = signature(b);
      if (out.contains(sig) || groups[groupOf(b)]++ >= 2) continue;
      out << sig;
    }
    return out;
  }

  // The button of `sig` in `scope`; else the one button of its kind and name
  // (a button whose words change with the width, or a date field's day).
  static QAbstractButton* findButton(QWidget* scope, const QString& sig) {
    if (!scope) return nullptr;
    QList<QAbstractButton*> named;
    const QStringList parts = sig.split(QLatin1Char('|'));
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>()) {
      if (!b->isVisible() || !b->isEnabled()) continue;
      if (signature(b) == sig) return b;
      if (!parts.value(1).isEmpty() && b->objectName() == parts.value(1) &&
          QLatin1String(b->metaObject()->className()) == parts.value(0))
        named << b;
    }
    return named.size() == 1 ? named.front() : nullptr;
  }

  static QString label(const QString& sig) {
    const QStringList parts = sig.split(QLatin1Char('|'));
    QString words = parts.value(2).isEmpty() ? parts.value(3) : parts.value(2);
    QString name = parts.value(1).isEmpty() ? parts.value(0) : parts.value(1);
    return QString(name + QLatin1Char('_') + words.left(24)).trimmed();
  }

  static QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  }

  // What a user may press next: the window on top, else the page.
  QWidget* scope() const {
    const QList<QWidget*> over = overWindow();
    if (over.isEmpty()) return nav->currentPage();
    if (QWidget* popup = QApplication::activePopupWidget(); popup && over.contains(popup)) return popup;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && over.contains(modal)) return modal;
    return over.last();
  }

  // Whether a notice or a snack bar is showing.
  bool saysSomething() const {
    return (host->currentNotice() && host->currentNotice()->isVisible()) ||
           (host->currentSnackBar() && host->currentSnackBar()->isVisible());
  }

  // Arrives at `view` and presses the buttons of `presses` in turn, each in
  // the window on top after the one before; checks the state they leave.
  // With `discover`, the buttons of a window the last press opens are
  // pressed in turn too (one level down; not a confirmation's, which would
  // delete the row the next sizes show). Returns the presses worth repeating
  // at the other sizes: those that open a window or say something.
  QList<QStringList> pressEach(const View& view, const QList<QStringList>& presses, bool discover) {
    QList<QStringList> kept;
    QList<QStringList> queue = presses;
    for (int i = 0; i < queue.size(); ++i) {
      if (HasFatalFailure()) return kept;
      const QStringList sequence = queue[i];
      arrive(view);
      QString before;
      int depth = 0;
      QWidget* page = nullptr;
      bool pressed = true;
      for (const QString& sig : sequence) {
        QAbstractButton* button = findButton(scope(), sig);
        if (!button) {
          pressed = false;
          break;
        }
        before = nav->currentRoute();
        depth = nav->depth();
        page = nav->currentPage();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settleReplies();
      }
      if (!pressed) continue;
      QStringList words;
      for (const QString& sig : sequence) words << label(sig);
      const QString pressedText = QStringLiteral("press_") + words.join(QStringLiteral("_then_"));
      if (!overWindow().isEmpty()) {
        QWidget* top = scope();
        checkState(view, pressedText + QStringLiteral("_opens_") + nameOf(top));
        kept << sequence;
        if (discover && sequence.size() == 1 && !qobject_cast<mezalo::PopUp*>(top))
          for (const QString& inner : pressable(top)) queue << (QStringList(sequence) << inner);
        closeOverWindow();
      } else if (nav->currentRoute() != before || nav->depth() != depth || nav->currentPage() != page) {
        checkState(view, pressedText + QStringLiteral("_leads_to_") + nav->currentPageName());
      } else {
        checkState(view, pressedText);
        if (saysSomething()) kept << sequence;
      }
    }
    return kept;
  }

  void sweep() {
    route_ = routeText();
    shotDir_ = testing_support::screenshotDir(QStringLiteral("sweep/") + QString::fromStdString(caseName(GetParam())));
    for (const QString& old : shotDir_.entryList({QStringLiteral("*.png")}, QDir::Files)) shotDir_.remove(old);
    QList<QStringList> presses;
    bool discovered = false;
    for (const View& view : kViews) {
      SCOPED_TRACE(view.name);
      arrive(view);
      if (HasFatalFailure()) break;
      if (!discovered) {
        ASSERT_FALSE(nav->currentPage()->inherits("mezalo::PlaceholderPage"))
            << entry().name << " has no screen registered";
      }
      checkState(view, QStringLiteral("arrival"));
      if (view.sideBarOpen) continue;
      if (!discovered) {
        QList<QStringList> first;
        for (const QString& sig : pressable(nav->currentPage())) first << QStringList{sig};
        presses = pressEach(view, first, true);
        discovered = true;
      } else {
        pressEach(view, presses, false);
      }
    }
    mezalo::SideBarShared::instance().setExpanded(false);
    closeOverWindow();
    QFile list(testing_support::screenshotDir(QStringLiteral("sweep"))
                   .filePath(QString::fromStdString(caseName(GetParam())) + QStringLiteral(".txt")));
    if (list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
      QTextStream out(&list);
      out << route_ << '\n';
      for (const QString& state : visited_) out << "  " << state << '\n';
    }
  }

  QString route_;
  QDir shotDir_;
  QStringList visited_;
  int states_ = 0;
};

TEST_P(PageSweep, WholeAndReadableAtEverySize) { sweep(); }

INSTANTIATE_TEST_SUITE_P(RouteTable, PageSweep, ::testing::ValuesIn(sweptPages()),
                         [](const ::testing::TestParamInfo<SweptPage>& param) { return caseName(param.param); });

}  // namespace
}  // namespace sweep_test

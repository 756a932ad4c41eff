/*
 * Keeps a stack of built pages and shows the top one in a QStackedWidget. The three ways to open a
 * route share open(), which resolves it first and changes the stack only when there is a page to
 * show. stack_ and pages_ hold the same widgets and must change together; currentChanged is
 * emitted once both are up to date.
 */
#include "view/base/frame/navigator.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/logging.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "view/base/frame/page_factory.h"

namespace mezalo {

Navigator::Navigator(QWidget* parent) : QWidget(parent), pages_(new QStackedWidget(this)) {
  setObjectName(QStringLiteral("navigator"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_);
}

bool Navigator::push(const QString& route) { return open(route, Mode::Push); }
bool Navigator::replace(const QString& route) { return open(route, Mode::Replace); }
bool Navigator::replaceAll(const QString& route) { return open(route, Mode::ReplaceAll); }

void Navigator::pop() {
  if (stack_.size() <= 1) return;  // the last page stays
  Entry top = stack_.takeLast();
  pages_->removeWidget(top.widget);
  // Deletion is deferred because the call may come from a handler of the page being removed.
  top.widget->deleteLater();
  pages_->setCurrentWidget(stack_.last().widget);
  Q_EMIT currentChanged(stack_.last().route, stack_.last().page);
}

QString Navigator::currentRoute() const { return stack_.isEmpty() ? QString() : stack_.last().route; }
QString Navigator::currentPageName() const { return stack_.isEmpty() ? QString() : stack_.last().page; }
QWidget* Navigator::currentPage() const { return stack_.isEmpty() ? nullptr : stack_.last().widget; }

// Returns true only when a new page is shown. An ignored route fails silently, the other refusals
// with a snack bar.
bool Navigator::open(const QString& route, Mode mode) {
  const RouteResolution res = RouteHelper::resolve(route);
  switch (res.outcome) {
    case RouteResolution::Outcome::Ignored:
      return false;
    case RouteResolution::Outcome::Unknown:
      qCDebug(lcUi).noquote() << "no page for route" << res.route.path;
      showCustomSnackBar(trKey(QStringLiteral("page_not_found")), true);
      return false;
    case RouteResolution::Outcome::Refused:
      showCustomSnackBar(trKey(QStringLiteral("no_permission")), true);
      return false;
    case RouteResolution::Outcome::Page:
      break;
  }
  QWidget* page = PageFactory::build(res.page, res.route, pages_);
  // The number of old pages that stay. From a depth of 3, a push keeps 3, a replace 2 and a
  // replaceAll 0; on an empty stack a replace acts as a push.
  int keep = static_cast<int>(stack_.size());
  if (mode == Mode::Replace && keep > 0) keep -= 1;
  if (mode == Mode::ReplaceAll) keep = 0;
  while (stack_.size() > keep) {
    Entry old = stack_.takeLast();
    pages_->removeWidget(old.widget);
    old.widget->deleteLater();
  }
  stack_.append({route, pageName(res.page), page});
  pages_->addWidget(page);
  pages_->setCurrentWidget(page);
  Q_EMIT currentChanged(route, pageName(res.page));
  return true;
}

}  // namespace mezalo

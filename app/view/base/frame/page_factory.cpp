/*
 * Keeps one application-wide table of page builders and makes a page's widget from its parsed
 * route. A page has to be registered before it is built, or the placeholder defined here takes its
 * place.
 */
#include "view/base/frame/page_factory.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include "controllers/compose/side_bar_items.h"
#include "controllers/shell/theme_controller.h"
#include "platform/translate.h"
#include "view/base/frame/side_bar.h"

namespace mezalo {

namespace {
QHash<PageId, PageBuilder>& builders() {
  static QHash<PageId, PageBuilder> map;
  return map;
}
}  // namespace

// Registering a page id again replaces its earlier builder.
void PageFactory::registerPage(PageId page, PageBuilder builder) { builders().insert(page, std::move(builder)); }

QWidget* PageFactory::build(PageId page, const ParsedRoute& route, QWidget* parent) {
  // An empty function is passed over, since calling it would throw, and a builder may return null
  // to decline; both end in the placeholder.
  if (auto it = builders().constFind(page); it != builders().cend() && *it) {
    if (QWidget* w = (*it)(route, parent)) return w;
  }
  return new PlaceholderPage(page, route, parent);
}

// The page id decides the frame: a workspace page gets the app bar and a side bar made for the
// route, another page gets neither.
PlaceholderPage::PlaceholderPage(PageId page, const ParsedRoute& route, QWidget* parent)
    : DurvanScaffold(Options{nullptr, isWorkspacePage(page) ? SideBarPanel::forRoute(route.path) : nullptr,
                             isWorkspacePage(page), QColor()},
                     parent),
      pageName_(mezalo::pageName(page)) {
  setObjectName(QStringLiteral("placeholderPage"));
  setProperty("pageName", pageName_);
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->addStretch();
  // Until its screen comes, the page says what it is by its side-bar title
  // and that it is on its way: no internal names, no route arguments.
  const QString shownTitle = SideBar::titleForRoute(route.path);
  // A route with no side-bar title shows the note alone. The stretches above and below keep the
  // text in the middle of the page's height.
  if (!shownTitle.isEmpty()) {
    auto* title = new QLabel(shownTitle, content);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    QFont f = title->font();
    f.setPixelSize(Dimensions::fontSizeExtraLarge() + 6);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
  }
  auto* note = new QLabel(trKey(QStringLiteral("page_in_progress")), content);
  note->setObjectName(QStringLiteral("placeholderNote"));
  note->setAlignment(Qt::AlignCenter);
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addStretch();
  setBody(content);
}

}  // namespace mezalo

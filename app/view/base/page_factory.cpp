#include "view/base/page_factory.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include "controllers/shell/theme_controller.h"
#include "platform/translate.h"
#include "view/base/side_bar.h"

namespace mezalo {

namespace {
QHash<PageId, PageBuilder>& builders() {
  static QHash<PageId, PageBuilder> map;
  return map;
}
}  // namespace

void PageFactory::registerPage(PageId page, PageBuilder builder) { builders().insert(page, std::move(builder)); }

bool PageFactory::hasBuilder(PageId page) { return builders().contains(page); }

QWidget* PageFactory::build(PageId page, const ParsedRoute& route, QWidget* parent) {
  if (auto it = builders().constFind(page); it != builders().cend() && *it) {
    if (QWidget* w = (*it)(route, parent)) return w;
  }
  return new PlaceholderPage(page, route, parent);
}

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
  auto* title = new QLabel(pageName_, content);
  title->setObjectName(QStringLiteral("placeholderTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont f = title->font();
  f.setPixelSize(Dimensions::fontSizeExtraLarge() + 6);
  f.setBold(true);
  title->setFont(f);
  layout->addWidget(title);
  auto* note = new QLabel(trKey(QStringLiteral("page_in_progress")), content);
  note->setObjectName(QStringLiteral("placeholderNote"));
  note->setAlignment(Qt::AlignCenter);
  layout->addWidget(note);
  if (!route.query.isEmpty()) {
    QStringList args;
    for (auto it = route.query.cbegin(); it != route.query.cend(); ++it) args << it.key() + QStringLiteral(": ") + *it;
    auto* query = new QLabel(args.join(QStringLiteral("، ")), content);
    query->setObjectName(QStringLiteral("placeholderArgs"));
    query->setAlignment(Qt::AlignCenter);
    layout->addWidget(query);
  }
  layout->addStretch();
  setBody(content);
}

}  // namespace mezalo

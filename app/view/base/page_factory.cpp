#include "view/base/page_factory.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include "controllers/shell/theme_controller.h"
#include "platform/translate.h"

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
  return new PlaceholderPage(pageName(page), route, parent);
}

PlaceholderPage::PlaceholderPage(const QString& pageName, const ParsedRoute& route, QWidget* parent)
    : QWidget(parent), pageName_(pageName) {
  setObjectName(QStringLiteral("placeholderPage"));
  setProperty("pageName", pageName);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  auto* title = new QLabel(pageName, this);
  title->setObjectName(QStringLiteral("placeholderTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont f = title->font();
  f.setPixelSize(Dimensions::fontSizeExtraLarge() + 6);
  f.setBold(true);
  title->setFont(f);
  layout->addWidget(title);
  auto* note = new QLabel(trKey(QStringLiteral("page_in_progress")), this);
  note->setObjectName(QStringLiteral("placeholderNote"));
  note->setAlignment(Qt::AlignCenter);
  layout->addWidget(note);
  if (!route.query.isEmpty()) {
    QStringList args;
    for (auto it = route.query.cbegin(); it != route.query.cend(); ++it) args << it.key() + QStringLiteral(": ") + *it;
    auto* query = new QLabel(args.join(QStringLiteral("، ")), this);
    query->setObjectName(QStringLiteral("placeholderArgs"));
    query->setAlignment(Qt::AlignCenter);
    layout->addWidget(query);
  }
  layout->addStretch();
}

}  // namespace mezalo

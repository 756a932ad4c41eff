#include "view/screens/update/update_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "helper/route_helper.h"
#include "util/session.h"
#include "controller/theme_controller.h"
#include "util/translate.h"
#include "util/ui_host.h"

namespace mezalo {

UpdateScreen::UpdateScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("updateScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  auto* title = new QLabel(trKey(QStringLiteral("under_maintenance")), this);
  title->setObjectName(QStringLiteral("updateTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont f = title->font();
  f.setPixelSize(Dimensions::fontSizeExtraLarge() + 6);
  f.setBold(true);
  title->setFont(f);
  layout->addWidget(title);
  auto* hint = new QLabel(trKey(QStringLiteral("under_maintenance_hint")), this);
  hint->setAlignment(Qt::AlignCenter);
  layout->addWidget(hint);
  auto* retry = new QPushButton(trKey(QStringLiteral("retry")), this);
  retry->setObjectName(QStringLiteral("updateRetry"));
  layout->addWidget(retry, 0, Qt::AlignHCenter);
  layout->addStretch();
  connect(retry, &QPushButton::clicked, this,
          [] { uiHost().replaceAllRoutes(RouteHelper::getInitialRoute(currentRestId())); });
}

}  // namespace mezalo

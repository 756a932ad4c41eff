/*
 * Builds four simple pages and hands the page factory a creator for each, so a page widget comes
 * into being only when its creator runs. Three are bare widgets carrying little more than an
 * object name. The fourth holds one button that asks the order controller to load the orders
 * again.
 */
#include "view/screens/placeholder/placeholder_pages.h"
#include "view/base/theme/style_roles.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "platform/logging.h"
#include "registration.h"
#include "view/base/frame/page_factory.h"

namespace mezalo {

ForgetPassScreen::ForgetPassScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("forgetPassScreen"));
}

NewPassScreen::NewPassScreen(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("newPassScreen")); }

VerificationScreen::VerificationScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("verificationScreen"));
  setRole(this, "blackPage");
}

Test::Test(std::function<OrderController&()> orders, QWidget* parent) : DurvanScaffold(nullptr, nullptr, parent) {
  setObjectName(QStringLiteral("testScreen"));
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  button_ = new QPushButton(QStringLiteral("test"), content);
  button_->setObjectName(QStringLiteral("testButton"));
  button_->setFlat(true);
  layout->addWidget(button_, 0, Qt::AlignCenter);
  // The button keeps the accessor, not a controller, so orders() is first called on a press and
  // building the page needs no order controller. A failed reload leaves only a debug log line; the
  // page shows nothing.
  connect(button_, &QPushButton::clicked, this, [orders = std::move(orders)] {
    if (auto loaded = orders().getorders(); !loaded) qCDebug(lcUi) << "test page: the orders could not be reloaded";
  });
  setBody(content);
}

void registerPlaceholderPages(const Services& services) {
  PageFactory::registerPage(PageId::ForgetPassScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new ForgetPassScreen(parent); });
  PageFactory::registerPage(PageId::NewPassScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new NewPassScreen(parent); });
  PageFactory::registerPage(PageId::VerificationScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new VerificationScreen(parent); });
  // The creator captures its own copy of services, so it does not depend on the caller's reference
  // staying alive.
  PageFactory::registerPage(
      PageId::Test, [services](const ParsedRoute&, QWidget* parent) { return new Test(services.orders, parent); });
}

}  // namespace mezalo

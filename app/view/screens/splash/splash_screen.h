#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "platform/clock.h"
#include "platform/connectivity.h"
#include "records/support/notification_body.h"
#include "routes/route_helper.h"

class QStackedLayout;

namespace mezalo {

class SplashController;

class NoInternetScreen;

// The splash page: loads the service configuration, then after a second
// chooses the next page (maintenance, language, the guest's dashboard or
// sign-in). Connectivity changes are announced in snack bars; coming back
// online loads again. A load that fails for lack of a connection shows the
// no-connection view, whose retry loads again once a link is up.
//
// Only one routing step runs at a time: a connectivity change during one
// starts nothing more.
class SplashScreen : public QWidget {
  Q_OBJECT
public:
  SplashScreen(SplashController& splash, std::optional<NotificationBody> notification, std::optional<DeepLinkBody> link,
               QWidget* parent = nullptr);
  ~SplashScreen() override;

  // The page for a "/splash" route: "data" and "link" are Base64 of a JSON
  // object (blanks stand for "+"); "null", absent or unreadable means none.
  static SplashScreen* fromRoute(SplashController& splash, const ParsedRoute& route, QWidget* parent);

  const std::optional<NotificationBody>& notification() const { return notification_; }
  const std::optional<DeepLinkBody>& link() const { return link_; }
  bool isRouting() const { return routing_; }
  // The configuration is loaded and the second's wait before the next page runs.
  bool isWaitingToRoute() const { return wait_ != 0; }
  // How many routing steps have started (each loads the configuration once).
  int routingSteps() const { return routingSteps_; }
  bool isShowingNoInternet() const;
  NoInternetScreen* noInternetView() const { return noInternet_; }

private:
  void begin();
  void onConnectivity(const QList<LinkKind>& kinds);
  void route();
  void chooseNext(std::int64_t restId);
  void rebuild();
  void retry();

  SplashController& splash_;
  std::optional<NotificationBody> notification_;
  std::optional<DeepLinkBody> link_;
  QStackedLayout* views_;
  QWidget* logo_;
  NoInternetScreen* noInternet_;
  std::optional<QList<LinkKind>> lastLinks_;
  bool firstEvent_ = true;
  int offlineNotice_ = 0;  // the strip saying the link is down
  bool routing_ = false;
  int routingSteps_ = 0;
  Clock::TimerId wait_ = 0;
};

}  // namespace mezalo

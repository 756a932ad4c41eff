/*
 * Reports the machine's network link through Qt's network information and hands out the monitor in
 * use. The system monitor keeps no link state of its own: each backend signal makes it read the
 * link afresh and pass the result on as changed(). It is created on the first request made while
 * no other monitor is installed.
 */
#include "platform/connectivity.h"

#include <QNetworkInformation>

namespace mezalo {

// An empty list counts as not connected, Unknown as connected.
bool countsAsConnected(const QList<LinkKind>& kinds) {
  for (LinkKind k : kinds)
    if (k != LinkKind::None) return true;
  return false;
}

namespace {

class SystemConnectivityMonitor final : public ConnectivityMonitor {
public:
  SystemConnectivityMonitor() {
    // The backend is shared by the whole process, so it is loaded only if nothing has done so yet.
    if (!QNetworkInformation::instance())
      QNetworkInformation::load(QNetworkInformation::Feature::Reachability |
                                QNetworkInformation::Feature::TransportMedium);
    if (auto* info = QNetworkInformation::instance()) {
      connect(info, &QNetworkInformation::reachabilityChanged, this, [this] { Q_EMIT changed(current()); });
      connect(info, &QNetworkInformation::transportMediumChanged, this, [this] { Q_EMIT changed(current()); });
    }
  }

  QList<LinkKind> current() const override {
    auto* info = QNetworkInformation::instance();
    if (!info) return {LinkKind::Unknown};
    // Checked before the medium, so a disconnected machine that still names a medium reports None.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected) return {LinkKind::None};
    switch (info->transportMedium()) {
      case QNetworkInformation::TransportMedium::Ethernet:
        return {LinkKind::Ethernet};
      case QNetworkInformation::TransportMedium::WiFi:
        return {LinkKind::WiFi};
      case QNetworkInformation::TransportMedium::Cellular:
        return {LinkKind::Mobile};
      case QNetworkInformation::TransportMedium::Bluetooth:
        return {LinkKind::Bluetooth};
      default:
        return {LinkKind::Unknown};
    }
  }
};

ConnectivityMonitor* g_installedMonitor = nullptr;

}  // namespace

std::unique_ptr<ConnectivityMonitor> makeSystemConnectivityMonitor() {
  return std::make_unique<SystemConnectivityMonitor>();
}

ConnectivityMonitor& appConnectivity() {
  if (g_installedMonitor) return *g_installedMonitor;
  static std::unique_ptr<ConnectivityMonitor> system = makeSystemConnectivityMonitor();
  return *system;
}

// Emits nothing, and connections made to the previous monitor stay with it.
void setAppConnectivity(ConnectivityMonitor* monitor) { g_installedMonitor = monitor; }

ConnectivityMonitor* installedAppConnectivity() { return g_installedMonitor; }

}  // namespace mezalo

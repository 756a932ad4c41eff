#pragma once

#include <QList>
#include <QObject>
#include <memory>

namespace mezalo {

// The kinds of network link the machine reports.
enum class LinkKind { None, Unknown, Ethernet, WiFi, Mobile, Bluetooth, Vpn, Other };

// Any link other than "none" counts as connected: a wired desktop is online.
bool countsAsConnected(const QList<LinkKind>& kinds);

// The machine's network connectivity: the present links and a report on
// every change.
class ConnectivityMonitor : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  ~ConnectivityMonitor() override = default;

  virtual QList<LinkKind> current() const = 0;

Q_SIGNALS:
  void changed(const QList<LinkKind>& kinds);
};

// Backed by the platform's network information (QNetworkInformation). Where
// the platform offers no backend the link is reported as unknown, which
// counts as connected.
std::unique_ptr<ConnectivityMonitor> makeSystemConnectivityMonitor();

// A monitor the tests drive.
class FakeConnectivityMonitor final : public ConnectivityMonitor {
  Q_OBJECT
public:
  using ConnectivityMonitor::ConnectivityMonitor;
  QList<LinkKind> current() const override { return kinds_; }
  void set(const QList<LinkKind>& kinds) {
    kinds_ = kinds;
    Q_EMIT changed(kinds_);
  }

private:
  QList<LinkKind> kinds_{LinkKind::None};
};

// The monitor in use (the system's unless a test installed another).
ConnectivityMonitor& appConnectivity();
// Installs a monitor; nullptr restores the system's. The caller keeps ownership.
void setAppConnectivity(ConnectivityMonitor* monitor);
// The monitor installed with setAppConnectivity (nullptr when none is).
ConnectivityMonitor* installedAppConnectivity();

}  // namespace mezalo

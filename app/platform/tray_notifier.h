#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/notifier.h"

class QSystemTrayIcon;

namespace mezalo {

// Desktop notifications as balloon messages of a system-tray icon carrying
// the application's name. Showing or clicking one only logs its identifier.
class TrayNotifier final : public QObject, public Notifier {
  Q_OBJECT
public:
  explicit TrayNotifier(const QString& appName, QObject* parent = nullptr);
  ~TrayNotifier() override;

  void show(const Note& note) override;

private:
  QSystemTrayIcon* tray_ = nullptr;
  QString lastId_;
};

}  // namespace mezalo

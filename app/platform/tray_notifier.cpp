/*
 * Shows notes as tray balloons and logs each show and click. The click signal does not say which
 * balloon was clicked, so a click is logged under the id of the latest note passed to show().
 */
#include "platform/tray_notifier.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include "platform/logging.h"

namespace mezalo {

TrayNotifier::TrayNotifier(const QString& appName, QObject* parent) : QObject(parent) {
  tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
  tray_->setToolTip(appName);
  connect(tray_, &QSystemTrayIcon::messageClicked, this,
          [this] { qCDebug(lcPlatform).noquote() << "onClick" << lastId_; });
}

TrayNotifier::~TrayNotifier() = default;

void TrayNotifier::show(const Note& note) {
  lastId_ = note.id;
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    qCDebug(lcPlatform).noquote() << "onShow" << note.id << "(no system tray)";
    return;
  }
  // The icon stays hidden until the first note; a balloon needs it visible.
  if (!tray_->isVisible()) tray_->show();
  // Title "A" with subtitle "B" shows as "A - B".
  const QString title = note.subtitle.isEmpty() ? note.title : note.title + QStringLiteral(" - ") + note.subtitle;
  tray_->showMessage(title, note.body, QSystemTrayIcon::Information);
  qCDebug(lcPlatform).noquote() << "onShow" << note.id;
}

}  // namespace mezalo

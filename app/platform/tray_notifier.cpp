#include "platform/tray_notifier.h"

#include <QApplication>
#include <QDebug>
#include <QSystemTrayIcon>

namespace mezalo {

TrayNotifier::TrayNotifier(const QString& appName, QObject* parent) : QObject(parent) {
  tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
  tray_->setToolTip(appName);
  connect(tray_, &QSystemTrayIcon::messageClicked, this, [this] { qDebug().noquote() << "onClick" << lastId_; });
}

TrayNotifier::~TrayNotifier() = default;

void TrayNotifier::show(const Note& note) {
  lastId_ = note.id;
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    qDebug().noquote() << "onShow" << note.id << "(no system tray)";
    return;
  }
  if (!tray_->isVisible()) tray_->show();
  const QString title = note.subtitle.isEmpty() ? note.title : note.title + QStringLiteral(" - ") + note.subtitle;
  tray_->showMessage(title, note.body, QSystemTrayIcon::Information);
  qDebug().noquote() << "onShow" << note.id;
}

}  // namespace mezalo

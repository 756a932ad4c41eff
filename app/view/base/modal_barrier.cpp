#include "view/base/modal_barrier.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace mezalo {

namespace {

// Covers its window, following the window's size, until its dialog closes.
class ModalBarrier : public QWidget {
public:
  ModalBarrier(QWidget* window, QDialog* dialog) : QWidget(window), window_(window) {
    setObjectName(QStringLiteral("modalBarrier"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    window->installEventFilter(this);
    setGeometry(window->rect());
    connect(dialog, &QDialog::finished, this, &QObject::deleteLater);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    show();
    raise();
  }

protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138)); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Resize) setGeometry(window_->rect());
    return QWidget::eventFilter(watched, event);
  }

private:
  QPointer<QWidget> window_;
};

}  // namespace

void dimBehind(QDialog* dialog) {
  QWidget* parent = dialog ? dialog->parentWidget() : nullptr;
  if (!parent) return;
  new ModalBarrier(parent->window(), dialog);
}

}  // namespace mezalo

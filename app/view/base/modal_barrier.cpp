#include "view/base/modal_barrier.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "view/base/rounded_box.h"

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

// The window a dialog stands over: its parent's window or, when that is an
// overlay dialog itself (see-through around its rounded card), the first
// window below it that is not. Without a compositor a see-through window
// cannot be dimmed (its half-black shows as black frame corners), and a
// dialog opened from a dialog is sized and centred over the whole window.
QWidget* windowBehind(const QDialog* dialog) {
  QWidget* window = dialog && dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  while (window && window->testAttribute(Qt::WA_TranslucentBackground) && window->parentWidget())
    window = window->parentWidget()->window();
  return window;
}

}  // namespace

void dimBehind(QDialog* dialog) {
  if (QWidget* window = windowBehind(dialog)) new ModalBarrier(window, dialog);
}

QDialog* newOverlayDialog(QWidget* parent, const QString& objectName) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(objectName);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAttribute(Qt::WA_TranslucentBackground);
  dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
  return dialog;
}

void setOverlayContent(QDialog* dialog, QWidget* content) {
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
}

void openOverlayDialog(QDialog* dialog, QSize size, qreal radius) {
  const QWidget* window = windowBehind(dialog);
  if (window) size = size.boundedTo(window->size() - QSize(20, 20));
  dialog->resize(size);
  if (window) {
    const QPoint centre = window->mapToGlobal(window->rect().center());
    dialog->move(centre.x() - dialog->width() / 2, centre.y() - dialog->height() / 2);
  }
  if (radius > 0) keepRoundedShape(dialog, radius);
  dimBehind(dialog);
  dialog->open();
}

void fillWithScrolling(QWidget* owner, QWidget* body) {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(body);
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

}  // namespace mezalo

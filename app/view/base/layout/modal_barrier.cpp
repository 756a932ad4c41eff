/*
 * Lays a half-black widget over the window a dialog stands on, and removes it with the dialog. The
 * barrier is a child of that window, watches it for resizes and deletes itself on the dialog's
 * signals. The caller chooses whether a press passes through the barrier or acts on the dialog.
 */
#include "view/base/layout/modal_barrier.h"

#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace mezalo {

namespace {

// Covers its window, following the window's size, until its dialog closes.
class ModalBarrier : public QWidget {
public:
  // dialog_ stays null unless a tap closes, and mousePressEvent reads that as "do nothing".
  ModalBarrier(QWidget* window, QDialog* dialog, bool tapCloses, std::function<void()> onTap)
      : QWidget(window), window_(window), dialog_(tapCloses ? dialog : nullptr), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("modalBarrier"));
    if (!tapCloses) setAttribute(Qt::WA_TransparentForMouseEvents);
    window->installEventFilter(this);
    setGeometry(window->rect());
    connect(dialog, &QDialog::finished, this, &QObject::deleteLater);
    // Covers a dialog deleted without finishing; when both signals arrive, the second deleteLater
    // changes nothing.
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    show();
    raise();
  }

protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138)); }
  // Only when a tap closes the dialog does the barrier take the press (and
  // the window behind none).
  void mousePressEvent(QMouseEvent*) override {
    if (!dialog_) return;
    // The callback replaces the rejection, so dialog and dim stay until something finishes the
    // dialog.
    if (onTap_)
      onTap_();
    else
      dialog_->reject();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Resize) setGeometry(window_->rect());
    return QWidget::eventFilter(watched, event);
  }

private:
  QPointer<QWidget> window_;
  QPointer<QDialog> dialog_;
  std::function<void()> onTap_;
};

}  // namespace

QWidget* windowBehind(const QDialog* dialog) { return dialog ? windowUnder(dialog->parentWidget()) : nullptr; }

QWidget* windowUnder(const QWidget* parent) {
  QWidget* window = parent ? parent->window() : nullptr;
  // With a see-through dialog A over a page, a dialog parented to A starts at A and steps down to
  // the page's window. A see-through window without a parent is returned as it is.
  while (window && window->testAttribute(Qt::WA_TranslucentBackground) && window->parentWidget())
    window = window->parentWidget()->window();
  return window;
}

void dimBehind(QDialog* dialog, bool tapCloses, std::function<void()> onTap) {
  if (QWidget* window = windowBehind(dialog)) new ModalBarrier(window, dialog, tapCloses, std::move(onTap));
}

}  // namespace mezalo

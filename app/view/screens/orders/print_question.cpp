/*
 * Lays a question card over a window and hands back one reply: true, false or nothing. ask()
 * builds and focuses the widget; after that the two buttons, a press beside the card and Escape
 * all meet in finish(), which lets the first of them through. The reply is sent from the event
 * loop, by which time the widget is hidden and has been told to close. An event filter on the
 * window keeps the cover as large as the window.
 */
#include "view/screens/orders/print_question.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/orders/order_entry.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

PrintQuestion* PrintQuestion::ask(QWidget* page, Answer answer) {
  QWidget* window = page ? page->window() : nullptr;
  auto* question = new PrintQuestion(window, std::move(answer));
  question->show();
  question->raise();
  question->setFocus();
  return question;
}

PrintQuestion::PrintQuestion(QWidget* window, Answer answer)
    : QWidget(window), answer_(std::move(answer)), card_(new RoundedBox(this)) {
  setObjectName(QStringLiteral("printQuestion"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  card_->setObjectName(QStringLiteral("printQuestionCard"));
  card_->setFill(QColor(activeTheme().card));
  card_->setRadius(10);
  card_->setFixedSize(kCardSize);
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(16, 12, 16, 12);
  title_ = new QLabel(OrderEntry::printQuestion(), card_);
  title_->setAlignment(Qt::AlignCenter);
  QFont f = title_->font();
  f.setPixelSize(20);
  f.setBold(true);
  title_->setFont(f);
  setTextRole(title_, "secondary");
  column->addWidget(title_);
  auto* buttons = new QHBoxLayout;
  auto* with = new QPushButton(OrderEntry::saveWithPrinting(), card_);
  with->setObjectName(QStringLiteral("saveWithPrinting"));
  auto* without = new QPushButton(OrderEntry::saveWithoutPrinting(), card_);
  without->setObjectName(QStringLiteral("saveWithoutPrinting"));
  buttons->addWidget(with);
  buttons->addWidget(without);
  column->addLayout(buttons);
  connect(with, &QPushButton::clicked, this, [this] { finish(true); });
  connect(without, &QPushButton::clicked, this, [this] { finish(false); });
  with_ = with;
  without_ = without;
  if (window) window->installEventFilter(this);
  place();
}

QWidget* PrintQuestion::card() const { return card_; }

void PrintQuestion::place() {
  // The cover fills the window and the card sits in its middle: in a window of 1000 × 700 its
  // corner lands at (300, 290).
  if (QWidget* window = parentWidget()) setGeometry(window->rect());
  card_->move((width() - card_->width()) / 2, (height() - card_->height()) / 2);
}

bool PrintQuestion::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

void PrintQuestion::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138)); }

void PrintQuestion::mousePressEvent(QMouseEvent* event) {
  if (!card_->geometry().contains(event->position().toPoint())) finish(std::nullopt);
  // Accepted in either case, so that the press does not travel on to the window underneath.
  event->accept();
}

void PrintQuestion::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    finish(std::nullopt);
    return;
  }
  QWidget::keyPressEvent(event);
}

void PrintQuestion::finish(std::optional<bool> answer) {
  // A second press or key before the deletion must not reply again; answer_ has been moved out by
  // then.
  if (done_) return;
  done_ = true;
  hide();
  // The question closes first; the answer (which may leave the page) after.
  QTimer::singleShot(0, parentWidget(), [answer, reply = std::move(answer_)] {
    if (reply) reply(answer);
  });
  // WA_DeleteOnClose makes this the end of the widget, which is why the timer's lambda holds the
  // reply itself and runs in the window's context.
  close();
}

}  // namespace mezalo

/*
 * Builds a fixed-size yes/no dialog and runs an action on yes. open() shows it without blocking,
 * so the answer reaches the caller only through the action. confirmAndRun() builds on open(): its
 * action sets running_, gives the work a callback, and closes the dialog when that callback is
 * called or its last copy is destroyed.
 */
#include "view/base/controls/pop_up.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui_host.h"
#include "view/base/layout/loading.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

PopUp::PopUp(Action action, QWidget* parent, const QString& message) : QDialog(parent), action_(std::move(action)) {
  setObjectName(QStringLiteral("popUp"));
  setWindowTitle(QStringLiteral("آیا مطمئنید؟"));
  // No background or shadow of its own: only the card shows.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setLayoutDirection(Qt::RightToLeft);

  card_ = new RoundedBox;
  card_->setObjectName(QStringLiteral("popUpCard"));
  card_->setFill(QColor(activeTheme().card));
  // Framed, so it stands apart when it opens over a form card of the same fill.
  card_->setBorder(QColor(activeTheme().disabled));
  card_->setRadius(10);
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(25, 4, 25, 4);
  column->setSpacing(0);
  column->addStretch();
  title_ = new QLabel(QStringLiteral("آیا مطمئنید؟"), card_);
  title_->setObjectName(QStringLiteral("confirmTitle"));
  title_->setAlignment(Qt::AlignCenter);
  QFont f = title_->font();
  f.setPointSize(20);
  f.setBold(true);
  title_->setFont(f);
  setTextRole(title_, "secondary");
  column->addWidget(title_);
  int height = 120;
  if (!message.isEmpty()) {
    auto* text = new QLabel(message, card_);
    text->setObjectName(QStringLiteral("confirmText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    setTextRole(text, "secondary");
    column->addSpacing(8);
    column->addWidget(text);
    // 250 is the dialog's 300 less the two side margins of 25. A message 40 high raises the height
    // from 120 to 168; the layout's own hint wins below if it is larger.
    height += text->heightForWidth(250) + 8;
  }
  column->addSpacing(20);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  yes_ = new QPushButton(QStringLiteral("بله"), card_);
  no_ = new QPushButton(QStringLiteral("خیر"), card_);
  yes_->setObjectName(QStringLiteral("confirmYes"));
  no_->setObjectName(QStringLiteral("confirmNo"));
  for (QPushButton* b : {yes_, no_}) {
    b->setFixedHeight(34);
    b->setCursor(Qt::PointingHandCursor);
  }
  // "بله" at the start side (the right), "خیر" at the end side.
  buttons->addWidget(yes_);
  buttons->addStretch();
  buttons->addWidget(no_);
  auto* row = new QWidget(card_);
  row->setFixedWidth(250);
  row->setLayout(buttons);
  column->addWidget(row, 0, Qt::AlignHCenter);
  column->addStretch();

  container_ = new LoadingContainer(card_, this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(container_);
  setFixedSize(300, std::max(height, column->sizeHint().height()));
  keepRoundedShape(this, 10);

  connect(yes_, &QPushButton::clicked, this, &PopUp::onYes);
  connect(no_, &QPushButton::clicked, this, &QDialog::reject);
}

void PopUp::onYes() {
  // running_ is set only by confirmAndRun(); an action given to open() directly has to guard
  // against repeated presses itself.
  if (running_) return;
  // Calling an empty std::function would throw, so without an action the press does nothing and
  // the dialog stays open.
  if (action_) action_(*this);
}

PopUp* PopUp::open(QWidget* parent, Action action, const QString& message) {
  auto* popUp = new PopUp(std::move(action), parent, message);
  // The dialog deletes itself on closing, so a caller that keeps the returned pointer must not use
  // it after that.
  popUp->setAttribute(Qt::WA_DeleteOnClose);
  dimBehind(popUp);
  // The static open() hides QDialog's member of the same name, hence the qualified call.
  popUp->QDialog::open();
  return popUp;
}

PopUp* PopUp::confirmAndRun(QWidget* parent, std::function<void(Done)> work, const QString& message) {
  return open(
      parent,
      [work = std::move(work)](PopUp& popUp) {
        popUp.running_ = true;
        // Ends the loading and closes the pop-up once, whether `done` is
        // called or every copy of it is dropped uncalled.
        class Finish {
        public:
          explicit Finish(PopUp* p) : popUp_(p) {}
          ~Finish() { end(); }
          void end() {
            busy_.release();
            // The exchange empties popUp_ first, so a second call, or the destructor after a call,
            // finds null and does not accept twice. The QPointer is also null if the dialog was
            // deleted while the work ran.
            if (QPointer<PopUp> p = std::exchange(popUp_, nullptr)) {
              p->running_ = false;
              p->accept();
            }
          }

        private:
          QPointer<PopUp> popUp_;
          LoadingGuard busy_;
        };
        // Shared because std::function copies its target: all copies of the callback hold one
        // Finish, and the last to go runs its destructor. This local copy lasts until the action
        // returns, so work that drops its callback at once still closes the dialog only then.
        auto finish = std::make_shared<Finish>(&popUp);
        work([finish] { finish->end(); });
      },
      message);
}

}  // namespace mezalo

#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace mezalo {

class LoadingContainer;
class RoundedBox;

// The confirmation dialog of the application: "آیا مطمئنید؟" in a card 300
// wide (taller when a message is given) with "بله" at the start side and
// "خیر" at the end side. "خیر" closes it and runs nothing. "بله" runs the
// action and leaves the dialog open: closing it (accept()) is the action's
// own last step. The card lies in its own LoadingContainer, so while the
// loading flag is on it is covered and a second press cannot reach "بله".
class PopUp : public QDialog {
  Q_OBJECT
public:
  using Action = std::function<void(PopUp& popUp)>;
  // What confirmAndRun's work calls when it has ended (on every path).
  using Done = std::function<void()>;

  PopUp(Action action, QWidget* parent, const QString& message = {});

  // Opens a pop-up over `parent` (window-modal, deleted once closed).
  static PopUp* open(QWidget* parent, Action action, const QString& message = {});
  // The pattern of a confirmed operation: at "بله" the loading flag goes on,
  // `work` runs and calls `done` when its operation has ended; then the flag
  // goes off and the pop-up closes. Presses while it runs are ignored, and a
  // `done` that is dropped uncalled still ends the loading.
  static PopUp* confirmAndRun(QWidget* parent, std::function<void(Done done)> work, const QString& message = {});

  QPushButton* yesButton() const { return yes_; }
  QPushButton* noButton() const { return no_; }
  QLabel* titleLabel() const { return title_; }
  RoundedBox* card() const { return card_; }
  LoadingContainer* container() const { return container_; }
  bool isRunning() const { return running_; }

private:
  void onYes();

  Action action_;
  QLabel* title_;
  RoundedBox* card_;
  LoadingContainer* container_;
  QPushButton* yes_;
  QPushButton* no_;
  bool running_ = false;
};

}  // namespace mezalo

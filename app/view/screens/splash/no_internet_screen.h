#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace mezalo {

// The no-connection view: a cut-off network sign, "oops", a line saying what
// went wrong and a round retry button. The splash page and the root view show
// it; each decides what retry does (retryRequested).
class NoInternetScreen : public QWidget {
  Q_OBJECT
public:
  explicit NoInternetScreen(QWidget* parent = nullptr);

  // The line under the title ("no_internet_connection" by default) and an
  // optional detail under it.
  void setMessage(const QString& text, const QString& detail = {});
  QString message() const;
  QPushButton* retryButton() const { return retry_; }

Q_SIGNALS:
  void retryRequested();

private:
  QLabel* text_;
  QLabel* detail_;
  QPushButton* retry_;
};

}  // namespace mezalo

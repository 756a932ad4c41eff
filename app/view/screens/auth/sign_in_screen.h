#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace mezalo {

class SignInWidget;

// The page of "/sign-in": the loading view until the service configuration
// is loaded, then a centred card with the logo, the product name, the title
// and the sign-in form; where no credential store answers, a lasting notice
// above the form that the login is kept for this run only.
class SignInScreen : public QWidget {
  Q_OBJECT
public:
  explicit SignInScreen(QWidget* parent = nullptr);

  SignInWidget* form() const { return form_; }
  QFrame* card() const { return card_; }
  QLabel* logo() const { return logo_; }
  // None while the login is kept across runs.
  QLabel* loginNotice() const { return loginNotice_; }
  bool isShowingLoading() const { return loading_ != nullptr; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void build();
  void applyLayout();
  int windowWidth() const;

  QWidget* loading_ = nullptr;
  QFrame* card_ = nullptr;
  QLabel* logo_ = nullptr;
  QLabel* loginNotice_ = nullptr;
  SignInWidget* form_ = nullptr;
};

}  // namespace mezalo

#pragma once

#include <QWidget>
#include <functional>

#include "view/base/frame/durvan_scaffold.h"

class QPushButton;

namespace mezalo {

class OrderController;
struct Services;

// Registers the pages of this folder with the page factory: the pages with
// nothing to show yet and the test page.
void registerPlaceholderPages(const Services& services);

// "/forgot-password": nothing to show yet.
class ForgetPassScreen : public QWidget {
  Q_OBJECT
public:
  explicit ForgetPassScreen(QWidget* parent = nullptr);
};

// "/reset-password": nothing to show yet.
class NewPassScreen : public QWidget {
  Q_OBJECT
public:
  explicit NewPassScreen(QWidget* parent = nullptr);
};

// "/verification": an empty black page; the query of the route is not read.
class VerificationScreen : public QWidget {
  Q_OBJECT
public:
  explicit VerificationScreen(QWidget* parent = nullptr);
};

// "/test": a framed page with one button that reloads the orders and their
// lines from the local tables.
class Test : public DurvanScaffold {
  Q_OBJECT
public:
  // `orders` reaches the order controller when the button is pressed.
  explicit Test(std::function<OrderController&()> orders, QWidget* parent = nullptr);
  QPushButton* button() const { return button_; }

private:
  QPushButton* button_;
};

}  // namespace mezalo

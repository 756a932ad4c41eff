#pragma once

#include <QWidget>

#include "view/base/durvan_scaffold.h"

class QPushButton;

namespace mezalo {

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
  explicit Test(QWidget* parent = nullptr);
  QPushButton* button() const { return button_; }

private:
  QPushButton* button_;
};

}  // namespace mezalo

#pragma once

#include <QWidget>

namespace mezalo {

// The maintenance page: shown in place of a gated page while the service is
// being updated; "try again" reopens the dashboard through the gate.
class UpdateScreen : public QWidget {
  Q_OBJECT
public:
  explicit UpdateScreen(QWidget* parent = nullptr);
};

}  // namespace mezalo

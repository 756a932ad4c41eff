#pragma once

#include <QWidget>

namespace mezalo {

// The maintenance page: an empty page that the route table shows in place
// of each guarded page while the service is under maintenance.
class UpdateScreen : public QWidget {
  Q_OBJECT
public:
  explicit UpdateScreen(QWidget* parent = nullptr);
};

}  // namespace mezalo

#pragma once

#include <QWidget>

class QButtonGroup;

namespace mezalo {

// The language page of a first start: choose one of the application's
// languages and continue, or skip; both lead on to sign-in.
class ChooseLanguageScreen : public QWidget {
  Q_OBJECT
public:
  explicit ChooseLanguageScreen(QWidget* parent = nullptr);

private:
  QButtonGroup* choices_;
};

}  // namespace mezalo

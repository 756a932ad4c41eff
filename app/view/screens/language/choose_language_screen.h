#pragma once

#include <QWidget>

class QButtonGroup;

namespace mezalo {

class LocalizationController;

// The language page of a first start: choose one of the application's
// languages and continue, or skip; both lead on to sign-in.
class ChooseLanguageScreen : public QWidget {
  Q_OBJECT
public:
  // A choice is set on `localization`.
  explicit ChooseLanguageScreen(LocalizationController& localization, QWidget* parent = nullptr);

private:
  QButtonGroup* choices_;
};

}  // namespace mezalo

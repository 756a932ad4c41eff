/*
 * Builds the language page and leads on from it. Each entry of AppConstants::languages() becomes a
 * radio button whose id in the group is its index in that list, and the current language starts
 * ticked. Continue turns the ticked id back into a language code and sets it before leaving, while
 * skip leaves the language as it is.
 */
#include "view/screens/language/choose_language_screen.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controllers/shell/localization_controller.h"
#include "platform/registry.h"
#include "platform/translate.h"
#include "platform/ui_host.h"

namespace mezalo {

ChooseLanguageScreen::ChooseLanguageScreen(LocalizationController& localization, QWidget* parent)
    : QWidget(parent), choices_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("chooseLanguageScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  auto* title = new QLabel(trKey(QStringLiteral("choose_language")), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);

  const QString current = LocalizationController::locale().languageCode;
  const QList<LanguageModel>& languages = AppConstants::languages();
  for (int i = 0; i < languages.size(); ++i) {
    const QString code = languages[i].languageCode;
    auto* option = new QRadioButton(trKey(QStringLiteral("language_") + code), this);
    option->setObjectName(QStringLiteral("language_") + code);
    option->setChecked(code == current);
    // The id must stay the list index, since the continue handler looks the language up by it: the
    // third option gets id 2 and reads languages()[2].
    choices_->addButton(option, i);
    layout->addWidget(option, 0, Qt::AlignHCenter);
  }

  auto* buttons = new QHBoxLayout;
  auto* next = new QPushButton(trKey(QStringLiteral("continue")), this);
  next->setObjectName(QStringLiteral("languageContinue"));
  auto* skip = new QPushButton(trKey(QStringLiteral("skip")), this);
  skip->setObjectName(QStringLiteral("languageSkip"));
  buttons->addStretch();
  buttons->addWidget(next);
  buttons->addWidget(skip);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addStretch();

  connect(next, &QPushButton::clicked, this, [this, target = &localization] {
    const int chosen = choices_->checkedId();
    // checkedId() is -1 when no option is ticked, as when the current code matches no entry; the
    // language then stays unchanged and the page still moves on.
    if (chosen >= 0 && chosen < AppConstants::languages().size())
      target->setLanguage(AppConstants::languages()[chosen].languageCode);
    uiHost().replaceAllRoutes(QStringLiteral("/sign-in"));
  });
  connect(skip, &QPushButton::clicked, this, [] { uiHost().replaceAllRoutes(QStringLiteral("/sign-in")); });
}

}  // namespace mezalo

// Qt's own dialogs in the application's language: the file dialog a ticket's
// attachment opens, with Qt's Persian translation installed, and English again
// once it is taken away.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/qt_translations.h"
#include "support/screenshots.h"

namespace {

bool hasPersianLetters(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
  return false;
}

// The texts a person reads on Qt's file dialog: its "Look in:" and its buttons.
QStringList fileDialogTexts() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  QStringList texts;
  if (auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))) texts << lookIn->text();
  if (auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
    for (QAbstractButton* b : box->buttons()) texts << b->text();
  return texts;
}

TEST(QtTranslations, QtsOwnDialogsSpeakTheApplicationsLanguage) {
  const QStringList english = fileDialogTexts();
  ASSERT_EQ(english.size(), 3);
  EXPECT_TRUE(english.contains(QStringLiteral("Look in:")));
  EXPECT_TRUE(english.contains(QStringLiteral("Cancel")));

  ASSERT_TRUE(mezalo::installQtTranslations(QStringLiteral("fa")))
      << "Qt's Persian translation is needed (qt6-translations-l10n)";
  const QStringList persian = fileDialogTexts();
  ASSERT_EQ(persian.size(), 3);
  for (const QString& text : persian) {
    EXPECT_TRUE(hasPersianLetters(text)) << text.toStdString();
    EXPECT_FALSE(english.contains(text)) << text.toStdString();
  }
  EXPECT_NE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
            QStringLiteral("Cancel"));
  {
    QFileDialog shown;
    shown.setOption(QFileDialog::DontUseNativeDialog);
    shown.setLayoutDirection(Qt::RightToLeft);
    shown.resize(700, 420);
    shown.grab().save(
        testing_support::screenshotDir(QStringLiteral("platform")).filePath(QStringLiteral("file-dialog-fa.png")));
  }

  // Another language takes the previous one away: English needs none.
  EXPECT_TRUE(mezalo::installQtTranslations(QStringLiteral("en")));
  EXPECT_EQ(fileDialogTexts(), english);
  // A language Qt has no translation for leaves its texts in English.
  EXPECT_FALSE(mezalo::installQtTranslations(QStringLiteral("xx")));
  EXPECT_EQ(fileDialogTexts(), english);
  mezalo::removeQtTranslations();
}

}  // namespace

#pragma once

// Typing as a user does, key by key, Persian letters included:
// QTest::keyClicks maps each character to a key code and stops the program
// on one outside ASCII, so those go as key events carrying their text.

#include <QString>
#include <QTest>
#include <QWidget>

namespace testing_support {

inline void typeKeys(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(target, char(c.unicode()));
      continue;
    }
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace testing_support

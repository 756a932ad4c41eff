#pragma once

// Whether a value inside a right-to-left line is drawn as it is written (a
// phone's "+", a signed amount's minus at the left of its digits), laid out
// as the widgets and the document renderer lay out text:
//
//   EXPECT_TRUE(testing_support::drawnAsWritten(label->text(), "+989121112233", label->font()));

#include <gtest/gtest.h>

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

namespace testing_support {

// True when every character of `value` in `line` stands left of the next one
// (the place before the first borders the words around it and is left open).
inline ::testing::AssertionResult drawnAsWritten(const QString& line, const QString& value, const QFont& font = {}) {
  const qsizetype start = line.indexOf(value);
  if (start < 0) return ::testing::AssertionFailure() << "\"" << value.toStdString() << "\" is not in the line";
  QTextLayout layout(line, font);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine l = layout.createLine();
  l.setLineWidth(100000);
  layout.endLayout();
  for (qsizetype i = start + 1; i + 1 < start + value.size(); ++i)
    if (!(l.cursorToX(static_cast<int>(i)) < l.cursorToX(static_cast<int>(i + 1))))
      return ::testing::AssertionFailure()
             << "\"" << value.toStdString() << "\" is drawn reordered in \"" << line.toStdString() << "\"";
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support

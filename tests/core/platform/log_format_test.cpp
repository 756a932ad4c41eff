// Every log line carries its time: to the millisecond, in the machine's zone.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "platform/log_format.h"

namespace {

TEST(LogFormat, EveryLineBeginsWithItsLocalTimeToTheMillisecondThenItsLevelAndCategory) {
  mezalo::installLogFormat();
  const QRegularExpression form(QStringLiteral(
      "^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}) (\\S+) (debug|info|warning|critical) (.*)$"));
  const struct {
    QtMsgType type;
    const char* category;
    const char* level;
    const char* rest;
  } cases[] = {
      {QtWarningMsg, "mezalo.storage", "warning", "mezalo.storage: the disk is full"},
      {QtInfoMsg, "mezalo.files", "info", "mezalo.files: written"},
      {QtDebugMsg, "default", "debug", "written"},  // Qt's own lines: no category
      {QtCriticalMsg, "mezalo.ui", "critical", "mezalo.ui: cannot start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    const QMessageLogContext context("file.cpp", 12, "function", c.category);
    const QDateTime before = QDateTime::currentDateTime();
    const QString message = QString::fromUtf8(c.rest).section(QStringLiteral(": "), -1);
    const QString line = qFormatLogMessage(c.type, context, message);
    const QDateTime after = QDateTime::currentDateTime();
    const QRegularExpressionMatch m = form.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    // The machine's zone, as its own clock names it now, and its local time:
    // read back in that zone, the time lies between the two readings.
    EXPECT_EQ(m.captured(2), after.timeZoneAbbreviation());
    const QDateTime at = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    ASSERT_TRUE(at.isValid()) << line.toStdString();
    EXPECT_LE(before, at) << line.toStdString();
    EXPECT_LE(at, after) << line.toStdString();
    EXPECT_EQ(m.captured(3), QLatin1String(c.level));
    EXPECT_EQ(m.captured(4), QString::fromUtf8(c.rest));
  }
  qSetMessagePattern(QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));  // Qt's own
}

}  // namespace

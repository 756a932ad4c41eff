#pragma once

// Records the lines the application logs (its "mezalo.*" categories, every
// level) while it lives; other messages go on to the handler before it.
//
//   testing_support::LogCapture log;
//   ... run ...
//   EXPECT_EQ(log.count(u"refused a row"), 3);

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace testing_support {

class LogCapture {
public:
  LogCapture() {
    QLoggingCategory::setFilterRules(QStringLiteral("mezalo.*=true"));
    sink() = this;
    previous_ = qInstallMessageHandler(&LogCapture::handle);
  }
  ~LogCapture() {
    qInstallMessageHandler(previous_);
    sink() = nullptr;
    QLoggingCategory::setFilterRules(QString());
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // "category: message", in the order logged.
  const QStringList& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  // Lines holding `text`.
  int count(const QString& text) const {
    int n = 0;
    for (const QString& line : lines_)
      if (line.contains(text)) ++n;
    return n;
  }

private:
  static LogCapture*& sink() {
    static LogCapture* s = nullptr;
    return s;
  }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LogCapture* self = sink();
    const QString category = QString::fromUtf8(context.category ? context.category : "");
    if (self && category.startsWith(QStringLiteral("mezalo."))) {
      self->lines_.append(category + QStringLiteral(": ") + message);
      return;
    }
    if (self && self->previous_) self->previous_(type, context, message);
  }

  QtMessageHandler previous_ = nullptr;
  QStringList lines_;
};

}  // namespace testing_support

// What the tests of the real programs share: a copy of the host program in a
// folder of its own (so its "data" folder holds whichever module a test puts
// there), and the stand-in service started as its own program.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/wait.h"

namespace host_test {

class HostCopy {
public:
  HostCopy() {
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    QFile::copy(QStringLiteral(MEZALO_HOST_PROGRAM), program());
    QFile(program()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  bool valid() const { return dir_.isValid() && QFile::exists(program()); }
  QString folder() const { return dir_.path(); }
  QString program() const { return dir_.filePath(QStringLiteral("mezalo_vendor")); }
  QString modulePath() const { return dir_.filePath(QStringLiteral("data/app.so")); }

  // The module file as a link to `module`, or a copy of it.
  bool placeModule(const QString& module, bool copy = false) {
    return copy ? QFile::copy(module, modulePath()) : QFile::link(module, modulePath());
  }

private:
  QTemporaryDir dir_;
};

// The stand-in service with the sample café on free loopback ports.
class StandInService {
public:
  ~StandInService() {
    // Asked to end first, so that it removes its temporary backup.
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
      }
    }
  }

  bool start() {
    process_.start(QStringLiteral(MEZALO_FAKE_SERVICE_APP),
                   {QStringLiteral("--sample"), QStringLiteral("--port"), QStringLiteral("0"),
                    QStringLiteral("--socket-port"), QStringLiteral("0")});
    static const QRegularExpression line(QStringLiteral("stand-in service: (\\S+) live channel: (\\S+)"));
    QString out;
    const bool ready = testing_support::waitUntil(
        [&] {
          out += QString::fromUtf8(process_.readAllStandardOutput());
          return line.match(out).hasMatch() || process_.state() == QProcess::NotRunning;
        },
        20000);
    const auto match = line.match(out);
    if (!ready || !match.hasMatch()) return false;
    apiUrl_ = match.captured(1);
    socketUrl_ = match.captured(2);
    return true;
  }

  const QString& apiUrl() const { return apiUrl_; }
  const QString& socketUrl() const { return socketUrl_; }

private:
  QProcess process_;
  QString apiUrl_;
  QString socketUrl_;
};

}  // namespace host_test

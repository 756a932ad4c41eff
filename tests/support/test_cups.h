#pragma once

// The private CUPS scheduler of tests/tools/with_cups.sh: its queues, the
// jobs its test backend kept (byte for byte, with their titles), and the
// queue commands a test uses to stop, refuse or remove a queue.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "support/wait.h"

namespace testing_support {

// Why the tests cannot reach the private scheduler; empty when they can.
inline QString testCupsMissing() {
  if (!qEnvironmentVariableIsEmpty("MEZALO_TEST_CUPS_OUT")) return {};
  return qEnvironmentVariable("MEZALO_TEST_PRINTER_SKIP", QStringLiteral("run under tests/tools/with_cups.sh"));
}

// In a fixture's SetUp: skips without the scheduler, or fails under CI=true.
#define MEZALO_REQUIRE_TEST_CUPS()                                            \
  do {                                                                        \
    const QString missing = testing_support::testCupsMissing();               \
    if (!missing.isEmpty()) {                                                 \
      if (qEnvironmentVariable("CI") == QLatin1String("true"))                \
        FAIL() << "no private CUPS scheduler: " << missing.toStdString();     \
      GTEST_SKIP() << "no private CUPS scheduler: " << missing.toStdString(); \
    }                                                                         \
  } while (false)

struct KeptJob {
  int id = 0;
  QString path;
  QByteArray pdf;
  QString title;
};

inline QString queueFolder(const QString& queue) {
  return qEnvironmentVariable("MEZALO_TEST_CUPS_OUT") + QLatin1Char('/') + queue;
}

// The jobs the queue's backend has kept so far, oldest first.
inline std::vector<KeptJob> keptJobs(const QString& queue) {
  std::vector<KeptJob> out;
  const QDir dir(queueFolder(queue));
  for (const QString& name : dir.entryList({QStringLiteral("job-*.pdf")}, QDir::Files)) {
    KeptJob job;
    job.id = name.mid(4, name.size() - 8).toInt();
    job.path = dir.filePath(name);
    QFile pdf(job.path);
    if (pdf.open(QIODevice::ReadOnly)) job.pdf = pdf.readAll();
    QFile title(dir.filePath(QStringLiteral("job-%1.title").arg(job.id)));
    if (title.open(QIODevice::ReadOnly)) job.title = QString::fromUtf8(title.readAll());
    out.push_back(job);
  }
  std::sort(out.begin(), out.end(), [](const KeptJob& a, const KeptJob& b) { return a.id < b.id; });
  return out;
}

// Waits until the queue has kept `count` jobs (the backend runs after lp has
// answered), then gives them.
inline std::vector<KeptJob> waitForJobs(const QString& queue, std::size_t count, int timeoutMs = 20000) {
  waitUntil([&] { return keptJobs(queue).size() >= count; }, timeoutMs);
  return keptJobs(queue);
}

// The jobs the queue kept before a marker job sent to it now. A queue prints
// its jobs one at a time in the order it took them, so once the marker is
// kept every job sent to the queue before it has been kept too: a test that
// shows no job came waits for the marker, not for a while. The marker's own
// files are removed.
inline std::vector<KeptJob> jobsBeforeMarker(const QString& queue, int timeoutMs = 20000) {
  static const QString kMarker = QStringLiteral("queue-marker");
  QProcess lp;
  lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-t"), kMarker});
  lp.write("%PDF-1.4\n%%EOF\n");
  lp.closeWriteChannel();
  const bool sent = lp.waitForFinished(20000) && lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
  EXPECT_TRUE(sent) << "lp refused the marker for " << queue.toStdString() << ": "
                    << lp.readAllStandardError().toStdString();
  const auto marked = [&] {
    const auto jobs = keptJobs(queue);
    return std::any_of(jobs.begin(), jobs.end(), [](const KeptJob& j) { return j.title == kMarker; });
  };
  EXPECT_TRUE(sent && waitUntil(marked, timeoutMs)) << "the marker did not reach " << queue.toStdString();
  std::vector<KeptJob> before;
  for (const KeptJob& job : keptJobs(queue)) {
    if (job.title != kMarker) {
      before.push_back(job);
      continue;
    }
    QFile::remove(job.path);
    QFile::remove(QDir(queueFolder(queue)).filePath(QStringLiteral("job-%1.title").arg(job.id)));
  }
  return before;
}

// Empties every queue's folder of kept jobs.
inline void clearKeptJobs() {
  QDir root(qEnvironmentVariable("MEZALO_TEST_CUPS_OUT"));
  for (const QString& queue : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QDir dir(root.filePath(queue));
    for (const QString& f : dir.entryList(QDir::Files)) dir.remove(f);
  }
}

// Runs a CUPS command (cupsdisable, cupsenable, cupsreject, cupsaccept,
// lpadmin) against the private scheduler; true when it succeeded.
inline bool cupsCommand(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Adds a queue of the test backend again (after a test removed it).
inline bool addTestQueue(const QString& queue) {
  QDir().mkpath(queueFolder(queue));
  return cupsCommand(QStringLiteral("lpadmin"),
                     {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("testpdf:") + queueFolder(queue), QStringLiteral("-m"), QStringLiteral("raw")});
}

}  // namespace testing_support

/*
 * Checks how files are fetched from a server and stored, using a local fake service that counts
 * its requests. One part covers small named files, which are cut to a base name, downloaded once
 * and then reused from disk. The other covers a larger streamed download that reports progress and
 * leaves no file behind when it fails. Results arrive through callbacks or signals, so helpers
 * wait for them and turn a timeout into an error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fake_service/fake_service.h"
#include "storage/backup_import/file_downloader.h"
#include "support/temp_paths.h"
#include "support/wait.h"

using testing_support::waitUntil;

// Both slash kinds count as separators and outer spaces are trimmed, so "..\..\evil.dll" becomes
// "evil.dll". Names with nothing usable left, such as ".." and "/", give an empty text, which a
// caller has to treat as no name.
TEST(SafeFileName, ReducesServerNamesToABaseName) {
  const std::pair<const char*, const char*> cases[] = {
      {"logo.png", "logo.png"},         {"../x", "x"}, {"a/b/c.png", "c.png"},
      {"..\\..\\evil.dll", "evil.dll"}, {"..", ""},    {"/", ""},
      {"  spaced.png ", "spaced.png"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(mezalo::safeFileName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(DownloadAndStoreFile, DownloadsOnceKeepsNothingOnFailureAndStaysInItsFolder) {
  testing_support::TempPaths paths;
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  service.route("GET", "/storage/logo.png", [](const fake::RecordedRequest&) {
    fake::Reply r = fake::Reply::json(200, "PNGDATA");
    r.contentType = "image/png";
    return r;
  });
  QObject context;
  // Makes the callback interface read like a plain call: it waits until the callback has filled in
  // the result. If that never happens the test is marked failed and an Io error is returned, so
  // the lines after it still have a value to look at.
  auto fetch = [&](const QString& name, const QString& path) {
    std::optional<mezalo::DownloadResult> got;
    mezalo::downloadAndStoreFile(name, service.baseUrl().resolved(QUrl(path)), QStringLiteral("a file"), &context,
                                 [&](mezalo::DownloadResult r) { got = r; });
    EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
    return got.value_or(mezalo::failure(mezalo::Error::Kind::Io, QStringLiteral("timeout")));
  };

  // A hostile name is stored under its base name, inside the data folder.
  auto first = fetch(QStringLiteral("../logo.png"), QStringLiteral("/storage/logo.png"));
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, QDir(mezalo::serviceFilesDir()).filePath(QStringLiteral("logo.png")));
  QFile f(*first);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "PNGDATA");
  // The count is the base for the checks below, which tell a copy from disk apart from a new
  // download.
  EXPECT_EQ(service.requests().size(), 1);

  // "../logo.png" and "logo.png" reduce to the same stored file, so this call returns the first
  // path and the count stays at 1.
  auto second = fetch(QStringLiteral("logo.png"), QStringLiteral("/storage/logo.png"));
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, *first);
  EXPECT_EQ(service.requests().size(), 1);

  // 404: empty text, no file; the next call tries again.
  auto missing = fetch(QStringLiteral("other.png"), QStringLiteral("/storage/other.png"));
  // A 404 counts as success with an empty path, so a caller must check for emptiness as well as
  // for an error.
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(mezalo::serviceFilesDir()).filePath(QStringLiteral("other.png"))));
  fetch(QStringLiteral("other.png"), QStringLiteral("/storage/other.png"));
  // One request for the logo plus two for the missing file: the failed attempt is not remembered.
  EXPECT_EQ(service.requests().size(), 3);

  // An empty file left by an interrupted write is not a copy: it is fetched again.
  QFile empty(QDir(mezalo::serviceFilesDir()).filePath(QStringLiteral("broken.png")));
  // Opening for writing and closing at once leaves a file of zero bytes.
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  service.route("GET", "/storage/broken.png",
                [](const fake::RecordedRequest&) { return fake::Reply::json(200, "OK"); });
  auto refreshed = fetch(QStringLiteral("broken.png"), QStringLiteral("/storage/broken.png"));
  ASSERT_TRUE(refreshed);
  // The two bytes of "OK" show that the empty file was replaced, not returned as it stood.
  EXPECT_EQ(QFileInfo(*refreshed).size(), 2);
}

TEST(StreamingDownload, ReportsProgressAndRefusesErrorPagesAndUnsafeAddresses) {
  testing_support::TempPaths paths;
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  // Large enough that the body may arrive in several pieces, so progress can be reported more than
  // once.
  const QByteArray body(200000, 'x');
  service.route("GET", "/backup.json", [&](const fake::RecordedRequest&) { return fake::Reply::json(200, body); });
  service.route("GET", "/error.json",
                [](const fake::RecordedRequest&) { return fake::Reply::json(500, "<html>error</html>"); });
  // No Content-Length: the total stays unknown (0).
  service.route("GET", "/nolength.json", [](const fake::RecordedRequest&) {
    // The reply is given as raw text to control the headers exactly; here the end of the body is
    // marked only by the connection closing.
    fake::Reply r;
    r.raw = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n{\"orders\":[]}";
    return r;
  });
  // A connection closed before the announced size arrived.
  service.route("GET", "/cut.json", [](const fake::RecordedRequest&) {
    // Announces 1000 bytes but sends 19, so only a comparison with the announced length shows that
    // the body is incomplete.
    fake::Reply r;
    r.raw =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n"
        "{\"orders\":[{\"id\":1}";
    return r;
  });
  // Every run below writes to this one path, so what an earlier run left there matters to the
  // later checks.
  const QString target = QDir(mezalo::serviceFilesDir()).filePath(QStringLiteral("downloaded_file.json"));

  // Each run uses a new download object. The signals are connected before start, so a result
  // reported from within start itself is caught too.
  auto run = [&](const QUrl& url, std::vector<std::pair<qint64, qint64>>* progress = nullptr) {
    mezalo::StreamingDownload download;
    std::optional<mezalo::DownloadResult> result;
    QObject::connect(&download, &mezalo::StreamingDownload::progress, [&](qint64 r, qint64 t) {
      if (progress) progress->push_back({r, t});
    });
    QObject::connect(&download, &mezalo::StreamingDownload::finished,
                     [&](const mezalo::DownloadResult& r) { result = r; });
    download.start(url, target);
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    return result.value_or(mezalo::failure(mezalo::Error::Kind::Io, QStringLiteral("timeout")));
  };

  std::vector<std::pair<qint64, qint64>> progress;
  auto ok = run(service.baseUrl().resolved(QUrl(QStringLiteral("/backup.json"))), &progress);
  ASSERT_TRUE(ok) << ok.error().message.toStdString();
  EXPECT_EQ(QFileInfo(target).size(), body.size());
  ASSERT_FALSE(progress.empty());
  // The last report must have received and total both at 200000, so a progress bar ends full.
  EXPECT_EQ(progress.back().first, body.size());
  EXPECT_EQ(progress.back().second, body.size());
  // Equal neighbours are allowed; only a step backwards fails.
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);

  // Without this, reports from the first run would remain in the list and could satisfy the check
  // that it is not empty.
  progress.clear();
  auto unknown = run(service.baseUrl().resolved(QUrl(QStringLiteral("/nolength.json"))), &progress);
  ASSERT_TRUE(unknown);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().second, 0);

  // An error page is a failure and leaves the earlier file untouched.
  QFile::remove(target);
  // The target was removed just before, so a file found there afterwards could only come from this
  // failed run.
  auto failed = run(service.baseUrl().resolved(QUrl(QStringLiteral("/error.json"))));
  ASSERT_FALSE(failed);
  // The HTTP status has to appear in the message, as that is what tells this failure from others.
  EXPECT_TRUE(failed.error().message.contains(QStringLiteral("500")));
  EXPECT_FALSE(QFile::exists(target));

  // A body cut short is no backup either.
  EXPECT_FALSE(run(service.baseUrl().resolved(QUrl(QStringLiteral("/cut.json")))));
  // The 19 bytes that did arrive must not show up under the target name, where they could be taken
  // for a whole backup.
  EXPECT_FALSE(QFile::exists(target));

  // An http address on another host and an empty URL are both refused. They must still report
  // through the finished signal, because run marks the test failed when no result comes.
  EXPECT_FALSE(run(QUrl(QStringLiteral("http://example.com/backup.json"))));
  EXPECT_FALSE(run(QUrl()));
}

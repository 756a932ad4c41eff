// The files the program writes, each on a full disk: the restaurant's logo
// and the backup downloaded from the service, a document, a report workbook
// and a table's QR picture. None leaves a file (an empty logo was once
// written and logged as saved), none leaves its temporary, and the log says
// it was not written. The same writes on a disk with room leave the file and
// say so.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fake_service/fake_service.h"
#include "platform/file_opener.h"
#include "platform/paths.h"
#include "platform/ui_host.h"
#include "printing/document_renderer.h"
#include "printing/report_export_excel.h"
#include "printing/table_qr_image.h"
#include "storage/backup_import/file_downloader.h"
#include "storage/storage_space.h"
#include "support/full_files.h"
#include "support/log_capture.h"
#include "support/recording_renderer.h"
#include "support/temp_paths.h"
#include "support/wait.h"

namespace written_files_test {

using namespace mezalo;
using testing_support::waitUntil;

// One writer of the program: what the log calls its file, and a run of it
// that gives the path it writes (empty when it wrote nothing).
struct Writer {
  const char* what;
  std::function<QString(const QString& folder)> path;
  std::function<void()> write;
};

class WrittenFiles : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(service.start(), 0);
    // More than Qt's buffer: the disk refuses it on the way, not at the end.
    service.route("GET", "/storage/restaurant/logo.png",
                  [](const fake::RecordedRequest&) { return fake::Reply::json(200, QByteArray(40000, 'p')); });
    service.route("GET", "/storage/restaurant/small.png",
                  [](const fake::RecordedRequest&) { return fake::Reply::json(200, QByteArray("PNG")); });
    service.route("GET", "/backup.json", [](const fake::RecordedRequest&) {
      return fake::Reply::json(200, "{\"orders\":[" + QByteArray(300000, ' ') + "]}");
    });
    setUiHost(&ui);
    setFileOpener(&opener);
    setDocumentRenderer(&renderer);
  }
  void TearDown() override {
    setDocumentRenderer(nullptr);
    setFileOpener(nullptr);
    setUiHost(nullptr);
  }

  void download(const QString& name) {
    bool done = false;
    downloadAndStoreFile(name, service.baseUrl().resolved(QUrl(QStringLiteral("/storage/restaurant/") + name)),
                         QStringLiteral("the restaurant's logo"), &context,
                         [&](const DownloadResult&) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
  }

  void downloadBackup(const QString& path) {
    StreamingDownload backup;
    bool done = false;
    QObject::connect(&backup, &StreamingDownload::finished, [&] { done = true; });
    backup.start(service.baseUrl().resolved(QUrl(QStringLiteral("/backup.json"))), path);
    ASSERT_TRUE(waitUntil([&] { return done; }));
  }

  std::vector<Writer> writers() {
    const auto cache = [](const QString& name) { return QDir(appPaths().cacheDir()).filePath(name); };
    return {
        {"the restaurant's logo", [](const QString& folder) -> QString { return folder + QStringLiteral("/logo.png"); },
         [this] { download(QStringLiteral("logo.png")); }},
        {"the restaurant's logo",
         [](const QString& folder) -> QString { return folder + QStringLiteral("/small.png"); },
         [this] { download(QStringLiteral("small.png")); }},
        {"the downloaded backup",
         [](const QString& folder) -> QString { return folder + QStringLiteral("/backup.json"); },
         [this] { downloadBackup(serviceFilesDir() + QStringLiteral("/backup.json")); }},
        {"an invoice", [cache](const QString&) { return cache(QStringLiteral("invoice.pdf")); },
         [cache] {
           doc::Document document;
           document.pages.emplace_back();
           (void)writeDocument(document, cache(QStringLiteral("invoice.pdf")), QStringLiteral("an invoice"));
         }},
        {"a report workbook", [cache](const QString&) { return cache(QStringLiteral("report.xlsx")); },
         [cache] { (void)ReportExportExcel::writeWorkbook(ReportSelection{}, cache(QStringLiteral("report.xlsx"))); }},
        {"a table's QR picture", [cache](const QString&) { return cache(QStringLiteral("table_7.png")); },
         [] {
           const TableQrImage image({12, QStringLiteral("menu.example.test")},
                                    [](const QrMatrix&, int) { return QByteArray(30000, 'q'); });
           RestTableModel table;
           table.table_number = 7;
           (void)image.save(table);
         }},
    };
  }

  testing_support::TempPaths paths;
  fake::FakeService service;
  QObject context;
  RecordingUiHost ui;
  RecordingFileOpener opener;
  testing_support::RecordingRenderer renderer;
};

TEST_F(WrittenFiles, OnAFullDiskNoneIsWrittenAndTheLogSaysSoWithRoomEachIsWrittenAndSaidOnce) {
  const QString data = serviceFilesDir();
  for (const Writer& writer : writers()) {
    const QString path = writer.path(data);
    SCOPED_TRACE(path.toStdString());
    {
      testing_support::LogCapture log;
      {
        testing_support::FullFiles full;
        writer.write();
      }
      EXPECT_FALSE(QFile::exists(path));
      const QString notWritten = QStringLiteral("mezalo.files: not written: ") + QString::fromUtf8(writer.what);
      EXPECT_EQ(log.count(notWritten), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(log.count(QStringLiteral("mezalo.files: written: ") + QString::fromUtf8(writer.what)), 0);
    }
    for (const QString& folder : {data, appPaths().cacheDir()})
      EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.part-*")}, QDir::Files), QStringList())
          << "a temporary stayed";

    testing_support::LogCapture log;
    writer.write();
    EXPECT_GT(QFileInfo(path).size(), 0);
    EXPECT_EQ(
        log.count(QStringLiteral("mezalo.files: written: ") + QString::fromUtf8(writer.what) + QLatin1Char(' ') + path),
        1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
  }
  // The QR picture's refusal said the disk was full, in the cashier's words.
  bool said = false;
  for (const auto& snack : ui.snacks) said = said || (snack.isError && snack.text == outOfSpaceMessage());
  EXPECT_TRUE(said);
}

}  // namespace written_files_test

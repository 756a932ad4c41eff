// A file is written whole or not at all, and the log says which: each way of
// writing one (bytes, a device drawn into, a library writing to a path) on a
// disk with room, on one that fills during the write, and on a full one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "platform/whole_file.h"
#include "support/full_files.h"
#include "support/log_capture.h"
#include "support/temp_paths.h"

using mezalo::Result;

namespace {

QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// The temporaries left in the folder.
QStringList leftovers(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden);
}

// The three ways a file is written, each given the same bytes.
using Writer = std::function<Result<QString>(const QString& path, const QByteArray& bytes)>;
struct Way {
  const char* name;
  Writer write;
};

const Way kWays[] = {
    {"bytes", [](const QString& path,
                 const QByteArray& bytes) { return mezalo::writeWholeFile(path, bytes, QStringLiteral("a picture")); }},
    {"drawn into a device",
     [](const QString& path, const QByteArray& bytes) {
       // A writer that hands its bytes over in small pieces and does not
       // look at what the device answers (as a PDF writer does).
       return mezalo::writeWholeFile(path, QStringLiteral("a picture"), [&](QIODevice& out) -> Result<void> {
         for (qsizetype at = 0; at < bytes.size(); at += 100) out.write(bytes.mid(at, 100));
         return {};
       });
     }},
    {"a library writing to a path",
     [](const QString& path, const QByteArray& bytes) {
       return mezalo::writeWholeFileThrough(
           path, QStringLiteral("a picture"), [&](const QString& temporary) -> Result<void> {
             // C stdio, as libxlsxwriter writes.
             std::FILE* f = std::fopen(QFile::encodeName(temporary).constData(), "wb");
             if (!f) return mezalo::failure(mezalo::Error::Kind::Io, "cannot open");
             const bool whole =
                 std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), f) == std::size_t(bytes.size());
             const bool closed = std::fclose(f) == 0;
             if (!whole || !closed) return mezalo::failure(mezalo::Error::Kind::Io, "short write");
             return {};
           });
     }},
};

TEST(WholeFile, IsWrittenWholeOrNotAtAllAndTheLogSaysWhich) {
  testing_support::TempPaths paths;
  const QString folder = paths.root() + QStringLiteral("/files");
  const QByteArray before("the picture of last week");
  // 70 KiB: more than Qt's buffer and than the room of the disk that fills.
  QByteArray bytes(70 * 1024, 'x');
  for (int i = 0; i < bytes.size(); i += 997) bytes[i] = char('a' + i % 26);

  const struct {
    const char* disk;
    int room;  // bytes a file may hold; -1: as much as it needs
  } disks[] = {{"with room", -1}, {"that fills during the write", 4096}, {"full", 0}};

  for (const Way& way : kWays) {
    for (const auto& disk : disks) {
      SCOPED_TRACE(std::string(way.name) + ", a disk " + disk.disk);
      const QString path = folder + QStringLiteral("/table_7.png");
      ASSERT_TRUE(mezalo::writeWholeFile(path, before, QStringLiteral("the old picture")));
      testing_support::LogCapture log;
      Result<QString> written;
      {
        std::optional<testing_support::FullFiles> full;
        if (disk.room >= 0) full.emplace(rlim_t(disk.room));
        written = way.write(path, bytes);
      }
      if (disk.room < 0) {
        ASSERT_TRUE(written) << written.error().message.toStdString();
        EXPECT_EQ(*written, path);
        EXPECT_EQ(contentOf(path), bytes);
        EXPECT_EQ(
            log.count(QStringLiteral("mezalo.files: written: a picture ") + path + QStringLiteral(" (71680 bytes)")), 1)
            << log.lines().join(QLatin1Char('\n')).toStdString();
      } else {
        ASSERT_FALSE(written);
        EXPECT_TRUE(mezalo::isNoRoomLeft(written.error())) << written.error().message.toStdString();
        // What stood there before stands, whole.
        EXPECT_EQ(contentOf(path), before);
        EXPECT_EQ(log.count(QStringLiteral("mezalo.files: not written: a picture ") + path), 1)
            << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(log.count(QStringLiteral("mezalo.files: written: a picture")), 0);
      }
      EXPECT_EQ(leftovers(folder), QStringList());
      QFile::remove(path);
    }
  }
}

TEST(WholeFile, AFileGivenUpOrNeverCommittedLeavesNothingAndAKilledRunsTemporaryIsRemoved) {
  testing_support::TempPaths paths;
  const QString folder = paths.root() + QStringLiteral("/data");
  const QString path = folder + QStringLiteral("/downloaded_file.json");
  testing_support::LogCapture log;
  {
    mezalo::WholeFile file(path, QStringLiteral("the downloaded backup"), mezalo::WholeFile::Access::OwnerOnly);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("{\"orders\":["));
    EXPECT_EQ(leftovers(folder).size(), 1);
    EXPECT_EQ(QFileInfo(folder + QLatin1Char('/') + leftovers(folder).first()).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
  }  // the download stopped
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(leftovers(folder), QStringList());
  EXPECT_EQ(log.count(QStringLiteral("not written: the downloaded backup ") + path +
                      QStringLiteral(" - its writing stopped before its end")),
            1);

  // A run killed during its write left its temporary; the next one removes
  // it, and never the temporary of a write of its own under way.
  QFile killed(folder + QStringLiteral("/downloaded_file.json.part-999999-1"));
  ASSERT_TRUE(killed.open(QIODevice::WriteOnly));
  killed.write("{\"orders\":[{\"id\":1}");
  killed.close();
  mezalo::WholeFile current(path, QStringLiteral("the downloaded backup"));
  ASSERT_TRUE(current.open());
  EXPECT_EQ(mezalo::WholeFile::removeUnfinished(path), 1);
  EXPECT_EQ(leftovers(folder).size(), 1);  // the current one
  ASSERT_TRUE(current.write("{}"));
  ASSERT_TRUE(current.commit());
  EXPECT_EQ(contentOf(path), QByteArray("{}"));
  EXPECT_EQ(leftovers(folder), QStringList());
}

}  // namespace

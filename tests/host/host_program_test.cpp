// The real host program (offscreen), started from copies of it: with the real
// application module, with none, with one of another interface version, and
// with the probe module, which records what the host hands it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "host_programs.h"
#include "mezalo_engine.h"
#include "support/wait.h"

namespace {

using host_test::HostCopy;
using host_test::StandInService;
using testing_support::waitUntil;

// A log line's beginning: its time to the millisecond, the zone, the level.
const QRegularExpression kTimedLine(
    QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} \\S+ (debug|info|warning|critical|fatal) "));

// An environment of throwaway folders and a service address that answers
// nothing unless a test points it at the stand-in.
QProcessEnvironment isolatedEnvironment(const QString& home) {
  // Keeps the caller's environment, so that the program still starts as usual here; insert()
  // replaces a key that is already there, so the values below win.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The home folder and the three XDG folders all lie under `home`, which keeps the data and
  // settings of whoever runs the tests out of play.
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
  env.insert(QStringLiteral("MEZALO_API_URL"), QStringLiteral("http://127.0.0.1:9"));
  env.insert(QStringLiteral("MEZALO_SOCKET_URL"), QStringLiteral("ws://127.0.0.1:9"));
  return env;
}

// The host has to find its module from where the program lies. Its own "data" folder links to the
// real module, while the working directory offers one of the wrong version; a lookup by working
// directory would pick that one and bring up the "Cannot load" line refused at the end.
TEST(HostProgram, StartedElsewhereFindsItsModuleAndShowsTheSignInPage) {
  HostCopy host;
  ASSERT_TRUE(host.valid());
  ASSERT_TRUE(host.placeModule(QStringLiteral(MEZALO_APP_MODULE)));
  StandInService service;
  ASSERT_TRUE(service.start());

  // The working directory holds a "data/app.so" of its own, which is never
  // loaded.
  QTemporaryDir elsewhere;
  // QFile::copy makes no folders, so "data" has to exist before the module is copied into it.
  QDir(elsewhere.path()).mkpath(QStringLiteral("data"));
  ASSERT_TRUE(
      QFile::copy(QStringLiteral(MEZALO_WRONG_VERSION_MODULE), elsewhere.filePath(QStringLiteral("data/app.so"))));
  QProcessEnvironment env = isolatedEnvironment(elsewhere.filePath(QStringLiteral("home")));
  env.insert(QStringLiteral("MEZALO_API_URL"), service.apiUrl());
  env.insert(QStringLiteral("MEZALO_SOCKET_URL"), service.socketUrl());

  QProcess program;
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(elsewhere.path());
  // Standard output and standard error come back as one text, so the check of each line's time
  // covers both.
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(host.program(), {});
  QString out;
  // readAll() hands over just what came since the last poll, hence the appending to `out`. The
  // wait also ends when the program stops, so an early failure does not take the full minute;
  // `shown` can therefore be true without the two texts, and both are checked again below.
  const bool shown = waitUntil(
      [&] {
        out += QString::fromUtf8(program.readAll());
        return (out.contains(QStringLiteral("first frame drawn")) && out.contains(QStringLiteral("page /sign-in"))) ||
               program.state() == QProcess::NotRunning;
      },
      60000);
  // The program has no reason to end by itself here, so it is killed, then waited for, before its
  // QProcess goes out of scope.
  program.kill();
  program.waitForFinished(5000);
  ASSERT_TRUE(shown) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("first frame drawn"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("page /sign-in"))) << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("Cannot load"))) << out.toStdString();
  // Every line the program wrote carries its time, from the first.
  for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    EXPECT_TRUE(kTimedLine.match(line).hasMatch()) << line.toStdString();
}

// Both cases have to end the same way: exit code 1 and one critical line that starts with the
// module's path and ends with the reason.
TEST(HostProgram, AMissingOrForeignModuleEndsTheProgramWithOneLineNamingIt) {
  struct Case {
    const char* module;  // none: no module file
    QString reason;
  };
  // The foreign module reports the interface version plus one. Were the interface at version 3,
  // the line would have to end in "is version 4, this program needs 3".
  const Case cases[] = {
      {nullptr, QStringLiteral("No such file or directory")},
      {MEZALO_WRONG_VERSION_MODULE, QStringLiteral("its engine interface is version %1, this program needs %2")
                                        .arg(MEZALO_ENGINE_INTERFACE_VERSION + 1)
                                        .arg(MEZALO_ENGINE_INTERFACE_VERSION)},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case: the first needs a "data" folder without app.so, and QFile::copy
    // in the second would refuse to overwrite a file left there.
    HostCopy host;
    ASSERT_TRUE(host.valid());
    if (c.module) {
      ASSERT_TRUE(host.placeModule(QString::fromUtf8(c.module), true));
    }
    QProcess program;
    // The throwaway home is the copy's own folder, which goes away together with `host` at the end
    // of the turn.
    program.setProcessEnvironment(isolatedEnvironment(host.folder()));
    program.start(host.program(), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    // Skipping empty parts drops the piece after the final line break, so a single line that ends
    // in one still counts as one.
    const QStringList lines =
        QString::fromUtf8(program.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    // An assertion, as first() below needs a list that is not empty.
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    const QRegularExpressionMatch timed = kTimedLine.match(lines.first());
    ASSERT_TRUE(timed.hasMatch()) << lines.first().toStdString();
    // Group 1 of the pattern is the level, its only captured group.
    EXPECT_EQ(timed.captured(1), QStringLiteral("critical"));
    // The pattern is anchored at the start and takes in the space after the level, so its length
    // is where the message begins. With a zone of five characters that is 10 + 1 + 12 + 1 + 5 + 1
    // + 8 + 1 = 39 for a critical line.
    EXPECT_TRUE(lines.first()
                    .mid(timed.capturedLength())
                    .startsWith(QStringLiteral("Cannot load the application module ") + host.modulePath() +
                                QStringLiteral(": ")))
        << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith(c.reason)) << lines.first().toStdString();
  }
}

// Were the host linked to the module, the loader would look for it before main() runs, and the
// host could not report a missing one itself.
TEST(HostProgram, IsNotLinkedToTheModule) {
  QProcess ldd;
  ldd.start(QStringLiteral("ldd"), {QStringLiteral(MEZALO_HOST_PROGRAM)});
  ASSERT_TRUE(ldd.waitForFinished(30000));
  const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
  // Shows that ldd really listed the libraries; with empty output the check below would pass
  // without proving anything.
  EXPECT_TRUE(libraries.contains(QStringLiteral("libQt6Widgets"))) << libraries.toStdString();
  EXPECT_FALSE(libraries.contains(QStringLiteral("app.so"))) << libraries.toStdString();
}

// The probe's report: "key=value" lines in the order written.
QList<std::pair<QString, QString>> readReport(const QString& path) {
  QFile file(path);
  QList<std::pair<QString, QString>> entries;
  // A report that cannot be opened reads as an empty one, so the checks on it fail with "(0
  // values)" or an empty list.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return entries;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    // Splits at the first "=", so a value may hold more of them; "frame=" gives the key "frame"
    // and an empty value.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    entries.append({line.left(eq), line.mid(eq + 1)});
  }
  return entries;
}

// Keeps the order of the report, which the tests on arguments and channels compare as well.
QStringList valuesOf(const QList<std::pair<QString, QString>>& report, const QString& key) {
  QStringList values;
  for (const auto& [k, v] : report)
    if (k == key) values.append(v);
  return values;
}

// For a key that must occur exactly once. A missing or repeated key gives "(0 values)" or "(2
// values)", which fails the comparison and tells what went wrong.
QString valueOf(const QList<std::pair<QString, QString>>& report, const QString& key) {
  const QStringList values = valuesOf(report, key);
  return values.size() == 1 ? values.first() : QStringLiteral("(%1 values)").arg(values.size());
}

// Merges the lines of several keys in the order written, so that a test can check how they follow
// one another: "register=printing" becomes "register printing", and "frame=" becomes "frame".
QStringList keysIn(const QList<std::pair<QString, QString>>& report, const QStringList& keys) {
  QStringList picked;
  for (const auto& [k, v] : report)
    if (keys.contains(k)) picked.append(v.isEmpty() ? k : k + QLatin1Char(' ') + v);
  return picked;
}

// The probe writes its report while the host runs and closes the window after the first frame, so
// this host ends by itself. The report is read after that, when it is complete.
TEST(HostProgram, HandsTheModuleItsPathsAndArgumentsRegistersThePluginsInOrderAndEndsWithZero) {
  HostCopy host;
  ASSERT_TRUE(host.valid());
  ASSERT_TRUE(host.placeModule(QStringLiteral(MEZALO_PROBE_MODULE), true));
  QTemporaryDir elsewhere;
  QProcessEnvironment env = isolatedEnvironment(elsewhere.filePath(QStringLiteral("home")));
  const QString reportPath = elsewhere.filePath(QStringLiteral("report.txt"));
  // The name the probe's note() looks up; the module runs inside the host and so sees the host's
  // environment.
  env.insert(QStringLiteral("MEZALO_PROBE_REPORT"), reportPath);

  QProcess program;
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(elsewhere.path());
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(host.program(), {QStringLiteral("a"), QStringLiteral("b c")});
  // No kill here: the exit code after the window's close is part of what is tested.
  ASSERT_TRUE(program.waitForFinished(60000));
  const QString out = QString::fromUtf8(program.readAll());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << out.toStdString();
  EXPECT_EQ(program.exitCode(), 0) << out.toStdString();

  const auto report = readReport(reportPath);
  // Expected paths start from the copy's folder, not from the working directory, which is a
  // different one on purpose.
  const QString data = host.folder() + QStringLiteral("/data/");
  EXPECT_EQ(valueOf(report, QStringLiteral("assets_path")), data + QStringLiteral("assets"));
  EXPECT_EQ(valueOf(report, QStringLiteral("icu_data_path")), data + QStringLiteral("icudtl.dat"));
  EXPECT_EQ(valueOf(report, QStringLiteral("module_path")), data + QStringLiteral("app.so"));
  // The probe writes "(none)" for a null entry point, so this checks that the host names none.
  EXPECT_EQ(valueOf(report, QStringLiteral("entry_point")), QStringLiteral("(none)"));
  // The program's own name is not counted, and "b c" stays one argument in spite of its space.
  EXPECT_EQ(valueOf(report, QStringLiteral("argc")), QStringLiteral("2"));
  EXPECT_EQ(valuesOf(report, QStringLiteral("argument")), (QStringList{QStringLiteral("a"), QStringLiteral("b c")}));
  // Read from the composition root after the first frame, so it shows the arguments reaching the
  // application and not just the engine's properties.
  EXPECT_EQ(valuesOf(report, QStringLiteral("application_argument")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b c")}));

  // The three keys are read together to pin how they interleave: a registrar is fetched right
  // before its plug-in is registered. For cloud_core the host adds a channel to the registrar
  // instead of calling a register function.
  EXPECT_EQ(keysIn(report, {QStringLiteral("registrar"), QStringLiteral("register"), QStringLiteral("add_channel")}),
            (QStringList{QStringLiteral("registrar connectivity"), QStringLiteral("register connectivity"),
                         QStringLiteral("registrar file_selector"), QStringLiteral("register file_selector"),
                         QStringLiteral("registrar cloud_core"), QStringLiteral("add_channel mezalo/cloud_core"),
                         QStringLiteral("registrar notifications"), QStringLiteral("register notifications"),
                         QStringLiteral("registrar permissions"), QStringLiteral("register permissions"),
                         QStringLiteral("registrar printing"), QStringLiteral("register printing"),
                         QStringLiteral("registrar url_launcher"), QStringLiteral("register url_launcher")}));
  // The channels the engine itself lists after the first frame, in the order of the registrations
  // above.
  EXPECT_EQ(valuesOf(report, QStringLiteral("channel")),
            (QStringList{QStringLiteral("mezalo/connectivity"), QStringLiteral("mezalo/file_selector"),
                         QStringLiteral("mezalo/cloud_core"), QStringLiteral("mezalo/notifications"),
                         QStringLiteral("mezalo/permissions"), QStringLiteral("mezalo/printing"),
                         QStringLiteral("mezalo/url_launcher")}));

  // The seams wait for their plug-ins, then hold the Qt implementations.
  EXPECT_EQ(valueOf(report, QStringLiteral("printers_seam_before_plugins")), QStringLiteral("no"));
  EXPECT_EQ(valueOf(report, QStringLiteral("printers_seam")), QStringLiteral("yes"));
  EXPECT_EQ(valueOf(report, QStringLiteral("notifier_seam")), QStringLiteral("yes"));
  EXPECT_EQ(valueOf(report, QStringLiteral("connectivity_seam")), QStringLiteral("yes"));
  // The probe gets this by asking over the permissions channel, so an answer also needs that
  // plug-in in place.
  EXPECT_EQ(valueOf(report, QStringLiteral("permission_camera")), QStringLiteral("granted"));

  // Shown after the first frame, titled, the view over the whole window.
  EXPECT_EQ(keysIn(report, {QStringLiteral("view_controller"), QStringLiteral("next_frame_callback"),
                            QStringLiteral("force_redraw"), QStringLiteral("frame"), QStringLiteral("destroy"),
                            QStringLiteral("destroyed")}),
            (QStringList{QStringLiteral("view_controller 1280x720"), QStringLiteral("next_frame_callback"),
                         QStringLiteral("force_redraw"), QStringLiteral("frame"), QStringLiteral("destroy"),
                         QStringLiteral("destroyed")}));
  EXPECT_EQ(valueOf(report, QStringLiteral("window_title")), QStringLiteral("mezalo_vendor"));
  EXPECT_EQ(valueOf(report, QStringLiteral("window_visible")), QStringLiteral("yes"));
  EXPECT_EQ(valueOf(report, QStringLiteral("window_size")), QStringLiteral("1280x720"));
  // The view's geometry equals the window's own rectangle: same size, placed at 0,0.
  EXPECT_EQ(valueOf(report, QStringLiteral("view_fills_window")), QStringLiteral("yes"));
}

}  // namespace

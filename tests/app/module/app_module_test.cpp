// The module's side of the engine interface, called as the host calls it:
// the engine is the application with its command line, the view holds the
// session's window and reports frames, the plug-ins bind their seams through
// the composition root, and a font installed meanwhile is found on reload.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include "app_module.h"
#include "composition_root.h"
#include "platform/app_settings.h"
#include "platform/qt_printer_service.h"
#include "printing/printer_service.h"
#include "support/wait.h"
#include "view/main_window.h"

namespace {

using testing_support::waitUntil;

// Holds one engine with its view controller per test. SetUp() leaves both null, because each test
// picks its own arguments and size by calling start(). A test that destroys the controller itself
// must also null the member, since TearDown() passes on whatever it still holds.
class ModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The application's folders in a throwaway home; a service that answers
    // nothing.
    ASSERT_TRUE(home.isValid());
    savedHome = qgetenv("HOME");
    // The environment is changed before the settings are loaded at the end of SetUp() and before
    // start() makes an engine, so both run with the throwaway values.
    qputenv("HOME", home.path().toUtf8());
    qputenv("MEZALO_API_URL", "http://127.0.0.1:9");
    qputenv("MEZALO_SOCKET_URL", "ws://127.0.0.1:9");
    mezalo::setServiceSettings(mezalo::ServiceSettings::load());
  }

  void TearDown() override {
    // Null when the test has already destroyed its controller. HOME is put back last, after the
    // events left over from the destruction have run.
    mezalo::module::destroyViewController(controller);
    testing_support::pumpEvents();
    qputenv("HOME", savedHome);
  }

  // The engine and its view, as the host makes them.
  void start(std::vector<const char*> arguments = {}, int width = 640, int height = 480) {
    MezaloEngineProperties properties{};
    // createEngine() refuses a size that differs from its own, as the first test shows with one
    // byte less, so this must be set before the call.
    properties.struct_size = sizeof(properties);
    properties.assets_path = "/nowhere/data/assets";
    properties.icu_data_path = "/nowhere/data/icudtl.dat";
    properties.module_path = "/nowhere/data/app.so";
    properties.entry_point_argc = static_cast<int>(arguments.size());
    // The pointer array lives only until start() returns, yet the first test reads the arguments
    // afterwards, so the engine has to keep its own copy. No arguments means a count of 0 and a
    // null array.
    properties.entry_point_argv = arguments.empty() ? nullptr : arguments.data();
    engine = mezalo::module::createEngine(&properties);
    ASSERT_NE(engine, nullptr);
    controller = mezalo::module::createViewController(width, height, engine);
    ASSERT_NE(controller, nullptr);
    view = mezalo::module::widgetOf(mezalo::module::viewOf(controller));
    ASSERT_NE(view, nullptr);
  }

  QTemporaryDir home;
  QByteArray savedHome;
  MezaloEngineRef engine = nullptr;
  MezaloViewControllerRef controller = nullptr;
  // Not owned here: it is deleted with the controller and must not be used after that.
  QWidget* view = nullptr;
};

TEST_F(ModuleTest, TheEngineIsTheApplicationWithExactlyTheHostsArguments) {
  QCoreApplication* hostsApplication = QCoreApplication::instance();
  // One argument holds a space and one is not ASCII: the first must not be split, the second must
  // survive the conversion from UTF-8.
  start({"a", "b c", "سلام"});
  EXPECT_EQ(QCoreApplication::instance(), hostsApplication);  // taken, not made again
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("mezalo_vendor"));
  EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(mezalo::module::rootOf(engine)->arguments(),
            (QStringList{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("سلام")}));
  EXPECT_EQ(mezalo::module::engineOf(controller), engine);

  // Properties of another layout or an unknown entry point make no engine.
  MezaloEngineProperties properties{};
  properties.struct_size = sizeof(properties) - 1;
  EXPECT_EQ(mezalo::module::createEngine(&properties), nullptr);
  // The right size again, so that the entry point alone is the reason for the refusal. start()
  // leaves that field null, which is accepted.
  properties.struct_size = sizeof(properties);
  properties.entry_point = "other";
  EXPECT_EQ(mezalo::module::createEngine(&properties), nullptr);
  EXPECT_EQ(mezalo::module::createEngine(nullptr), nullptr);
}

TEST_F(ModuleTest, TheViewHoldsTheSessionsWindowAndReportsTheNextFrameOnce) {
  start({}, 700, 500);
  EXPECT_EQ(view->size(), QSize(700, 500));
  EXPECT_EQ(mezalo::module::nativeWindowOf(mezalo::module::viewOf(controller)), static_cast<void*>(view));
  QPointer<mezalo::MainWindow> window = mezalo::module::rootOf(engine)->session().window();
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(window->parentWidget(), view);

  int frames = 0;
  // Captures nothing; the count travels through the untyped pointer, so `frames` must outlive any
  // callback still registered.
  auto count = [](void* counter) { ++*static_cast<int*>(counter); };
  mezalo::module::setNextFrameCallback(engine, count, &frames);
  // Hidden (the host shows its window after the first frame): drawn off screen.
  mezalo::module::forceRedraw(controller);
  ASSERT_TRUE(waitUntil([&] { return frames == 1; }));
  mezalo::module::forceRedraw(controller);
  testing_support::pumpEvents();
  EXPECT_EQ(frames, 1);  // called once, then dropped

  // Shown: the next paint on screen.
  view->show();
  // The paints caused by showing the view run before the callback is set again, so they are not
  // counted.
  testing_support::pumpEvents();
  mezalo::module::setNextFrameCallback(engine, count, &frames);
  mezalo::module::forceRedraw(controller);
  ASSERT_TRUE(waitUntil([&] { return frames == 2; }));

  // Destroyed: the window, the view and the seams go with the engine.
  QPointer<QWidget> watchedView = view;
  // Registered but never followed by a redraw: if destruction did not drop it, the count could
  // reach 3 in the last check.
  mezalo::module::setNextFrameCallback(engine, count, &frames);
  // Nulls the member so TearDown() does not destroy the controller twice. The two checks below run
  // before any event is pumped, so a deletion merely queued would fail them.
  mezalo::module::destroyViewController(std::exchange(controller, nullptr));
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(watchedView.isNull());
  testing_support::pumpEvents();
  EXPECT_EQ(frames, 2);
}

TEST_F(ModuleTest, PlugInsBindTheirSeamsThroughTheRootAndAttachTheirChannels) {
  start();
  EXPECT_NE(dynamic_cast<mezalo::FakePrinterService*>(&mezalo::printerService()), nullptr);
  MezaloPluginRegistrarRef printing = mezalo::module::registrarFor(engine, "printing");
  // Asking again under the same name gives the same registrar, not a second one.
  EXPECT_EQ(mezalo::module::registrarFor(engine, "printing"), printing);
  mezalo::module::registerPrinting(printing);
  EXPECT_NE(dynamic_cast<mezalo::QtPrinterService*>(&mezalo::printerService()), nullptr);

  mezalo::module::registerPermissions(mezalo::module::registrarFor(engine, "permissions"));
  EXPECT_EQ(mezalo::module::ask(engine, QStringLiteral("mezalo/permissions"), QStringLiteral("notifications")),
            QStringLiteral("granted"));
  mezalo::module::registerFileSelector(mezalo::module::registrarFor(engine, "file_selector"));
  mezalo::module::addChannel(mezalo::module::registrarFor(engine, "cloud_core"), "mezalo/cloud_core");
  // Compared as a whole, so the channels must be listed once each and in the order they were
  // attached.
  EXPECT_EQ(mezalo::module::channelsOf(engine),
            (QStringList{QStringLiteral("mezalo/printing"), QStringLiteral("mezalo/permissions"),
                         QStringLiteral("mezalo/file_selector"), QStringLiteral("mezalo/cloud_core")}));
  // This channel was attached by name only, with nothing to answer it, so the reply is empty.
  EXPECT_TRUE(mezalo::module::ask(engine, QStringLiteral("mezalo/cloud_core"), QStringLiteral("x")).isEmpty());
}

// A copy of a system font under a family name no machine has.
QByteArray renamedFont(const QString& file, const QString& from, const QString& to) {
  QFile font(file);
  if (!font.open(QIODevice::ReadOnly)) return {};
  QByteArray data = font.readAll();
  // A font's name table may hold the family as big-endian UTF-16 or as single bytes, so both forms
  // are replaced. "N" becomes the bytes 00 4E.
  auto utf16be = [](const QString& text) {
    QByteArray bytes;
    for (QChar c : text)
      bytes.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xFF));
    return bytes;
  };
  // The two names must be equally long, or the offsets inside the font would no longer fit: "Noto
  // Sans" and "Mezo Test" both have 9 characters, 18 bytes in UTF-16.
  data.replace(utf16be(from), utf16be(to));
  data.replace(from.toLatin1(), to.toLatin1());
  return data;
}

TEST_F(ModuleTest, ReloadingTheFontsFindsAFontInstalledWhileRunning) {
  start();
  const QString source = QStringLiteral("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
  if (!QFile::exists(source)) GTEST_SKIP() << "fonts-noto-core is not installed";
  // The system's fonts and one folder of our own.
  QTemporaryDir fonts;
  QDir(fonts.path()).mkpath(QStringLiteral("fonts"));
  QFile config(fonts.filePath(QStringLiteral("fonts.conf")));
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  config.write(QStringLiteral("<?xml version=\"1.0\"?><fontconfig>"
                              "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                              "<dir>%1/fonts</dir><cachedir>%1/cache</cachedir></fontconfig>")
                   .arg(fonts.path())
                   .toUtf8());
  config.close();
  const QByteArray savedConfig = qgetenv("FONTCONFIG_FILE");
  qputenv("FONTCONFIG_FILE", config.fileName().toUtf8());
  mezalo::module::reloadSystemFonts(engine);
  const QString family = QStringLiteral("Mezo Test");
  // The starting point: the family is unknown under the new configuration, so finding it later can
  // only come from the installed file.
  EXPECT_FALSE(QFontDatabase::families().contains(family));

  QFile installed(fonts.filePath(QStringLiteral("fonts/mezo-test.ttf")));
  ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
  installed.write(renamedFont(source, QStringLiteral("Noto Sans"), family));
  // Closing writes the buffered bytes out, so the reload reads a complete font.
  installed.close();
  // The file alone changes nothing; the family list stays as it was until the reload.
  EXPECT_FALSE(QFontDatabase::families().contains(family));
  mezalo::module::reloadSystemFonts(engine);
  EXPECT_TRUE(QFontDatabase::families().contains(family));
  // The bundled fonts stay.
  EXPECT_FALSE(QFontDatabase::applicationFontFamilies(0).isEmpty());

  // Empty is taken as not set before, so the variable is removed rather than left empty.
  if (savedConfig.isEmpty())
    qunsetenv("FONTCONFIG_FILE");
  else
    qputenv("FONTCONFIG_FILE", savedConfig);
  // Later tests share this process, so the fonts are read again before the temporary folder is
  // deleted at the end of the test.
  mezalo::module::reloadSystemFonts(engine);
  EXPECT_FALSE(QFontDatabase::families().contains(family));
}

}  // namespace

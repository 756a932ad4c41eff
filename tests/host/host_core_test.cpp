// The host's platform-neutral core, driven through a fake window system and a
// fake engine: arguments, scaling, the title bar, the main window's opening,
// messages and closing, and the module's functions looked up by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>

#include "core/arguments.h"
#include "core/engine_module.h"
#include "core/host_window.h"
#include "fakes.h"

namespace {

using host_test::FakeEngine;
using host_test::FakeWindowSystem;
using host_test::Log;

// The entries of `log` that start with one of `prefixes`, in order.
Log only(const Log& log, std::initializer_list<std::string> prefixes) {
  // Prefixes match at the start of a line only, which is why callers write "register " with its
  // space to keep the entry apart from "registerWindowClass".
  Log picked;
  for (const std::string& line : log)
    for (const std::string& prefix : prefixes)
      if (line.rfind(prefix, 0) == 0) {
        picked.push_back(line);
        // Without the break, a line matching two prefixes would be picked twice.
        break;
      }
  return picked;
}

// Position of the first entry equal to the whole text, or -1. Unlike only(), a prefix is not
// enough, so entries that carry figures must be given in full.
std::ptrdiff_t indexOf(const Log& log, const std::string& entry) {
  const auto it = std::find(log.begin(), log.end(), entry);
  return it == log.end() ? -1 : it - log.begin();
}

TEST(HostArguments, ConvertsUtf16ToUtf8AndEmptiesInvalidText) {
  // UTF-16 surrogates are valid only as a high one followed by a low one. Here a high one stands
  // before a letter, and below a low one follows a letter; each makes the whole text come out
  // empty, including the valid "a".
  const char16_t loneSurrogate[] = {0xD800, u'a', 0};
  const char16_t loneLowSurrogate[] = {u'a', 0xDC00, 0};
  // The pair decodes as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four bytes in UTF-8.
  const char16_t pair[] = {0xD83D, 0xDE00, 0};  // U+1F600
  struct Case {
    const char16_t* in;
    std::string out;
  };
  const Case cases[] = {
      {nullptr, ""},
      {u"", ""},
      {u"--verbose", "--verbose"},
      {u"سلام دنیا", "سلام دنیا"},
      {pair, "\xF0\x9F\x98\x80"},
      {loneSurrogate, ""},
      {loneLowSurrogate, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(host::toUtf8(c.in), c.out);
}

TEST(HostArguments, PassEverythingAfterTheProgramNameInOrder) {
  const char* alone[] = {"mezalo_vendor", nullptr};
  // The count excludes the closing null pointer, as in main, so a count of 1 means the program
  // name alone.
  EXPECT_TRUE(host::collectArguments(1, alone).empty());
  const char* two[] = {"mezalo_vendor", "a", "b c", nullptr};
  EXPECT_EQ(host::collectArguments(3, two), (std::vector<std::string>{"a", "b c"}));
  // Text that is not UTF-8 keeps its place, empty.
  const char* invalid[] = {"mezalo_vendor", "\xC0\xAF", "سلام", "\xED\xA0\x80", nullptr};
  // C0 AF is an overlong form and ED A0 80 encodes a surrogate, both ill-formed in UTF-8. They
  // become empty strings instead of vanishing, so the arguments after them keep their positions.
  EXPECT_EQ(host::collectArguments(4, invalid), (std::vector<std::string>{"", "سلام", ""}));
}

// The factor is dpi / 96. At 120 the origin 10 becomes 12.5 and is cut to 12; at 168 it becomes
// 17.5 and is cut to 17, where rounding would give 18. The sizes come out whole, such as 1280 *
// 1.75 = 2240.
TEST(HostScaling, OriginAndSizeFollowTheMonitorsDpiTruncated) {
  const std::map<std::uint32_t, host::WindowGeometry> expected = {
      {96, {10, 10, 1280, 720}},
      {120, {12, 12, 1600, 900}},
      {144, {15, 15, 1920, 1080}},
      {168, {17, 17, 2240, 1260}},
  };
  for (const auto& [dpi, geometry] : expected)
    EXPECT_EQ(host::scaledWindowGeometry({10, 10}, {1280, 720}, dpi), geometry) << dpi;
}

// Gives each test its own log, engine and window system. The count of live windows is static in
// host::Window, so it is the one thing here that could carry over from test to test.
class HostWindowTest : public ::testing::Test {
protected:
  // Runs after the test body's locals are gone, so a window still counted here was leaked.
  void TearDown() override { EXPECT_EQ(host::Window::liveWindows(), 0); }

  host::EngineProject project() {
    host::EngineProject p(std::filesystem::path("/opt/mezalo") / "data");
    p.arguments = {"a", "b c"};
    return p;
  }

  // Must be declared before the two fakes, which keep references to it and are destroyed first.
  Log log;
  FakeEngine engine{log};
  FakeWindowSystem system{log};
};

TEST_F(HostWindowTest, TitleBarFollowsTheAppThemeAtOpeningAndOnEveryColourisationChange) {
  const std::pair<std::optional<std::uint32_t>, Log> cases[] = {
      {0u, {"darkTitleBar true"}},
      {1u, {"darkTitleBar false"}},
      {std::nullopt, {}},
  };
  for (const auto& [value, expected] : cases) {
    log.clear();
    system.appsUseLightTheme = value;
    // Lives for one round only, so each theme value is seen by a freshly opened window.
    host::Window window(system, engine);
    ASSERT_TRUE(window.open(L"w", {10, 10}, {100, 100}));
    // When the theme cannot be read, the title bar is left alone instead of being set to a
    // default.
    EXPECT_EQ(only(log, {"darkTitleBar"}), expected);
  }

  host::Window window(system, engine);
  // Opens light, so the "darkTitleBar true" below can only come from the message.
  system.appsUseLightTheme = 1;
  ASSERT_TRUE(window.open(L"w", {10, 10}, {100, 100}));
  log.clear();
  system.appsUseLightTheme = 0;  // the user switched apps to dark
  EXPECT_EQ(system.send(window.handle(), {host::message::kColorisationChanged, 0, 0}), 0);
  system.appsUseLightTheme = std::nullopt;
  system.send(window.handle(), {host::message::kColorisationChanged, 0, 0});
  // Compares the whole log: each message causes one fresh read, the failed read sets nothing, and
  // neither message reaches the default handling.
  EXPECT_EQ(log, (Log{"readAppsUseLightTheme", "darkTitleBar true", "readAppsUseLightTheme"}));
}

TEST_F(HostWindowTest, OpensScaledAndHiddenStartsTheEngineAndShowsAfterTheFirstFrame) {
  // Must be set before open. At 144 the factor is 1.5, so 10,10 becomes 15,15 and 1280x720 becomes
  // 1920x1080.
  engine.dpi = 144;
  host::HostWindow window(system, engine, project());
  ASSERT_TRUE(window.open(L"mezalo_vendor", {10, 10}, {1280, 720}));

  ASSERT_TRUE(engine.project);
  EXPECT_EQ(engine.project->assetsPath, std::filesystem::path("/opt/mezalo/data/assets"));
  EXPECT_EQ(engine.project->icuDataPath, std::filesystem::path("/opt/mezalo/data/icudtl.dat"));
  EXPECT_EQ(engine.project->modulePath, std::filesystem::path("/opt/mezalo/data/app.so"));
  EXPECT_TRUE(engine.project->entryPoint.empty());
  EXPECT_EQ(engine.project->arguments, (std::vector<std::string>{"a", "b c"}));

  // The window exists before the engine starts, because the view's size comes from its client
  // area: 1264x681 is the fake's fixed client size, not the scaled window size.
  EXPECT_EQ(only(log, {"monitorAt", "createWindow", "createEngine", "createViewController"}),
            (Log{"monitorAt 10,10", "createWindow mezalo_vendor 15,15 1920x1080", "createEngine",
                 "createViewController 1264x681"}));
  // Checks that each plugin gets a registrar under its own name and in this order. cloud_core is
  // the exception that gets a channel and no module plugin.
  EXPECT_EQ(
      only(log, {"registrar ", "register ", "channel "}),
      (Log{"registrar connectivity", "register connectivity with connectivity", "registrar file_selector",
           "register file_selector with file_selector", "registrar cloud_core", "channel cloud_core mezalo/cloud_core",
           "registrar notifications", "register notifications with notifications", "registrar permissions",
           "register permissions with permissions", "registrar printing", "register printing with printing",
           "registrar url_launcher", "register url_launcher with url_launcher"}));
  // Then the view is embedded over the client area with the focus, and the
  // callback set before the forced redraw.
  const Log tail(log.begin() + indexOf(log, "registrar url_launcher"), log.end());
  // "show" is among the prefixes but not in the expected list, which proves that the window is
  // still hidden when open returns.
  EXPECT_EQ(only(tail, {"setParent", "moveWindow", "setFocus", "setNextFrameCallback", "forceRedraw", "show"}),
            (Log{"setParent", "moveWindow 0,0,1264,681", "setFocus", "setNextFrameCallback", "forceRedraw"}));
  EXPECT_EQ(window.child(), engine.viewWindow());

  // Stands for the engine finishing the frame that forceRedraw asked for; its callback is what
  // shows the window.
  engine.drawPendingFrame();
  EXPECT_EQ(log.back(), "show");
  engine.drawPendingFrame();  // the callback ran once and was dropped
  EXPECT_EQ(std::count(log.begin(), log.end(), "show"), 1);
}

TEST_F(HostWindowTest, ShowsEvenWhenTheEngineDrewItsFirstFrameBeforeTheCallbackWasSet) {
  // The first frame is spent inside createViewController, before a callback exists. Without the
  // forced redraw no frame would follow and the window would stay hidden.
  engine.drawsAtCreation = true;
  host::HostWindow window(system, engine, project());
  ASSERT_TRUE(window.open(L"mezalo_vendor", {10, 10}, {1280, 720}));
  EXPECT_EQ(indexOf(log, "show"), -1);
  // The forced redraw left a frame pending.
  engine.drawPendingFrame();
  EXPECT_EQ(log.back(), "show");
}

// The host's own line has the log's form: its local time to the millisecond
// with the zone, the level, then the text; the text is what is compared.
std::string failureLine(const std::string& captured) {
  // The dot does not match a line break and the match must cover the whole text, so a second line
  // of output fails as well as a wrong prefix.
  static const std::regex form(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} [+-]\d{4} critical (.*\n)$)");
  std::smatch m;
  // Returning the captured text puts it into the failure message of the comparison.
  if (!std::regex_match(captured, m, form)) return "not in the log's form: " + captured;
  return m[1].str();
}

TEST_F(HostWindowTest, AnEngineThatCannotStartLeavesOneLineNoPluginsAndExitCodeOne) {
  // The first round fails at the engine and the second at the controller; both must end in the
  // same line and the same exit code.
  for (const bool failEngine : {true, false}) {
    log.clear();
    engine.failEngine = failEngine;
    engine.failController = !failEngine;
    // Each capture must be ended by GetCapturedStderr before the next one starts, so the pair sits
    // inside the round.
    testing::internal::CaptureStderr();
    // The last argument stands for the message loop, which must not be entered when opening fails.
    const int code = host::runMainWindow(system, engine, project(), [&] { ADD_FAILURE() << "no message loop"; });
    EXPECT_EQ(failureLine(testing::internal::GetCapturedStderr()), "Failed to create view controller.\n");
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(only(log, {"registrar ", "register ", "channel ", "show", "setParent"}).empty());
    engine.drawPendingFrame();
    EXPECT_EQ(indexOf(log, "show"), -1);
    // A failed engine must stop the host before it asks for a controller; in the other round the
    // attempt is made and logged.
    EXPECT_EQ(indexOf(log, "createViewController 1264x681") >= 0, !failEngine);
  }
}

TEST_F(HostWindowTest, EveryOtherFailureToOpenLeavesItsOwnLineAndExitCodeOne) {
  // No view: the controller made is destroyed with the window.
  engine.noView = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::runMainWindow(system, engine, project(), [] {}), 1);
  EXPECT_EQ(failureLine(testing::internal::GetCapturedStderr()), "The view controller has no view.\n");
  // The controller was made, since only its view is missing, so zero shows that it was also
  // destroyed.
  EXPECT_EQ(engine.liveControllers, 0);
  EXPECT_TRUE(only(log, {"registrar ", "show"}).empty());

  // No window: the engine is never started.
  log.clear();
  // noView is still true here, yet the window's own line is expected, because the window fails
  // first.
  system.failCreate = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::runMainWindow(system, engine, project(), [] {}), 1);
  EXPECT_EQ(failureLine(testing::internal::GetCapturedStderr()), "Failed to create the window.\n");
  EXPECT_EQ(indexOf(log, "createEngine"), -1);
}

TEST_F(HostWindowTest, TheEngineSeesEveryMessageFirstAndAHandledOneGoesNoFurther) {
  host::HostWindow window(system, engine, project());
  ASSERT_TRUE(window.open(L"mezalo_vendor", {10, 10}, {1280, 720}));
  // Set after open, so that only the messages sent below are affected.
  engine.handledMessages = {host::message::kSize};
  log.clear();

  EXPECT_EQ(system.send(window.handle(), {host::message::kSize, 0, 0}), 42);
  // 5 is kSize. A single entry means that the child view was not moved and the default handling
  // was not asked.
  EXPECT_EQ(log, (Log{"engine offered 5"}));

  log.clear();
  // Nobody claims this message, so the answer is the 7 from the default handling.
  EXPECT_EQ(system.send(window.handle(), {0x0100 /* a key press */, 0, 0}), 7);
  EXPECT_EQ(log, (Log{"engine offered 256", "default 256"}));

  // A font change reloads the fonts and then gets the base handling.
  log.clear();
  system.send(window.handle(), {host::message::kFontChange, 0, 0});
  EXPECT_EQ(log, (Log{"engine offered 29", "reloadSystemFonts", "default 29"}));
}

TEST_F(HostWindowTest, TheBaseWindowFollowsSizeActivationAndDpiChanges) {
  host::HostWindow window(system, engine, project());
  ASSERT_TRUE(window.open(L"mezalo_vendor", {10, 10}, {1280, 720}));
  log.clear();
  // Changed after opening, and the message below carries no size, so the 500 in the expected move
  // can only come from reading the client area again.
  system.clientSize = {500, 681};
  system.send(window.handle(), {host::message::kSize, 0, 0});
  system.send(window.handle(), {host::message::kActivate, 1, 0});
  host::Rect suggested{30, 40, 1950, 1120};
  // The suggested rectangle travels as a pointer in the message's last field. The fake delivers
  // synchronously, so a local variable lives long enough.
  system.send(window.handle(), {host::message::kDpiChanged, 0, reinterpret_cast<std::intptr_t>(&suggested)});
  EXPECT_EQ(only(log, {"moveWindow", "setFocus", "setWindowRect"}),
            (Log{"moveWindow 0,0,500,681", "setFocus", "setWindowRect 30,40,1950,1120"}));
}

TEST_F(HostWindowTest, ClosingStopsTheEngineBeforeTheLoopEndsAndExitsZero) {
  const int code = host::runMainWindow(system, engine, project(), [&] {
    // The loop: the first frame shows the window, then the user closes it.
    engine.drawPendingFrame();
    // Destroying the window sends kDestroy to the owner at once, so the engine is stopped and the
    // quit posted before this call returns.
    system.userCloses(system.lastWindow());
    log.push_back("loop ends");
  });
  EXPECT_EQ(code, 0);
  // The controller must go before the quit is posted, while the loop is still running.
  EXPECT_EQ(only(log, {"show", "destroyViewController", "postQuit", "loop ends"}),
            (Log{"show", "destroyViewController", "postQuit 0", "loop ends"}));
  EXPECT_EQ(engine.liveControllers, 0);
}

TEST_F(HostWindowTest, OpeningTwiceClosesTheFirstWindowOnceAndRegistersTheClassOnce) {
  {
    // The inner scope ends the window's life, so that the state after its destructor can be
    // checked below.
    host::HostWindow window(system, engine, project());
    ASSERT_TRUE(window.open(L"mezalo_vendor", {10, 10}, {1280, 720}));
    // Kept because the second open replaces the handle.
    host::NativeWindow first = window.handle();
    ASSERT_TRUE(window.open(L"mezalo_vendor", {10, 10}, {1280, 720}));
    EXPECT_FALSE(system.exists(first));
    // Reliable because the fake never reuses a handle.
    EXPECT_NE(window.handle(), first);
    // The class stays registered between the two windows, although for a moment no native window
    // exists.
    EXPECT_EQ(std::count(log.begin(), log.end(), "registerWindowClass"), 1);
    // On reopening, the controller is destroyed before the native window, and the new window is
    // made only after both. At the default 96 DPI the geometry is unscaled.
    EXPECT_EQ(only(log, {"destroyViewController", "destroyWindow", "createWindow"}),
              (Log{"createWindow mezalo_vendor 10,10 1280x720", "destroyViewController", "destroyWindow",
                   "createWindow mezalo_vendor 10,10 1280x720"}));
    EXPECT_EQ(engine.liveControllers, 1);
    EXPECT_TRUE(host::Window::classRegistered());
  }
  EXPECT_EQ(engine.liveControllers, 0);
  EXPECT_FALSE(host::Window::classRegistered());
  // The class is unregistered last, once no window can still be using it.
  EXPECT_EQ(log.back(), "unregisterWindowClass");
}

TEST(HostModule, LooksUpEveryFunctionAndRefusesAnotherInterfaceVersion) {
  // The stub reads this through a pointer, so changing it later changes what the module reports.
  std::int32_t version = MEZALO_ENGINE_INTERFACE_VERSION;
  std::set<std::string> missing;
  std::vector<std::string> asked;
  // Every name resolves to one function that reports the version; the
  // version function is the only one called here.
  static std::int32_t* reported = nullptr;
  // Static, because a lambda that becomes a plain function pointer cannot capture. It points at a
  // local and is valid only during this test.
  reported = &version;
  auto lookup = [&](const char* name) -> void* {
    // Recorded before the check for missing names, so failed lookups count too.
    asked.emplace_back(name);
    if (missing.contains(name)) return nullptr;
    return reinterpret_cast<void*>(+[]() -> std::int32_t { return *reported; });
  };

  auto resolved = host::resolveEngineFunctions(lookup);
  ASSERT_TRUE(resolved.has_value()) << resolved.error();
  // Fails when a function is added to or dropped from the lookup, and then has to be updated along
  // with it.
  EXPECT_EQ(asked.size(), 21u);
  EXPECT_EQ(asked.front(), "MezaloEngineInterfaceVersion");

  version = MEZALO_ENGINE_INTERFACE_VERSION + 1;
  asked.clear();
  resolved = host::resolveEngineFunctions(lookup);
  ASSERT_FALSE(resolved.has_value());
  EXPECT_EQ(resolved.error(), "its engine interface is version " + std::to_string(version) + ", this program needs " +
                                  std::to_string(MEZALO_ENGINE_INTERFACE_VERSION));
  // A wrong version ends the lookup after the first name, so the remaining functions of a
  // differing interface are never asked for.
  EXPECT_EQ(asked.size(), 1u);

  version = MEZALO_ENGINE_INTERFACE_VERSION;
  missing = {"MezaloViewControllerForceRedraw"};
  resolved = host::resolveEngineFunctions(lookup);
  ASSERT_FALSE(resolved.has_value());
  // The version matches here, so the error names the one function that was not found.
  EXPECT_EQ(resolved.error(), "it exports no MezaloViewControllerForceRedraw");

  missing = {"MezaloEngineInterfaceVersion"};
  resolved = host::resolveEngineFunctions(lookup);
  ASSERT_FALSE(resolved.has_value());
  // Without the version function the file is not taken for an application module at all, hence a
  // different message from the one for other missing names.
  EXPECT_EQ(resolved.error(), "it is no application module (it exports no MezaloEngineInterfaceVersion)");
}

TEST(HostModule, RefusesAPathThatIsNotFull) {
  // The path is relative, and the error repeats it as given, followed by the reason.
  auto loaded = host::loadEngineModule("data/app.so");
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error(), "Cannot load the application module data/app.so: not a full path");
}

}  // namespace

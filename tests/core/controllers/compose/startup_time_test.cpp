// The start-up figure leaves out the time the sign-in pages waited for the
// person, however often the start passes through them.
#include <gtest/gtest.h>

#include "controllers/compose/startup_time.h"
#include "routes/page_ids.h"

using namespace mezalo;

namespace {

// A page and the moment it was shown, in milliseconds on the scale that starts at 0 below.
struct Step {
  PageId page;
  std::int64_t atMs;
};

// counted and waited must add up to dashboardAtMs, since the start is taken as 0.
struct Case {
  const char* what;
  std::vector<Step> steps;
  std::int64_t dashboardAtMs;
  std::int64_t counted;
  std::int64_t waited;
};

}  // namespace

TEST(StartupTime, CountsTheStartAndLeavesOutThePagesThatWaitForThePerson) {
  // A page lasts until the next one is shown. In the second case sign-in runs from 300 to 660'300,
  // so 660'000 is waited; the rest is 300 before it, 65'000 of import and 600 up to the final
  // call.
  const std::vector<Case> cases = {
      {"a kept login: splash, then the dashboard", {{PageId::SplashScreen, 5}}, 1'240, 1'240, 0},
      {"eleven minutes on the sign-in page, then the first-run import",
       {{PageId::SplashScreen, 10},
        {PageId::SignInScreen, 300},
        {PageId::InstallationProgressScreen, 660'300},
        {PageId::Dashboard, 725'300}},
       725'900,
       300 + 65'000 + 600,
       660'000},
      {"the language, a sign-up with its code, then sign-in twice",
       {{PageId::ChooseLanguageScreen, 100},
        {PageId::SignUpScreen, 20'100},
        {PageId::VerificationScreen, 80'100},
        {PageId::SignInScreen, 140'100},
        {PageId::SplashScreen, 200'100},
        {PageId::SignInScreen, 200'600},
        {PageId::Dashboard, 260'600}},
       261'000,
       100 + 500 + 400,
       200'000 + 60'000},
      {"the forgotten password's pages wait too",
       {{PageId::SignInScreen, 0},
        {PageId::ForgetPassScreen, 1'000},
        {PageId::NewPassScreen, 2'000},
        {PageId::SplashScreen, 3'000}},
       3'700,
       700,
       3'000},
  };
  for (const Case& c : cases) {
    StartupTime time(0);
    for (const Step& step : c.steps) time.pageShown(pageName(step.page), step.atMs);
    // Ends the page that is still open. Two cases have shown the dashboard already, so a repeated
    // dashboard must not disturb the sums.
    time.pageShown(pageName(PageId::Dashboard), c.dashboardAtMs);
    EXPECT_EQ(time.countedMs(c.dashboardAtMs), c.counted) << c.what;
    EXPECT_EQ(time.waitedMs(c.dashboardAtMs), c.waited) << c.what;
    // No millisecond may be lost or fall into both sums.
    EXPECT_EQ(time.countedMs(c.dashboardAtMs) + time.waitedMs(c.dashboardAtMs), c.dashboardAtMs) << c.what;
  }
}

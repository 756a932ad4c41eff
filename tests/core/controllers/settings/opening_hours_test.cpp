/*
 * Checks how opening intervals are added to and removed from a restaurant's venue through
 * OpeningHours, down to the JSON sent afterwards. A test loads stored schedules into the venue,
 * sets the dialog's times there and calls the controller, then reads back the schedules, the
 * recorded snacks and the loading state. Time comes from a manual clock, which supplies new ids
 * and decides when the removal overlay ends.
 */
#include "controllers/settings/opening_hours.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "platform/clock.h"

using namespace restaurant_test;

namespace {

using Time = RestaurantVenue::TimeOfDay;

// Fields not set here keep their defaults; the removal test relies on such a row being sent with
// "new" 0.
RestaurantScheduleModel stored(std::int64_t id, int day, const char* open, const char* close) {
  RestaurantScheduleModel s;
  s.id = id;
  s.restaurant_id = 1;
  s.day = day;
  s.opening_time = open;
  s.closing_time = close;
  s.deleted = 0;
  return s;
}

}  // namespace

class OpeningHoursTest : public RestaurantFixture {
protected:
  void SetUp() override {
    setAppClock(&clock_);
    RestaurantFixture::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so this one has to stop by
    // itself before it touches the venue.
    if (HasFatalFailure()) return;
    hours_ = std::make_unique<OpeningHours>(c().venue());
  }
  void TearDown() override {
    // The controller was built on the fixture's venue, so it goes first. The clock pointer is
    // cleared last, while clock_ still exists.
    hours_.reset();
    RestaurantFixture::TearDown();
    setAppClock(nullptr);
  }
  // The dialog's times, then "ذخیره" for `day`.
  bool add(int day, Time start, Time end) {
    c().venue().updateTime(false, start);
    c().venue().updateTime(true, end);
    return hours_->addInterval(day, clock_.nowMs());
  }

  ManualClock clock_{1'718'000'000'123};
  std::unique_ptr<OpeningHours> hours_;
};

TEST_F(OpeningHoursTest, AddingRefusesAnEndNotAfterTheStartAndIntervalsThatMeet) {
  // The cases run in order on one venue and accepted ones stay, so 11:00 to 11:30 on day 2 is
  // refused because of the 10:01 to 12:00 added before it.
  c().venue().replaceSchedules({stored(11, 2, "08:00:00", "10:00:00"), stored(12, 4, "12:00:30", "14:00:59")});
  const QString endFirst = OpeningHours::endNotAfterStartText();
  const QString overlap = OpeningHours::overlapText();
  struct Case {
    int day;
    Time start, end;
    QString refusal;  // empty: added
  } cases[] = {
      {0, {9, 0}, {9, 0}, endFirst},    {0, {22, 0}, {2, 0}, endFirst},  // no interval passes midnight
      {2, {10, 0}, {12, 0}, overlap},   {2, {6, 0}, {8, 0}, overlap},    // both ends count
      {2, {10, 1}, {12, 0}, QString()}, {3, {10, 0}, {12, 0}, QString()},
      {4, {14, 0}, {15, 0}, overlap},                                     // stored seconds are ignored
      {4, {14, 1}, {15, 0}, QString()}, {2, {11, 0}, {11, 30}, overlap},  // meets the one just added
  };
  for (const Case& k : cases) {
    ui_.snacks.clear();
    const auto before = c().venue().schedules().size();
    const bool added = add(k.day, k.start, k.end);
    EXPECT_EQ(added, k.refusal.isEmpty()) << k.day << " " << k.start.hour << ":" << k.start.minute;
    if (k.refusal.isEmpty()) {
      EXPECT_EQ(c().venue().schedules().size(), before + 1);
      EXPECT_TRUE(ui_.snacks.isEmpty());
    } else {
      EXPECT_EQ(c().venue().schedules().size(), before);
      ASSERT_EQ(ui_.snacks.size(), 1);
      EXPECT_EQ(ui_.snacks[0].text, k.refusal);
      EXPECT_TRUE(ui_.snacks[0].isError);
    }
  }
  // The new one, as it is sent.
  const auto sent = decodeJson(c().venue().getSchedualesForSend()).value();
  // Index 2 follows the two stored rows, so this is the 10:01 interval. Its id is the clock's
  // start value.
  EXPECT_EQ(sent[2], Json::parse(R"({"id":1718000000123,"new":1,"restaurant_id":7,"day":2,"opening_time":"10:01:00",
                                     "closing_time":"12:00:00","deleted":0,"created_at":null,"updated_at":null,
                                     "update_code":null})"));
  // The dialog keeps the last times for its next opening.
  EXPECT_EQ(hours_->dialogStart(), (Time{11, 0}));
  for (const auto& [time, shown] :
       {std::pair{Time{9, 5}, "09:05"}, {Time{19, 5}, "19:05"}, {Time{0, 0}, "00:00"}, {Time{23, 59}, "23:59"}})
    EXPECT_EQ(OpeningHours::dialogTimeText(time), QString::fromLatin1(shown));
}

TEST_F(OpeningHoursTest, ARemovalIsMarkedUnderTheOverlayAndStillSent) {
  c().venue().replaceSchedules({stored(11, 2, "08:00:00", "10:00:00")});
  ASSERT_TRUE(add(2, {12, 0}, {13, 0}));
  const std::int64_t addedId = c().venue().schedules().back().id.value();

  ui_.nextConfirmAnswer = false;
  hours_->removeInterval(11);
  EXPECT_EQ(hours_->intervalsOf(2).size(), 2u);

  ui_.nextConfirmAnswer = true;
  hours_->removeInterval(11);
  // Both removals happen at the same clock time, so one overlay period covers them.
  hours_->removeInterval(addedId);
  EXPECT_EQ(hours_->intervalsOf(2).size(), 0u);
  EXPECT_TRUE(ui_.isLoading());
  clock_.advance(OpeningHours::kRemovalMs - 1);
  EXPECT_TRUE(ui_.isLoading());
  clock_.advance(1);
  EXPECT_FALSE(ui_.isLoading());

  // A removed interval no longer blocks its place; both removed ones are sent.
  EXPECT_TRUE(add(2, {8, 0}, {10, 0}));
  // Removal only marks a row, so the interval added and then removed goes out with both flags at
  // 1, ahead of the newest one.
  const auto sent = decodeJson(c().venue().getSchedualesForSend()).value();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0]["deleted"], 1);
  EXPECT_EQ(sent[0]["new"], 0);
  EXPECT_EQ(sent[1]["deleted"], 1);
  EXPECT_EQ(sent[1]["new"], 1);
}

// The sample café's customer club: its settings, the SMS packages offered on
// the settings page and a few messages the service sent to customers.

#include "fake_service/club_routes.h"
#include "fake_service/sample_backup_builder.h"

namespace fake::sample {

// Adds three tables to the backup: one settings row, one row offering SMS packages, and five sent
// messages. The settings start from the club routes' defaults and then get values of their own, so
// a field not set here keeps its default. Dates are counted back from cafe.lastDay rather than
// from the clock, which keeps the text the same for the same SampleCafe. Assigning to a key
// replaces any table already stored under it.
void addClub(Json& backup, const SampleCafe& cafe) {
  Json settings = ClubRoutes::defaultSettings(1, cafe.restId);
  settings["sms_count"] = 1250;
  settings["birthday"] = 1;
  settings["birthday_amount"] = 15.0;
  settings["cash_back"] = 1;
  settings["cash_back_type"] = 1;
  settings["cash_back_amount"] = 50000.0;
  settings["cash_back_purches"] = 1500000;
  settings["created_at"] = stamp(cafe.lastDay.addDays(-60), 9 * 60);
  settings["updated_at"] = stamp(cafe.lastDay.addDays(-2), 11 * 60);
  settings["update_code"] = 1;
  backup["crm_config"] = Json::array({settings});

  // In each package total_price is sms_count times sms_price, as in 5000 * 27 = 135000, so change
  // the three together.
  const Json plans = Json::array({
      Json{{"plan_number", 0},
           {"sms_count", 1000},
           {"sms_price", 30},
           {"total_price", 30000},
           {"color", "#1E88E5"},
           {"is_custom", false}},
      Json{{"plan_number", 1},
           {"sms_count", 5000},
           {"sms_price", 27},
           {"total_price", 135000},
           {"color", "#43A047"},
           {"is_custom", false}},
      Json{{"plan_number", 2},
           {"sms_count", 2000},
           {"sms_price", 25},
           {"total_price", 50000},
           {"color", "#8E24AA"},
           {"is_custom", true}},
  });
  // The packages travel as JSON text inside a string field, so a reader has to parse josn_body a
  // second time.
  backup["info_areas"] = Json::array({Json{{"id", 1},
                                           {"page", "crmConfig"},
                                           {"josn_body", plans.dump()},
                                           {"created_at", stamp(cafe.lastDay.addDays(-60), 9 * 60)},
                                           {"updated_at", stamp(cafe.lastDay.addDays(-60), 9 * 60)},
                                           {"update_code", 1}}});

  Json smses = Json::array();
  const char* texts[] = {"تولدتان مبارک! ۱۵٪ تخفیف در کیف پول شما شارژ شد.",
                         "از خرید شما سپاسگزاریم؛ ۵۰,۰۰۰ تومان بازگشت پول به کیف پول شما واریز شد.",
                         "دلمان برایتان تنگ شده! با کد هدیه به ما سر بزنید.",
                         "تولدتان مبارک! ۱۵٪ تخفیف در کیف پول شما شارژ شد.",
                         "از خرید شما سپاسگزاریم؛ بازگشت پول به کیف پول شما واریز شد."};
  // Messages run oldest first: i = 0 falls five days before the last day at 10:00, i = 4 one day
  // before it at 14:20. Types go 0, 1, 2, 0, 1, and the repeated birthday text at indexes 0 and 3
  // gets type 0 both times.
  for (int i = 0; i < 5; ++i)
    smses.push_back(Json{{"id", 301 + i},
                         {"message", texts[i]},
                         {"rest_id", cafe.restId},
                         {"user_id", 501 + i},
                         {"type", i % 3},
                         {"page_count", 1},
                         {"created_at", stamp(cafe.lastDay.addDays(i - 5), (10 + i) * 60 + 5 * i)},
                         {"updated_at", stamp(cafe.lastDay.addDays(i - 5), (10 + i) * 60 + 5 * i)},
                         {"update_code", i + 1}});
  backup["smses"] = std::move(smses);
}

}  // namespace fake::sample

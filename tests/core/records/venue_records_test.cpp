// The restaurant's profile, schedule, tables, waiter calls, currencies, versions, settings and the asset lists.
#include <gtest/gtest.h>

#include "field_cases.h"
#include "records/people/city.h"
#include "records/people/province.h"
#include "records/venue/app_update_model.h"
#include "records/venue/business_setting_model.h"
#include "records/venue/calling_waiter_model.h"
#include "records/venue/currency_model.h"
#include "records/venue/data_setting_model.h"
#include "records/venue/rest_table_model.h"
#include "records/venue/restaurant_model.h"
#include "records/venue/restaurant_schedule_model.h"

using namespace mezalo;
using records_test::checkFields;
using records_test::expectRoundTrip;

namespace {

// A full row in the form in which it is written back. Whole amounts have no fraction and comission
// and per_km_shipping_charge are decimals, so the round trip loses nothing; values that would be
// cut or converted belong in the case rows.
const char* kRestaurantRow = R"({"id":5,"vendor_type":0,"name":"کافه","phone":"021","email":"c@d.e","logo":"logo.png",
  "latitude":"35.7","longitude":"51.4","address":"تهران","footer_text":null,"minimum_order":50000,"comission":10.5,
  "schedule_order":0,"opening_time":"08:00:00","closeing_time":"23:00:00","status":1,"vendor_id":2,"sms_body_id":null,
  "created_at":"2024-03-01T10:20:30.000Z","updated_at":"2024-03-01T10:20:30.000Z","free_delivery":0,"rating":[0,1],
  "cover_photo":null,"delivery":1,"take_away":1,"indoor":1,"food_section":1,"tax":9,"zone_id":1,"reviews_section":1,
  "active":1,"off_day":" ","gst":null,"self_delivery_system":0,"pos_system":1,"minimum_shipping_charge":0,
  "delivery_time":"30-40","veg":1,"non_veg":1,"order_count":0,"total_order":0,"per_km_shipping_charge":2.5,
  "restaurant_model":"commission","maximum_shipping_charge":null,"slug":"cafe","order_subscription_active":0,
  "cutlery":0,"meta_title":null,"meta_description":null,"meta_image":null,"announcement":0,
  "announcement_message":null,"qr_code":null,"free_delivery_distance":null,"additional_data":"پایان فاکتور",
  "additional_documents":null,"default_bank":3,"cart_payments":null,"update_code":77})";

}  // namespace

TEST(VenueRecords, RestaurantFieldCases) {
  // Whole amounts are read from a number or from text and cut, not rounded: 150000.5 gives 150000
  // and the tax "9.9" gives 9. Unreadable text refuses the row, while a missing minimum_order
  // counts as 0. per_km_shipping_charge stays a decimal, so 3 is written as 3.0. comission passes
  // even "x" through unchanged. vendor_type and default_bank take only whole JSON numbers.
  checkFields<RestaurantModel>(kRestaurantRow, {
                                                   {"minimum_order", "50000", "50000"},
                                                   {"minimum_order", R"("50000")", "50000"},
                                                   {"minimum_order", "150000.5", "150000"},
                                                   {"minimum_order", R"("150000.5")", "150000"},
                                                   {"minimum_order", R"("x")", "FAIL"},
                                                   {"minimum_order", "absent", "0"},
                                                   {"tax", R"("9.9")", "9"},
                                                   {"minimum_shipping_charge", "12.7", "12"},
                                                   {"per_km_shipping_charge", "3", "3.0"},
                                                   {"vendor_type", "absent", "null"},
                                                   {"vendor_type", R"("0")", "FAIL"},
                                                   {"comission", R"("x")", R"("x")"},
                                                   {"default_bank", "3.0", "FAIL"},
                                               });
  expectRoundTrip<RestaurantModel>(kRestaurantRow);
}

TEST(VenueRecords, ScheduleKeepsItsNewMarkOutOfTheRow) {
  const char* row = R"({"id":1,"restaurant_id":5,"day":0,"opening_time":"08:00:00","closing_time":"23:00:00",
    "deleted":0,"created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000","update_code":4})";
  expectRoundTrip<RestaurantScheduleModel>(row);
  auto schedule = RestaurantScheduleModel::fromJson(Json::parse(row));
  ASSERT_TRUE(schedule.has_value());
  // The row has no "new" key, and a schedule read without it counts as not new.
  EXPECT_EQ(schedule->isNew, 0);
  auto sent = schedule->forSendJson();
  // "new" has to be the second key, directly after the first column. This relies on Json keeping
  // the order of insertion.
  EXPECT_EQ(std::next(sent.begin()).key(), "new");
  EXPECT_EQ(sent["new"], 0);
  // The nine columns of the row plus "new".
  EXPECT_EQ(sent.size(), 10u);

  // A schedule made on the device carries the mark in its JSON. It is read into isNew, but
  // toJson() leaves it out and only forSendJson() writes it, so code that stores toJson() loses
  // the mark.
  Json made = Json::parse(row);
  made["new"] = 1;
  auto local = RestaurantScheduleModel::fromJson(made);
  ASSERT_TRUE(local.has_value());
  EXPECT_EQ(local->isNew, 1);
  EXPECT_FALSE(local->toJson().contains("new"));
  EXPECT_EQ(local->forSendJson()["new"], 1);
  // The mark must be a number; the text "1" refuses the whole schedule instead of counting as 0.
  made["new"] = "1";
  EXPECT_FALSE(RestaurantScheduleModel::fromJson(made).has_value());
}

TEST(VenueRecords, TablesWaiterCallsCurrenciesVersionsAndSettings) {
  const char* table = R"({"id":1,"rest_id":5,"table_number":4,"table_description":"کنار پنجره","capacity":4,
    "is_active":1,"deleted":0,"created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000",
    "update_code":2})";
  expectRoundTrip<RestTableModel>(table);
  auto t = RestTableModel::fromJson(Json::parse(table));
  ASSERT_TRUE(t.has_value());
  // The text form ends with a line break, so whoever joins or logs it gets one without adding it.
  EXPECT_EQ(t->toString().back(), '\n');
  // The 22 characters stop inside table_number, which is enough to fix the form of the text and
  // the order of the first three fields.
  EXPECT_EQ(t->toString().substr(0, 22), "{id: 1, rest_id: 5, ta");

  const char* call = R"({"id":1,"rest_id":5,"table_id":4,"status":"pending","created_at":"2024-03-01T10:20:30.000Z",
    "updated_at":"2024-03-01T10:20:30.000Z","update_code":9})";
  expectRoundTrip<CallingWaiterModel>(call);
  // A missing status is kept as null, but a number is not turned into text and refuses the call.
  checkFields<CallingWaiterModel>(call, {{"status", "0", "FAIL"}, {"status", "absent", "null"}});

  // The dates of a currency are passed through untouched: the form with a space is not rewritten
  // to ISO, as it is for a stock item, and even the number 12 comes back as 12. The exchange rate
  // is text.
  const char* currency = R"({"id":1,"country":"Iran","currency_code":"IRT","currency_symbol":"تومان",
    "exchange_rate":"1","created_at":"2024-03-01 10:20:30","updated_at":12,"update_code":1})";
  expectRoundTrip<CurrencyModel>(currency);

  const char* version = R"({"vendor_type":0,"device":"windows","beta":0,"deleted":0,"description":"نسخه",
    "id":3,"link":"https://d/x.exe","name":"2.1","stable":1,"update_code":5,"version":2.1})";
  expectRoundTrip<AppUpdateModel>(version);
  // The version is a decimal number, so 2 is written as 2.0. It may be null, but the text "2" is
  // refused; the readable form "2.1" is held in name.
  checkFields<AppUpdateModel>(version,
                              {{"version", "2", "2.0"}, {"version", "null", "null"}, {"version", R"("2")", "FAIL"}});

  // The value is text even when it looks like a number, so "1" must come back quoted.
  expectRoundTrip<DataSettingModel>(R"({"id":1,"key":"sms","value":"1","type":"text",
    "created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000","update_code":1})");
}

TEST(VenueRecords, BusinessSettingCarriesEveryColumn) {
  // A replace-write of the row never resets `type`; the dates stay the texts that came.
  const char* row = R"({"id":1,"key":"cash_on_delivery","value":"{\"status\":\"1\"}","type":"json",
    "created_at":"2024-03-01 10:20:30","updated_at":null,"update_code":3})";
  expectRoundTrip<BusinessSettingModel>(row);
  // A missing type is read as null, not replaced by a default. created_at must be text, so 5 is
  // refused, where a currency accepts a number as a date.
  checkFields<BusinessSettingModel>(row, {{"type", "absent", "null"}, {"created_at", "5", "FAIL"}});
}

TEST(VenueRecords, ProvincesAndCities) {
  // code is text made of digits and has to keep its quotes, while id and status are numbers.
  expectRoundTrip<Province>(R"({"id":8,"name":"تهران","code":"23","short_code":"THR","status":1})");
  expectRoundTrip<City>(
      R"({"id":301,"name":"تهران","province_id":8,"county_id":1,"sector_id":2,"code":"1","short_code":"T","status":1})");
  // province_id, which ties a city to its province, must be a number; the text "8" is not
  // converted.
  EXPECT_FALSE(City::fromJson(Json::parse(R"({"province_id":"8"})")).has_value());
}

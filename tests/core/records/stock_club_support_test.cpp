// Stock, customer-club and support records, and the notification and link bodies.
#include <gtest/gtest.h>

#include "field_cases.h"
#include "records/club/crm_config_model.h"
#include "records/club/crm_wallet_model.h"
#include "records/club/info_area_model.h"
#include "records/club/sms_model.h"
#include "records/stock/inventory_brand_model.h"
#include "records/stock/inventory_item_model.h"
#include "records/stock/inventory_list_model.h"
#include "records/stock/inventory_model.h"
#include "records/stock/inventory_unit_model.h"
#include "records/stock/inventory_update_model.h"
#include "records/support/attachment_model.h"
#include "records/support/notification_body.h"
#include "records/support/ticket_model.h"
#include "records/support/ticket_reply_model.h"

using namespace mezalo;
using records_test::checkFields;
using records_test::expectRoundTrip;

// Each case row names a field, the JSON put in its place and the text expected back, with FAIL
// where the record must be refused. Purchase, stock and correction each treat amount differently,
// so a rule proved for one of them says nothing about the others.
TEST(StockRecords, AmountsPricesAndDates) {
  const char* purchase = R"({"id":1,"rest_id":5,"item_id":9,"seller_id":4,"amount":3.5,"unit_price":1200,
    "total_price":4200,"total_discount":0,"date":"2024-03-01T00:00:00.000","cycle_ids":"[12,15]","deleted":0,
    "created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000","update_code":5})";
  // cycle_ids is a string that holds a list, not a JSON array, and must come back as that same
  // string.
  expectRoundTrip<InventoryModel>(purchase);
  // A purchase amount is read leniently: the text "4" becomes 4.0, while null and the unreadable
  // "x" both end as null without losing the record. Prices are strict whole numbers, so 1200.0 and
  // the text "4200" refuse it. The spaces in "[ 12, 15 ]" survive, which shows that cycle_ids is
  // carried as text and not parsed and rewritten.
  checkFields<InventoryModel>(purchase, {
                                            {"amount", "null", "null"},
                                            {"amount", R"("4")", "4.0"},
                                            {"amount", R"("x")", "null"},
                                            {"unit_price", "1200.0", "FAIL"},
                                            {"total_price", R"("4200")", "FAIL"},
                                            {"cycle_ids", R"("[ 12, 15 ]")", R"("[ 12, 15 ]")"},
                                        });

  const char* stock = R"({"id":1,"rest_id":5,"item_id":9,"amount":4.0,"ghost_amount":-1.5,"deleted":0,
    "created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000","update_code":6})";
  // ghost_amount is -1.5 here, so a negative quantity has to pass through unclamped.
  expectRoundTrip<InventoryListModel>(stock);
  // Here a missing or null quantity counts as 0.0 instead of staying null, and the whole number 4
  // is written as 4.0. The text "4", which a purchase accepts, refuses the record.
  checkFields<InventoryListModel>(stock, {
                                             {"amount", "absent", "0.0"},
                                             {"ghost_amount", "null", "0.0"},
                                             {"amount", "4", "4.0"},
                                             {"amount", R"("4")", "FAIL"},
                                         });

  const char* correction = R"({"id":1,"rest_id":5,"item_id":9,"amount":-2.5,"confirmed":1,"deleted":0,
    "created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000","update_code":7})";
  // The sign of a correction carries meaning: -2.5 must come back negative.
  expectRoundTrip<InventoryUpdateModel>(correction);
  // A correction without an amount is refused. Taking 0.0, as the stock record does, would turn a
  // broken row into a correction that changes nothing.
  checkFields<InventoryUpdateModel>(correction, {{"amount", "absent", "FAIL"}, {"amount", "null", "FAIL"}});

  const char* item = R"({"id":9,"name":"آرد","rest_id":5,"brand_id":2,"unit_id":1,"deleted":0,
    "created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000","update_code":8})";
  expectRoundTrip<InventoryItemModel>(item);
  // A table default's date text is written back in full ISO form.
  checkFields<InventoryItemModel>(item, {{"created_at", R"("2024-03-01 10:20:30")", R"("2024-03-01T10:20:30.000")"}});

  expectRoundTrip<InventoryUnitModel>(R"({"id":1,"rest_id":5,"name":"کیلوگرم","symbol":"kg","deleted":0,
    "created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000","update_code":9})");
  // A brand's code is a number and must be written back as 100, not as the text "100".
  expectRoundTrip<InventoryBrandModel>(R"({"id":2,"rest_id":5,"name":"گلها","code":100,"deleted":0,
    "created_at":"2024-03-01T10:20:30.000","updated_at":"2024-03-01T10:20:30.000","update_code":10})");
}

namespace {
// Both CrmConfig tests read this row, and the text body test depends on its details. It has 40
// columns and no nulls, amounts with and without a fraction (12.5 and 20.0), and a created_at only
// 1.5 seconds after the epoch, so that the expected milliseconds are easy to check by hand.
const char* kCrmRow = R"({"id":1,"rest_id":5,"sms_count":300,"birthday":1,"birthday_time":"10:30","birthday_expire":7,
  "birthday_expire_reminder":1,"birthday_type":0,"birthday_amount":20.0,"engament_day":0,"engament_day_time":"9:0",
  "engament_day_expire":3,"engament_day_expire_reminder":0,"engament_day_type":1,"engament_day_amount":50000.0,
  "membership_day":1,"membership_day_time":"12:00","membership_day_expire":5,"membership_day_expire_reminder":0,
  "membership_day_type":0,"membership_day_amount":12.5,"custom_days":0,"cash_back":1,"cash_back_time":30,
  "cash_back_expire":10,"cash_back_expire_reminder":1,"cash_back_purches":200000,"cash_back_type":0,
  "cash_back_amount":5.0,"after_purches_poll":0,"miss_you":1,"miss_you_time":"18:00","miss_you_expire":7,
  "miss_you_expire_reminder":0,"miss_you_date":30,"miss_you_type":1,"miss_you_amount":100000.0,
  "created_at":"1970-01-01T00:00:01.500Z","updated_at":"2024-03-01T10:20:30.000Z","update_code":3})";
}  // namespace

TEST(ClubRecords, CrmConfigFieldCases) {
  expectRoundTrip<CrmConfigModel>(kCrmRow);
  // The time columns do not follow one rule. A number in birthday_time or miss_you_time is turned
  // into text, so 1030 gives "1030", but membership_day_time keeps 1200 as a number. A missing
  // time becomes null. Flags are whole numbers, so true is refused, and amounts take 20 as 20.0
  // but not the text "20".
  checkFields<CrmConfigModel>(kCrmRow, {
                                           {"birthday_amount", "20", "20.0"},
                                           {"birthday_amount", R"("20")", "FAIL"},
                                           {"birthday", "true", "FAIL"},
                                           {"birthday_time", "1030", R"("1030")"},
                                           {"membership_day_time", "1200", "1200"},
                                           {"miss_you_time", "18", R"("18")"},
                                           {"miss_you_time", "absent", "null"},
                                       });
}

TEST(ClubRecords, CrmConfigTextBody) {
  auto config = CrmConfigModel::fromJson(Json::parse(kCrmRow));
  ASSERT_TRUE(config.has_value()) << config.error().message.toStdString();
  Json body = config->toJsonString();
  // One entry for each column of the row. The size is taken before the lookups below because
  // operator[] on a non-const Json adds a missing key as null. A new column changes this number
  // and the one for the empty record.
  EXPECT_EQ(body.size(), 40u);
  // A decimal keeps its point when it becomes text: 20.0 is sent as "20.0", not "20".
  EXPECT_EQ(body["birthday_amount"], "20.0");
  EXPECT_EQ(body["membership_day_amount"], "12.5");
  EXPECT_EQ(body["sms_count"], "300");
  EXPECT_EQ(body["birthday_time"], "10:30");
  // Dates go as milliseconds since 1970 in UTC, also as text. 00:00:01.500Z gives 1500, so the
  // fraction of a second is kept, and 10:20:30Z on 1 March 2024 gives 1709288430000.
  EXPECT_EQ(body["created_at"], "1500");
  EXPECT_EQ(body["updated_at"], "1709288430000");
  // The checks above look at a few columns; this one finds a number left unquoted in any other. It
  // can demand a string everywhere only because the row has no nulls.
  for (auto it = body.begin(); it != body.end(); ++it) EXPECT_TRUE(it.value().is_string()) << it.key();

  // Empty types, amounts and times go as JSON null, never as the word "null".
  CrmConfigModel empty;
  body = empty.toJsonString();
  // is_null() tells a JSON null from the four-letter string "null", which a plain conversion to
  // text could produce.
  for (const char* key : {"birthday_type", "birthday_amount", "membership_day_time", "membership_day_type",
                          "cash_back_type", "cash_back_amount", "miss_you_time", "created_at"})
    EXPECT_TRUE(body[key].is_null()) << key;
  EXPECT_EQ(body.size(), 40u);

  // The field was read as the text "10:30" and now takes a number, so it holds either kind. The
  // text body must quote both.
  config->birthday_time = 1030;
  EXPECT_EQ(config->toJsonString()["birthday_time"], "1030");
}

TEST(ClubRecords, WalletSmsAndPageContent) {
  const char* wallet = R"({"id":1,"user_id":4,"rest_id":5,"description":"تولد","type":0,"amount":10.0,
    "minimum_add_amount":null,"start_date":"2024-03-01T00:00:00.000","end_date":"2024-03-08T00:00:00.000","status":1,
    "created_at":"2024-03-01T10:20:30.000Z","updated_at":"2024-03-01T10:20:30.000Z","update_code":2})";
  expectRoundTrip<CrmWalletModel>(wallet);
  // A wallet amount has to be a JSON number: 10 widens to 10.0, and the text "10" is refused.
  checkFields<CrmWalletModel>(wallet, {{"amount", R"("10")", "FAIL"}, {"amount", "10", "10.0"}});

  // updated_at is null in the row itself, so the round trip covers that date and the case below
  // covers a null created_at.
  const char* sms = R"({"id":1,"message":"تولدت مبارک","rest_id":5,"user_id":4,"type":1,"page_count":2,
    "created_at":"2024-03-01T10:20:30.000Z","updated_at":null,"update_code":3})";
  expectRoundTrip<SmsModel>(sms);
  checkFields<SmsModel>(sms, {{"created_at", "null", "null"}});

  // josn_body holds a double space and no closing bracket. Neither would survive being parsed and
  // written again, so the round trip shows that the field is passed on as plain text.
  expectRoundTrip<InfoAreaModel>(R"({"id":1,"page":"crmConfig","josn_body":"[{\"count\":100,  \"price\": 5000}",
    "created_at":"2024-03-01T10:20:30.000Z","updated_at":"2024-03-01T10:20:30.000Z","update_code":4})");
}

TEST(SupportRecords, TicketsRepliesAndAttachments) {
  // The project, the last update and the imap columns are null here and must be written back as
  // null, not dropped or replaced by defaults.
  const char* ticket =
      R"({"ticket_id":1,"ticket_created":"2024-03-01T10:20:30.000","ticket_updated":"2024-03-01T10:20:30.000",
    "ticket_creatorid":2,"ticket_categoryid":3,"ticket_clientid":5,"ticket_projectid":null,"ticket_subject":"چاپگر",
    "ticket_message":"کار نمی‌کند","ticket_priority":"normal","ticket_last_updated":null,"ticket_status":1,
    "ticket_source":"web","ticket_active_state":"active","ticket_user_type":"client",
    "ticket_imap_sender_email_address":null,"ticket_imap_sender_email_id":null,"ticket_imap_email_payload":null,
    "update_code":1})";
  expectRoundTrip<TicketModel>(ticket);
  // An unreadable date refuses the ticket, unlike the purchase amount above, where unreadable text
  // becomes null.
  checkFields<TicketModel>(ticket, {{"ticket_status", R"("2")", "FAIL"}, {"ticket_created", R"("x")", "FAIL"}});

  const char* reply = R"({"ticketreply_id":7,"ticketreply_created":"2024-03-01T10:20:30.000",
    "ticketreply_updated":"2024-03-01T10:20:30.000","ticketreply_creatorid":5,"ticketreply_clientid":5,
    "ticketreply_ticketid":1,"ticketreply_text":"سلام","ticketreply_source":"web",
    "ticketreply_imap_sender_email_id":null,"ticketreply_type":"text","update_code":2})";
  expectRoundTrip<TicketReplyModel>(reply);
  EXPECT_TRUE(TicketReplyModel::fromJson(Json::parse(reply))->isOwnReply());

  const char* attachment =
      R"({"attachment_id":1,"attachment_uniqiueid":"u1","attachment_created":"2024-03-01T10:20:30.000",
    "attachment_updated":"2024-03-01T10:20:30.000","attachment_creatorid":5,"attachment_clientid":5,
    "attachment_directory":"files/u1","attachment_filename":"a.png","attachment_extension":"png",
    "attachment_type":"image","attachment_size":"12 KB","attachment_thumbname":"t.png",
    "attachmentresource_type":"ticketreply","attachmentresource_id":7,"update_code":3})";
  expectRoundTrip<AttachmentModel>(attachment);
  // expectRoundTrip has already read this row, so the result is dereferenced without a check of
  // its own. Break the row and the lines below would use an empty result.
  auto file = AttachmentModel::fromJson(Json::parse(attachment));
  // 7 is attachmentresource_id, and the row's resource type is ticketreply.
  EXPECT_TRUE(file->belongsToReply(7));
  // 1 is the attachment's own id, so the false answer shows that the match is not made on
  // attachment_id.
  EXPECT_FALSE(file->belongsToReply(1));
}

TEST(NotificationBodies, TypesFallBackAndReadBack) {
  struct Case {
    const char* in;
    const char* notification;  // written order_notification
  };
  // Only the full written form counts: "NotificationType.order" is recognised, while the bare
  // "order" falls back to general, as a missing type does.
  for (const auto& c :
       std::initializer_list<Case>{{R"({})", "NotificationType.general"},
                                   {R"({"order_notification":"NotificationType.order"})", "NotificationType.order"},
                                   {R"({"order_notification":"NotificationType.message"})", "NotificationType.message"},
                                   {R"({"order_notification":"order"})", "NotificationType.general"}}) {
    auto body = NotificationBody::fromJson(Json::parse(c.in));
    ASSERT_TRUE(body.has_value()) << c.in;
    EXPECT_EQ(body->toJson()["order_notification"], c.notification) << c.in;
    // Reading the written body gives an equal one, also after a fallback, because general is then
    // written out by its full name.
    EXPECT_EQ(*NotificationBody::fromJson(body->toJson()), *body);
  }
  // The fallback covers unknown text only. A type of another JSON kind, such as 1, refuses the
  // body, and so does an order_id sent as text.
  EXPECT_FALSE(NotificationBody::fromJson(Json::parse(R"({"order_notification":1})")).has_value());
  EXPECT_FALSE(NotificationBody::fromJson(Json::parse(R"({"order_id":"1"})")).has_value());

  EXPECT_EQ(DeepLinkBody::fromJson(Json::parse(R"({"deepLinkType":"DeepLinkType.cuisine","id":3})"))->deepLinkType,
            DeepLinkType::cuisine);
  EXPECT_EQ(DeepLinkBody::fromJson(Json::parse(R"({"deepLinkType":"DeepLinkType.restaurant"})"))->deepLinkType,
            DeepLinkType::restaurant);
  // An unknown link type falls back to category. The whole text is compared, so it also fixes that
  // an unset id and name are written as null and not left out, and in which order the keys come.
  auto other = DeepLinkBody::fromJson(Json::parse(R"({"deepLinkType":"shop"})"));
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->toJson().dump(), R"({"deepLinkType":"DeepLinkType.category","id":null,"name":null})");
  EXPECT_FALSE(DeepLinkBody::fromJson(Json::parse(R"({"deepLinkType":2})")).has_value());
}

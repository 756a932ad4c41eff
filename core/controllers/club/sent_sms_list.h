#pragma once

// The sent SMS list ("/smses"): one page of the messages the service sent,
// newest first, with what each column shows and the SQL of what it searches
// and sorts by (the same texts), so the list is read a page at a time.

#include <QString>
#include <cstdint>
#include <vector>

#include "controllers/shell/sql_list_page.h"
#include "records/club/sms_model.h"
#include "storage/database_helper.h"

namespace mezalo {

class RestaurantClub;
class UserController;

struct SentSmsRow {
  QString person;   // "f_name l_name", or "کاربر وجود ندارد"
  QString date;     // the Jalali date of created_at, or today's
  QString time;     // "HH:mm:ss", or "آفلاین"
  QString message;  // empty when absent
  SmsModel sms;
};

struct SentSmsPage {
  std::vector<SentSmsRow> rows;
  int page = 0;
  int lastPage = 0;
  std::int64_t total = 0;
};

// The columns: "کاربر", "تاریخ ارسال", "پیام".
enum class SentSmsColumn { Person, Sent, Message };

QString sentSmsTitle();
QString missingPersonText();  // "کاربر وجود ندارد"
// The person's name as the list shows it: f_name, a blank, l_name (a missing
// part empty); "کاربر وجود ندارد" when no held person has the id.
QString sentSmsPerson(const UserController& people, std::optional<std::int64_t> userId);
// The values the three columns search and sort by, in SQL: the shown name
// (over the people not deleted, as the people list holds them), the local
// time "yyyy-MM-dd HH:mm:ss.zzz" ("null" without one: after every dated
// message in ascending order) and the message.
std::vector<SqlListColumn> sentSmsColumns();
SqlList sentSmsList();
DbResult<SentSmsPage> sentSmsPage(const RestaurantClub& club, const UserController& people, const ListPageQuery& query);

}  // namespace mezalo

/*
 * Reads one page of sent messages and turns each into the texts a row shows, along with the SQL
 * the list sorts and searches by. sentSmsColumns() feeds both sentSmsList() and sentSmsPage(), so
 * the two work from the same columns. The person's name is built twice, in SQL for sorting and
 * searching and in sentSmsPerson() for display; the two must stay alike, or a search would miss
 * names that are on screen.
 */
#include "controllers/club/sent_sms_list.h"

#include "controllers/restaurant/ledger_query.h"
#include "controllers/restaurant/restaurant_club.h"
#include "controllers/restaurant/user_controller.h"
#include "reports/day_texts.h"
#include "storage/list_tables.h"

namespace mezalo {

QString sentSmsTitle() { return QStringLiteral("لیست پیامک های ارسال شده"); }
QString missingPersonText() { return QStringLiteral("کاربر وجود ندارد"); }

QString sentSmsPerson(const UserController& people, std::optional<std::int64_t> userId) {
  if (!userId) return missingPersonText();
  const auto person = people.getUserById(*userId);
  if (!person) return missingPersonText();
  // A missing part leaves its side of the blank empty, just as the SQL name does, so a person with
  // neither name shows as a single blank.
  return QString::fromStdString(person->f_name.value_or(std::string())) + QLatin1Char(' ') +
         QString::fromStdString(person->l_name.value_or(std::string()));
}

std::vector<SqlListColumn> sentSmsColumns() {
  std::vector<SqlListColumn> c;
  SqlListColumn person{{}, ColumnKind::text};
  // The inner COALESCEs keep one missing name from turning the whole joined text null; the outer
  // one covers a message whose person is not found.
  person.value << "COALESCE((SELECT COALESCE(users.f_name, '') || ' ' || COALESCE(users.l_name, '') FROM users "
                  "WHERE users.id = smses.user_id AND users.deleted = 0), ";
  person.value.bind(missingPersonText().toStdString()) << ")";
  c.push_back(std::move(person));
  // The time and the message read along their keys' indexes
  // (storage/list_tables.h); the person is the people's row: a sort or a
  // search of it reads the messages.
  SqlListColumn sent{{}, ColumnKind::text};
  sent.value << LedgerQuery::localTimeOf("smses.created_at");
  // An index on an expression serves only queries using that same expression, so the sort value
  // and the index must change together.
  sent.sortValue << list_key::kSmsSent;
  sent.index = listIndexName("smses_list", "sent");
  sent.search = ColumnSearch::date;
  sent.dateText = DateText::local;
  c.push_back(std::move(sent));
  SqlListColumn message{{}, ColumnKind::text};
  message.value << "COALESCE(smses.message, '')";
  message.sortValue << list_key::kSmsMessage;
  message.index = listIndexName("smses_list", "message");
  message.search = ColumnSearch::text;
  message.fullText = std::string(list_search::kSms);
  message.fullTextColumn = "message";
  c.push_back(std::move(message));
  return c;
}

SqlList sentSmsList() { return RestaurantClub::smsList(sentSmsColumns()); }

DbResult<SentSmsPage> sentSmsPage(const RestaurantClub& club, const UserController& people,
                                  const ListPageQuery& query) {
  auto page = club.smsPage(query, sentSmsColumns());
  if (!page) return std::unexpected(page.error());
  SentSmsPage out{{}, page->page, page->lastPage, page->total};
  out.rows.reserve(page->messages.size());
  for (SmsModel& sms : page->messages) {
    SentSmsRow row;
    row.person = sentSmsPerson(people, sms.user_id);
    row.date = getJalali(sms.created_at);
    row.time = orderTimeText(sms.created_at);
    row.message = QString::fromStdString(sms.message.value_or(std::string()));
    // Moved last, since the lines above still read from the message.
    row.sms = std::move(sms);
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace mezalo

#pragma once

// What a form's send writes or removes, and how the form finds it once the
// lists are read again after a lost reply. Every send says one
// (`FormEditor::Send::record` has no default and SentRecord no default
// constructor, so a form that does not say does not compile):
// - a form that creates names its record by its natural key (an employee's
//   phone, a table's number, a role's name, a ticket's subject and text, a
//   reply's text in its ticket): found when the lists show a row the service
//   wrote after the send holding those values (`created`);
// - a form whose change the lists show by its values (a cheque's status, a
//   venue's profile written again): found when a row holding them was
//   written after the send (`changed`);
// - a deletion: found when no live row holds the key any more (`deleted`);
// - an update of a record by its id, or a send that stores nothing (the
//   sign-in): a repeat sets the same values again (`repeatHarmless`), and the
//   page says so in its own words;
// - a send with no list to look in whose repeat is not harmless (the
//   registration): the page's words, and the other way the page offers in
//   place of a second send (`unlisted`).

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/json.h"

namespace mezalo {

class DatabaseHelper;

// A record as the lists hold it: a table of the local mirror (and of the
// service), the column of its key, and the values of the columns that name
// it. `list` is where the page shows it, in the page's words ("فهرست
// کارکنان", "گفتگوی این تیکت"). Table and column names must be the schema's
// (a name that is not: never found).
struct RecordKey {
  std::string table;
  std::vector<std::pair<std::string, Json>> values;
  QString list;
  std::string idColumn = "id";
};

class SentRecord {
public:
  enum class Kind { Created, Changed, Deleted, RepeatHarmless, Unlisted };

  // What a page offers in place of sending again (a label for the send
  // button, and what a press does).
  struct Instead {
    QString label;
    std::function<void()> go;
  };

  // Each reads what it compares with from `db` now: build it before the post.
  static SentRecord created(DatabaseHelper& db, RecordKey key);
  static SentRecord changed(DatabaseHelper& db, RecordKey key);
  static SentRecord deleted(DatabaseHelper& db, RecordKey key);
  // `words`: the notice in the page's words (empty: the general one).
  static SentRecord repeatHarmless(QString words = {});
  static SentRecord unlisted(QString words, std::optional<Instead> instead = std::nullopt);

  Kind kind() const { return kind_; }
  // Whether the form has a record to look for (created, changed, deleted).
  bool looks() const { return key_.has_value(); }
  const std::optional<RecordKey>& key() const { return key_; }
  const std::optional<Instead>& instead() const { return instead_; }

  // Whether the lists as they stand show what was sent: the row written (or,
  // for a deletion, gone). False for a form with nothing to look for.
  bool found() const;

  // The notices, in the page's words.
  QString checkingText() const;  // while the lists are read again
  QString notFoundText() const;  // read, and what was sent is not there
  QString foundText() const;     // read, and it is there: saved (or deleted)
  QString unlistedText() const;  // a form with nothing to look for

  // The general notices of a lost reply.
  static QString unknownText();
  static QString repeatHarmlessText();

private:
  explicit SentRecord(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::optional<RecordKey> key_;
  std::function<bool()> probe_;
  QString words_;
  std::optional<Instead> instead_;
};

}  // namespace mezalo

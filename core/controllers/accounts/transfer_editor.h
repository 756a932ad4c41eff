#pragma once

// The transfer dialog's form: a transfer of money from one of the
// restaurant's accounts to another, with an optional bank fee, new or an
// edit of an existing one. The accounts chosen are the money controller's
// selections (source: selectedBank, destination: selectedToBank).

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "controllers/forms/form_editor.h"
#include "records/money/bank_model.h"
#include "util/json.h"

namespace mezalo {

class ReportScope;
class RestaurantMoney;
struct ApiResponse;

class TransferEditor : public FormEditor {
  Q_OBJECT
public:
  struct Texts {
    QString description;
    QString source;  // the source picker's text
    QString amount;
    QString fee;
    QString reference;
    QString destination;  // the destination picker's text
  };
  enum class Side { Source, Destination };

  // `entryId` above 0 edits RestaurantMoney::selectedCycle with the
  // given kinds (the transfers list selected the entry and both accounts);
  // otherwise a new transfer, which clears both account selections. The
  // dialog's date starts from the entry's date for an edit, from the report
  // date for a new transfer.
  TransferEditor(RestaurantMoney& money, ReportScope& report, std::int64_t sourceKind, std::int64_t destinationKind,
                 std::int64_t entryId, QObject* parent = nullptr);

  bool isEdit() const { return entryId_ > 0; }
  QString title() const;
  QString sendLabel() const;
  Texts& texts() { return texts_; }
  const Texts& texts() const { return texts_; }

  // The kind buttons: the side's kind changes, its account and picker text clear.
  std::int64_t kind(Side side) const { return side == Side::Source ? sourceKind_ : destinationKind_; }
  void setKind(Side side, std::int64_t kind);
  // The accounts the side's picker offers: those of its kind, matching the
  // typed text (case ignored).
  std::vector<BankModel> accounts(Side side) const;
  // Typing in a picker without picking clears the side's account (the
  // account's own name keeps it).
  void typeAccount(Side side, const QString& text);
  // A picked account becomes the side's selection and the picker shows its name.
  void pickAccount(Side side, std::int64_t accountId);
  const std::optional<BankModel>& account(Side side) const;

  // The dialog's date and its text (year/month/day).
  const QDateTime& date() const { return date_; }
  QString dateText() const;
  // Opens the date picker; a picked day sets the dialog's date (midnight)
  // and the report date.
  void pickDate();

  // The first failing check's message ("" when all pass).
  QString checkMessage() const;
  // The body as posted, in its key order (the checks passed).
  Json body() const;
  // Checks (the notice "خطا" with the message when one fails) and posts;
  // presses while a send runs are ignored. An accepted reply empties the
  // fields other than the fee and opens the transfers list; a refusal keeps
  // everything.
  void send();
  void reset();

  // An amount written with a fractional part always ("12500.0", "12500.5"),
  // as the service's bodies carry it.
  static QString decimalText(Money value);

private:
  // How the send is found after a lost reply.
  SentRecord sentRecord() const;
  RestaurantMoney& money_;
  ReportScope& report_;
  std::int64_t sourceKind_ = 0;
  std::int64_t destinationKind_ = 0;
  std::int64_t entryId_ = 0;
  Texts texts_;
  QDateTime date_;
  std::optional<std::int64_t> feeEntryId_;
  std::optional<std::int64_t> destinationEntryId_;
};

}  // namespace mezalo

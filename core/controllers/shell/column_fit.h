#pragma once

// How a list's column fares where the list is too narrow for all its
// columns. Both table engines read it (DurvanTable's columns and DataGrid's).
//
// A narrow list gives columns up, one after the other in the order its
// definition writes beside them, until the rest fit; each column it may give
// up says why the list can spare it. It never gives up a date, an amount or
// the column that says who or what its row is about (`whoOrWhat`, which
// every list names); and what it gives up stays reachable in the row: the
// engines show each such value under the row's columns, after its title.
//
//   {title, value, cell, ColumnWeight::normal, ColumnFit::giveUp(1, "the office's own number, read from the entry")}
//   {title, value, cell, ColumnWeight::key, ColumnFit::whoOrWhatColumn()}

namespace mezalo {

struct ColumnFit {
  // The column says who or what the row is about (a name, a payee, the note
  // that names who paid): never given up.
  bool whoOrWhat = false;
  // Its turn to go where the list is narrow (1 goes first); 0: never.
  int turn = 0;
  // Why the list can spare it (a column with a turn has one).
  const char* reason = nullptr;

  static constexpr ColumnFit whoOrWhatColumn() { return {true, 0, nullptr}; }
  static constexpr ColumnFit giveUp(int turn, const char* reason) { return {false, turn, reason}; }
  bool mayGiveUp() const { return turn > 0; }
};

}  // namespace mezalo

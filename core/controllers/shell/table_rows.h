#pragma once

// The rows a data table shows, read through a small interface so that a
// screen hands over what its controller holds (a whole list, or a choice of
// rows out of one) without the table copying a record. The table keeps the
// handle, so the rows live as long as it shows them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mezalo {

template <class T>
class TableRows {
public:
  virtual ~TableRows() = default;
  virtual std::size_t size() const = 0;
  // The row at `index`, 0 <= index < size().
  virtual const T& at(std::size_t index) const = 0;
};

// A whole list, shared with whoever made it.
template <class T>
class ListRows final : public TableRows<T> {
public:
  explicit ListRows(std::shared_ptr<const std::vector<T>> list) : list_(std::move(list)) {}
  std::size_t size() const override { return list_ ? list_->size() : 0; }
  const T& at(std::size_t index) const override { return (*list_)[index]; }

private:
  std::shared_ptr<const std::vector<T>> list_;
};

// Some rows of a shared list, in the order of `picks` (positions in the list):
// a filtered or reversed view of a controller's list without copying records.
template <class T>
class PickedRows final : public TableRows<T> {
public:
  PickedRows(std::shared_ptr<const std::vector<T>> list, std::vector<std::uint32_t> picks)
      : list_(std::move(list)), picks_(std::move(picks)) {}
  std::size_t size() const override { return picks_.size(); }
  const T& at(std::size_t index) const override { return (*list_)[picks_[index]]; }

private:
  std::shared_ptr<const std::vector<T>> list_;
  std::vector<std::uint32_t> picks_;
};

// The rows of a list the caller gives away (moved, not copied).
template <class T>
std::shared_ptr<const TableRows<T>> tableRowsOf(std::vector<T> list) {
  return std::make_shared<ListRows<T>>(std::make_shared<const std::vector<T>>(std::move(list)));
}

template <class T>
std::shared_ptr<const TableRows<T>> tableRowsOf(std::shared_ptr<const std::vector<T>> list) {
  return std::make_shared<ListRows<T>>(std::move(list));
}

}  // namespace mezalo

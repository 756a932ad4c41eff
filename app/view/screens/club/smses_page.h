#pragma once

#include <QWidget>
#include <vector>

#include "controllers/club/sent_sms_list.h"
#include "view/base/tables/durvan_table.h"

class QLabel;

namespace mezalo {

struct Services;

class DurvanScaffold;
class RestaurantClub;
class UserController;

// "/smses" (the page Smses): the messages the service sent for the customer
// club, newest first, read a page at a time (sentSmsPage). It builds again
// when the club's messages or the people change; the table opens on its
// first page.
class Smses : public QWidget {
  Q_OBJECT
public:
  static constexpr int kRowHeight = 70;
  static constexpr int kPageSize = 20;

  explicit Smses(const Services& services, QWidget* parent = nullptr);

  DurvanScaffold* frame() const { return frame_; }
  QLabel* titleLabel() const { return title_; }
  DurvanTable* table() const { return table_; }
  static std::vector<DurvanTableColumn<SentSmsRow>> tableColumns();

  void rebuild();

private:
  void requestRebuild();

  RestaurantClub& club_;
  UserController& people_;
  DurvanScaffold* frame_ = nullptr;
  QLabel* title_ = nullptr;
  DurvanTable* table_ = nullptr;
  bool pending_ = false;
};

}  // namespace mezalo

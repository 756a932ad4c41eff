#pragma once

#include <QLayout>
#include <QList>

namespace mezalo {

// Places its items in rows, from the start side in the reading direction,
// wrapping to a new row when the next item does not fit; each row centred
// when asked. The tile grids of the dashboard and the waiter-call page.
class FlowLayout : public QLayout {
public:
  FlowLayout(QWidget* parent, int hSpacing, int vSpacing, bool centred);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

private:
  int place(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
  int hSpacing_;
  int vSpacing_;
  bool centred_;
};

}  // namespace mezalo

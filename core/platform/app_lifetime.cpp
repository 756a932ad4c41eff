/*
 * Keeps weak pointers to objects handed over for the whole run and deletes them, newest first,
 * from a Qt post routine.
 */
#include "platform/app_lifetime.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <vector>

namespace mezalo {

namespace {

std::vector<QPointer<QObject>>& heldObjects() {
  static std::vector<QPointer<QObject>> held;
  return held;
}

void deleteHeldObjects() {
  auto held = std::move(heldObjects());
  heldObjects().clear();
  for (auto it = held.rbegin(); it != held.rend(); ++it) delete it->data();
}

}  // namespace

void deleteWithApplication(QObject* object) {
  if (!object) return;
  // An empty list means no routine is pending, so one routine serves the whole batch.
  if (heldObjects().empty()) qAddPostRoutine(deleteHeldObjects);
  heldObjects().emplace_back(object);
}

}  // namespace mezalo

#pragma once

// Work that would hold the UI thread too long (a year's report, a large
// workbook) runs on a pool thread; its result comes back to the UI thread.

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace mezalo {

// Runs `work` on a pool thread, then `done` with its result on the thread of
// the application object; `done` is not called when `context` is gone by
// then. `work` must not touch objects of the UI thread.
template <class T>
void runInBackground(QObject* context, std::function<T()> work, std::function<void(T)> done) {
  QPointer<QObject> guard(context);
  QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done), guard]() mutable {
    auto result = std::make_shared<T>(work());
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, done = std::move(done), result]() mutable {
          if (guard) done(std::move(*result));
        },
        Qt::QueuedConnection);
  });
}

}  // namespace mezalo

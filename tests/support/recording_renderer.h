#pragma once

#include <QThread>
#include <vector>

#include "printing/document_renderer.h"

namespace testing_support {

// A document renderer that keeps every document it is given (and the thread
// it was asked on) and answers with fixed bytes, or refuses as a renderer
// without its fonts does.
class RecordingRenderer : public mezalo::DocumentRenderer {
public:
  std::vector<mezalo::doc::Document> documents;
  std::vector<QThread*> threads;
  bool refuse = false;
  mezalo::Result<QByteArray> render(const mezalo::doc::Document& d) override {
    threads.push_back(QThread::currentThread());
    if (refuse) return mezalo::failure(mezalo::Error::Kind::Io, QStringLiteral("cannot load the font face x.ttf"));
    documents.push_back(d);
    return QByteArrayLiteral("%PDF-1.4 recorded");
  }
};

}  // namespace testing_support

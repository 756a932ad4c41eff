// Starts the stand-in service by hand so a person can try the application.
#include <QCoreApplication>
#include <QTextStream>

#include "fake_service/fake_service.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  quint16 port = 8080, socketPort = 3200;
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QStringLiteral("--port")) port = args[i + 1].toUShort();
    if (args[i] == QStringLiteral("--socket-port")) socketPort = args[i + 1].toUShort();
  }
  fake::FakeService service;
  if (!service.start(port) || !service.startSocket(socketPort)) {
    QTextStream(stderr) << "could not listen on 127.0.0.1\n";
    return 1;
  }
  QTextStream(stdout) << "stand-in service: " << service.baseUrl().toString() << " live channel: "
                      << service.socketUrl().toString() << Qt::endl;
  return app.exec();
}

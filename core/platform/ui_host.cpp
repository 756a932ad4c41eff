#include "platform/ui_host.h"

#include "platform/logging.h"
#include "util/json.h"

namespace mezalo {

namespace {
UiHost* g_host = nullptr;
}

UiHost& uiHost() {
  static RecordingUiHost silent;
  return g_host ? *g_host : silent;
}

void setUiHost(UiHost* host) { g_host = host; }

void showCustomSnackBar(const QString& text, bool isError) {
  if (text.isEmpty()) return;
  uiHost().showSnackBar(text, isError);
}

namespace ErrorSnackBar {

void showErrorSnackBar(const QString& text) {
  static const QString kGeneric = QStringLiteral("خطایی پیش آمده");
  const QByteArray utf8 = text.toUtf8();
  auto decoded = decodeJson(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  if (!decoded || decoded->is_array() || decoded->is_string() || decoded->is_number() || decoded->is_boolean()) {
    qCDebug(lcPlatform).noquote() << "error in error snackbar :"
                                  << (decoded ? QStringLiteral("not a map") : QStringLiteral("not JSON")) << text;
    showCustomSnackBar(kGeneric, true);
    return;
  }
  if (decoded->is_null()) return;
  const Json& body = *decoded;
  if (auto it = body.find("errors"); it != body.end() && it->is_array()) {
    if (it->empty()) {
      showCustomSnackBar(kGeneric, true);
      return;
    }
    for (const auto& e : *it) {
      if (e.is_object()) {
        if (auto m = e.find("message"); m != e.end()) showCustomSnackBar(QString::fromStdString(textForm(*m)), true);
      }
    }
    return;
  }
  if (auto m = body.find("message"); m != body.end() && !m->is_null())
    showCustomSnackBar(QString::fromStdString(textForm(*m)), false);
}

}  // namespace ErrorSnackBar

}  // namespace mezalo

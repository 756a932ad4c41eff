#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "api/api_response.h"
#include "api/once_body.h"
#include "util/json.h"

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace mezalo {

class Preferences;

// The one REST client of the application. Every repository holds it and calls
// the service through it; nothing else opens HTTP connections to the REST
// interface.
//
// All calls are asynchronous: the reply (or the failure to get one) reaches
// `done` on the calling thread as an ApiResponse, never as an exception. When
// `context` is given and has been destroyed by then, `done` is not called.
// JSON requests wait at most 30 seconds (on appClock(), so tests drive it with
// a ManualClock); uploads and downloads have no time limit.
//
// Before every request the client checks that the restaurant in its headers is
// still the current one (currentRestId()). When it is not (and the header is
// not "0"), the login is cleared and the request is NOT sent: `done` gets a
// 401 with the reason phrase "Unauthorized".
//
// The login token is never logged; it travels only in the Authorization header.
class ApiClient : public QObject {
  Q_OBJECT
public:
  // The default headers, in the order they are sent.
  using Headers = QList<QPair<QByteArray, QByteArray>>;
  using Callback = std::function<void(const ApiResponse&)>;
  // Text fields of a form, in the order they are sent.
  using Fields = QList<QPair<QString, QString>>;

  static constexpr std::int64_t kJsonTimeoutMs = 30'000;
  static constexpr const char* kAppVersion = "1.7";
  static constexpr const char* kDefaultLanguage = "fa";
  static constexpr const char* kMultiFilesPath = "/api/v1/vendor/create-reply";

  // Reads the token from the credential store ("login_token"), the restaurant
  // id from "rest_id" and the language from "language_code", and builds the
  // headers. The base address comes from serviceSettings().
  explicit ApiClient(Preferences& preferences, QObject* parent = nullptr);
  // Same, with appPreferences().
  ApiClient();
  ~ApiClient() override;

  QUrl baseUrl() const { return baseUrl_; }
  void setBaseUrl(const QUrl& url) { baseUrl_ = url; }

  std::optional<QString> token() const { return token_; }
  // An empty text counts as no token.
  void setToken(std::optional<QString> token);

  // Builds the default headers: "Content-Type", "zoneId", "X-localization"
  // (`languageCode`, "fa" when none), "latitude", "longitude",
  // "Authorization" ("Bearer <token>"; left out when there is no token),
  // "restId" (`restId`, "0" when none), "App-Version", then "Restaurant-Id"
  // (currentRestId() now). Stores them and returns them.
  Headers updateHeader(std::optional<QString> restId, std::optional<QString> token,
                       std::optional<QString> languageCode);
  // Sets the "Restaurant-Id" entry of `headers` to currentRestId().
  static void addRestaurantId(Headers* headers);
  const Headers& mainHeaders() const { return mainHeaders_; }
  QByteArray header(const QByteArray& name) const;
  // The language the service is asked to answer in (the "X-localization"
  // header; "fa" when none): the locale of the translations a body sends.
  QString language() const;

  // What to do when the restaurant check finds another restaurant: by default
  // the client drops its token, rebuilds its headers with nothing given and
  // removes the stored token. The sign-in controller installs its own
  // clearing (clearSharedData and the social sign-out).
  void setLoginClearer(std::function<void()> clearer) { loginClearer_ = std::move(clearer); }

  // JSON requests. No request but a GET is ever sent twice by the transport:
  // Qt's HTTP channel posts a request again by itself when its connection
  // closes before any byte of the reply and it can rewind the body; every
  // other request's body (JSON, form, multipart) is a OnceBody that cannot be
  // rewound, so such a connection ends the request as Delivery::Unknown and
  // the caller decides (the queue holds it; a form says the outcome is not
  // known). A repeat could be a second order, payment, person or ticket.
  void getData(const QString& path, QObject* context, Callback done);
  // `showResponce`: hand the reply text to ErrorSnackBar::showErrorSnackBar.
  void postData(const QString& path, const Json& body, QObject* context, Callback done, bool showResponce = false);

  // Multipart POST of text fields and at most one file, sent as the part
  // "image" under the file's base name. Both multipart posts judge their
  // reply alike: 200: the reply text is the status text and the body string,
  // and its JSON the body (so isAccepted sees a refusal sent with 200). Any
  // other status: the body is decoded as handleResponse does, so the
  // service's message becomes the status text.
  void postDataWithFile(const QString& path, const Fields& fields, const std::optional<QString>& filePath,
                        QObject* context, Callback done);
  // Multipart POST of a ticket reply to "/api/v1/vendor/create-reply": the
  // fields, then per file (in order, key = its index) the field
  // "attachments[i]" holding the base name and the file part
  // "attachments_files[i]" streamed from the path. The reply is judged as
  // postDataWithFile's.
  void postDataWithMultiFiles(const Fields& fields, const QStringList& filePaths, QObject* context, Callback done);
  // The same layout posted to another address (a new ticket with files goes
  // to "create-ticket").
  void postDataWithMultiFiles(const QString& path, const Fields& fields, const QStringList& filePaths, QObject* context,
                              Callback done);

  // Turns a reply into a response (pure; see the .cpp for the rules).
  static ApiResponse handleResponse(int statusCode, const QString& reasonPhrase, const QByteArray& contentType,
                                    const QByteArray& bytes);
  // The response of an unreachable server: status 1 and the translated text.
  static ApiResponse noInternet(ApiResponse::Delivery delivery = ApiResponse::Delivery::Unknown, QString failure = {});
  // The translated "connection_to_api_server_failed" (the current translation).
  static QString noInternetMessage();

  // Runs `start` and a local event loop until its callback fires. For callers
  // that must have the answer before they go on (start-up, tests). Never use
  // it from a place that a reply's own callback can re-enter.
  static ApiResponse await(const std::function<void(Callback)>& start);

  // Requests sent and not yet answered.
  int pendingRequests() const { return pending_; }

private:
  enum class Limit { Timed, Untimed };

  // False when the request must not be sent (restaurant check failed); `done`
  // has then been scheduled with the refusal.
  bool restaurantCheck(QObject* context, const Callback& done);
  QNetworkRequest makeRequest(const QString& path, bool jsonContent) const;
  QUrl urlFor(const QString& path) const;
  void sendJson(const QByteArray& verb, const QString& path, const QByteArray& body, const QByteArray& contentType,
                QObject* context, Callback done, bool showResponce);
  QNetworkReply* sendBody(const QByteArray& verb, QNetworkRequest request, std::unique_ptr<OnceBody> body);
  void sendMultipart(const QString& path, MultipartOnceBody body, QObject* context, Callback done);
  void track(QNetworkReply* reply, Limit limit, QObject* context, std::function<ApiResponse(QNetworkReply*)> convert,
             Callback done);
  static void deliverLater(QObject* target, QObject* context, Callback done, ApiResponse response);

  Preferences& preferences_;
  QNetworkAccessManager* network_;
  QUrl baseUrl_;
  std::optional<QString> token_;
  Headers mainHeaders_;
  std::function<void()> loginClearer_;
  int pending_ = 0;
};

// Reads an "errors" body as the service writes it: the message of the first
// error, or none when the body is not such an error list.
std::optional<QString> firstErrorMessage(const Json& body);

}  // namespace mezalo

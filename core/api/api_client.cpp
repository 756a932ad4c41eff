/*
 * Sends requests to the service and turns each outcome, an answer or a transport failure, into an
 * ApiResponse for a callback. JSON calls run through sendJson and uploads through sendMultipart;
 * both build the request from mainHeaders_ and hand the reply to track, which limits it, converts
 * it and calls back. Before that, restaurantCheck may refuse the request without sending it. After
 * a change of token, restaurant or language the headers must be rebuilt with updateHeader, because
 * requests copy that stored list.
 */
#include "api/api_client.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <memory>

#include "api/idle_limit.h"
#include "api/once_body.h"
#include "platform/app_settings.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/logging.h"
#include "platform/preferences.h"
#include "platform/session.h"
#include "platform/translate.h"
#include "platform/ui_host.h"
#include "records/service/error_response.h"

namespace mezalo {

namespace {

const QString kLoginTokenKey = QStringLiteral("login_token");

// The part of a path after its last separator (the whole path without one).
QString baseName(const QString& path) {
  // A missing separator gives -1, so the larger index is the last separator of either kind:
  // "C:\a/b.jpg" has them at 2 and 4, and the name starts at 5.
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return cut < 0 ? path : path.mid(cut + 1);
}

// True when the reply carries an HTTP answer that can be read; false for
// transport failures (no connection, aborted, time-out, broken protocol).
bool isHttpAnswer(QNetworkReply* reply) {
  // The error code alone cannot tell: without a status attribute no HTTP answer arrived.
  if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return false;
  const int error = int(reply->error());
  if (error == QNetworkReply::NoError) return true;
  // Below 200: the connection or a proxy failed (also a reply cut short or
  // aborted). A broken protocol exchange is no answer either. Content,
  // protocol-operation (400) and server errors are HTTP answers.
  if (error < 200) return false;
  return error != QNetworkReply::ProtocolFailure && error != QNetworkReply::ProtocolUnknownError;
}

// For a transport failure: whether the request can have reached the service.
// A refused or unresolved connection, a failed TLS handshake or a proxy that
// would not connect sent nothing; a cut connection, a time-out or an abort
// after sending may have.
ApiResponse::Delivery deliveryOf(QNetworkReply* reply) {
  switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
      return ApiResponse::Delivery::NotSent;
    default:
      // An unlisted error counts as possibly delivered; NotSent here could lead a caller to repeat
      // a request the service has already carried out.
      return ApiResponse::Delivery::Unknown;
  }
}

// Why a request got no answer, in a word for the log.
QString failureOf(QNetworkReply* reply) {
  switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
      return QStringLiteral("refused");
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
      return QStringLiteral("DNS");
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral("TLS");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
      return QStringLiteral("timed out");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
      return QStringLiteral("closed");
    default:
      return reply->errorString();
  }
}

// A missing status reads as 0, so the converters ask isHttpAnswer first.
int statusOf(QNetworkReply* reply) { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

// Empty when the answer carried no phrase; the status text then stays empty unless handleResponse
// finds a message in the body.
QString reasonOf(QNetworkReply* reply) {
  return QString::fromUtf8(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
}

// Decodes reply bytes: UTF-8 for a JSON type without a charset, the named
// charset otherwise, Latin-1 when none is named or it is unknown.
QString decodeText(const QByteArray& contentType, const QByteArray& bytes) {
  const QList<QByteArray> params = contentType.split(';');
  const QByteArray mime = params.value(0).trimmed().toLower();
  QByteArray charset;
  for (qsizetype i = 1; i < params.size(); ++i) {
    const QByteArray p = params[i].trimmed();
    // The name is matched in lower case but the value is cut from the original bytes, 8 being the
    // length of "charset=". So `application/json; Charset="UTF-8"` gives UTF-8 once the quotes are
    // off. If the parameter is repeated, the last one wins.
    if (p.toLower().startsWith("charset=")) {
      charset = p.mid(8).trimmed();
      if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
        charset = charset.mid(1, charset.size() - 2);
    }
  }
  const bool jsonType = mime == "application/json" || mime.endsWith("+json") || mime == "text/json";
  if (charset.isEmpty()) return jsonType ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
  // Which names are known beyond the Unicode encodings and Latin-1 depends on whether Qt was built
  // with ICU.
  QStringDecoder decoder(charset.constData());
  if (!decoder.isValid()) return QString::fromLatin1(bytes);
  QString text = decoder.decode(bytes);
  return text;
}

// The property a multipart reply carries once its inactivity limit expired.
constexpr const char* kIdleExpired = "mezaloIdleExpired";

// Arms the inactivity limit of a multipart post: a reply whose upload and
// answer move no byte for kUploadIdleMs is aborted and marked, so its
// outcome is the unreachable service, never a wait without end.
void watchIdle(QNetworkReply* reply) {
  // The mark is set before abort(), which can emit finished before it returns; the converter that
  // track runs then already reads it through idleExpired.
  auto limit = std::make_shared<IdleLimit>(kUploadIdleMs, reply, [reply] {
    reply->setProperty(kIdleExpired, true);
    reply->abort();
  });
  // Each progress signal brings only its own total, while moved() takes both, so the two handlers
  // share the last known values.
  auto sent = std::make_shared<qint64>(0);
  auto received = std::make_shared<qint64>(0);
  QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [limit, sent, received](qint64 bytes, qint64) {
    *sent = bytes;
    limit->moved(*sent, *received);
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [limit, sent, received](qint64 bytes, qint64) {
    *received = bytes;
    limit->moved(*sent, *received);
  });
  // An ended reply must not be aborted by a limit that is still running.
  QObject::connect(reply, &QNetworkReply::finished, reply, [limit] { limit->stop(); });
}

// A property that was never set reads as false, so a reply needs no mark at the start.
bool idleExpired(QNetworkReply* reply) { return reply->property(kIdleExpired).toBool(); }

}  // namespace

// Nullopt means the body does not have this error shape, and handleResponse goes on to its
// "message" test. Only the first key counts: {"code":1,"errors":[...]} is not matched. The
// emptiness tests must come before begin(), which has no key to give on an empty object.
std::optional<QString> firstErrorMessage(const Json& body) {
  if (!body.is_object() || body.empty() || body.begin().key() != "errors") return std::nullopt;
  const Json& list = body.begin().value();
  if (!list.is_array() || list.empty()) return std::nullopt;
  const Json& first = list.front();
  if (!first.is_object() || first.empty() || first.begin().key() != "code") return std::nullopt;
  // The body must read as the service's error body (texts or empty).
  auto errors = ErrorResponse::fromJson(body);
  if (!errors) return std::nullopt;
  // An error entry without a text still counts as a match, with an empty message.
  return QString::fromStdString(errors->firstMessage().value_or(std::string()));
}

ApiClient::ApiClient(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences), network_(new QNetworkAccessManager(this)) {
  baseUrl_ = serviceSettings().apiBase;
  std::optional<QString> storedToken;
  // A store that cannot be read is treated as no stored login, so the client starts without a
  // token instead of failing.
  if (auto read = credentialStore().read(kLoginTokenKey); read && !read->isEmpty()) storedToken = *read;
  setToken(storedToken);
  std::optional<QString> restId;
  if (preferences_.contains(QStringLiteral("rest_id"))) restId = preferences_.string(QStringLiteral("rest_id"));
  std::optional<QString> language;
  if (preferences_.contains(QStringLiteral("language_code")))
    language = preferences_.string(QStringLiteral("language_code"));
  // Values absent from the preferences are passed as nullopt, so the defaults for them are chosen
  // in updateHeader alone.
  updateHeader(restId, token_, language);
}

ApiClient::ApiClient() : ApiClient(appPreferences()) {}

ApiClient::~ApiClient() = default;

// An empty token and no token are kept as one state. The stored headers are not touched: until
// updateHeader runs, requests go on carrying the previous Authorization.
void ApiClient::setToken(std::optional<QString> token) {
  if (token && token->isEmpty()) token.reset();
  token_ = std::move(token);
}

// Builds the whole list anew, keeping nothing of the old one. A caller that changes only the
// language must therefore pass the token and restaurant again, or the requests lose their
// Authorization and fall back to restId 0. The token given here goes into the header only; token_
// stays as it is.
ApiClient::Headers ApiClient::updateHeader(std::optional<QString> restId, std::optional<QString> token,
                                           std::optional<QString> languageCode) {
  Headers headers;
  auto add = [&headers](const QByteArray& name, const QByteArray& value) { headers.append(qMakePair(name, value)); };
  add("Content-Type", "application/json; charset=UTF-8");
  add("zoneId", "");
  add("X-localization",
      (languageCode && !languageCode->isEmpty()) ? languageCode->toUtf8() : QByteArray(kDefaultLanguage));
  add("latitude", "");
  add("longitude", "");
  // With no token the header is left out rather than sent as "Bearer null".
  if (token && !token->isEmpty()) add("Authorization", "Bearer " + token->toUtf8());
  // restaurantCheck lets "0" pass without comparing it, so requests can be sent before a
  // restaurant is known.
  add("restId", restId ? restId->toUtf8() : QByteArray("0"));
  add("App-Version", kAppVersion);
  addRestaurantId(&headers);
  mainHeaders_ = headers;
  return headers;
}

// Overwrites an existing entry, so repeated calls on one list do not add duplicates. The number is
// the current restaurant at this moment; a later change shows only when the headers are built
// again.
void ApiClient::addRestaurantId(Headers* headers) {
  if (!headers) return;
  const QByteArray value = QByteArray::number(currentRestId());
  for (auto& [name, v] : *headers) {
    if (name == "Restaurant-Id") {
      v = value;
      return;
    }
  }
  headers->append(qMakePair(QByteArray("Restaurant-Id"), value));
}

// The name must match exactly, case included. An absent header and one with an empty value, such
// as zoneId, both give an empty result.
QByteArray ApiClient::header(const QByteArray& name) const {
  for (const auto& [k, v] : mainHeaders_)
    if (k == name) return v;
  return {};
}

QString ApiClient::language() const {
  const QByteArray lang = header("X-localization");
  return lang.isEmpty() ? QString::fromLatin1(kDefaultLanguage) : QString::fromUtf8(lang);
}

QString ApiClient::noInternetMessage() {
  // Looked up at each failure, so a translation loaded after the first
  // failure is the one shown.
  return trKey(QStringLiteral("connection_to_api_server_failed"));
}

ApiResponse ApiClient::noInternet(ApiResponse::Delivery delivery, QString failure) {
  ApiResponse r;
  // No HTTP status is 1, so this cannot be confused with a real answer.
  r.statusCode = 1;
  r.delivery = delivery;
  r.failure = std::move(failure);
  r.statusText = noInternetMessage();
  return r;
}

// An answer with status 200, or with a body in neither error shape, keeps its reason phrase as
// status text. Otherwise the service's own message replaces it: a 403 "Forbidden" with
// {"message":"Closed"} comes out as 403 "Closed". Such rebuilt failures keep the decoded body but
// do not set bodyString.
ApiResponse ApiClient::handleResponse(int statusCode, const QString& reasonPhrase, const QByteArray& contentType,
                                      const QByteArray& bytes) {
  const QString text = decodeText(contentType, bytes);
  ApiResponse response;
  response.statusCode = statusCode;
  response.statusText = reasonPhrase;
  response.bodyString = text;
  // The text is encoded again because the JSON decoder needs UTF-8 whatever charset the reply
  // used. The bytes need a named variable, since the view passed to decodeJson only points into
  // them.
  const QByteArray utf8 = text.toUtf8();
  auto decoded = decodeJson(std::string_view(utf8.constData(), std::size_t(utf8.size())));
  if (!decoded && !text.isEmpty() && contentType.toLower().contains("json"))
    qCDebug(lcApi).noquote() << "Error in api_client.handleResponse" << decoded.error().message;
  // A reply that is not JSON, or is a JSON null, becomes a string holding the text, so the body is
  // never null. An HTML error page thus returns at the string test below with its reason phrase.
  response.body = (decoded && !decoded->is_null()) ? *decoded : Json(text.toStdString());
  if (statusCode == 200 || response.body.is_string()) return response;
  if (!response.body.is_object() || response.body.empty()) return response;

  if (auto message = firstErrorMessage(response.body)) {
    ApiResponse failed;
    failed.statusCode = statusCode;
    failed.statusText = *message;
    failed.body = response.body;
    return failed;
  }
  if (QString::fromStdString(response.body.begin().key()).startsWith(QStringLiteral("message"))) {
    ApiResponse failed;
    failed.statusCode = statusCode;
    auto m = response.body.find("message");
    if (m != response.body.end() && !m->is_null()) failed.statusText = QString::fromStdString(textForm(*m));
    failed.body = response.body;
    return failed;
  }
  return response;
}

// All trailing slashes of the base are dropped and none is added, so the path must bring its own:
// a base ending in "/api/" with "/v1/x" ends in "/api/v1/x". The fully encoded form keeps percent
// escapes of the base intact when the text is parsed again.
QUrl ApiClient::urlFor(const QString& path) const {
  QString base = baseUrl_.toString(QUrl::FullyEncoded);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return QUrl(base + path);
}

QNetworkRequest ApiClient::makeRequest(const QString& path, bool jsonContent) const {
  QNetworkRequest request(urlFor(path));
  for (const auto& [name, value] : mainHeaders_) {
    // A multipart request needs the type that names its boundary, which sendMultipart sets.
    if (name == "Content-Type" && !jsonContent) continue;
    request.setRawHeader(name, value);
  }
  // Zero switches off Qt's own transfer time-out; the limits come from track's timer for JSON and
  // from watchIdle for uploads.
  request.setTransferTimeout(0);
  return request;
}

// Compares the restaurant in the stored headers with the current one. With restId 7 in the headers
// while restaurant 9 is current, the login is cleared and the request refused. False means that
// done is already queued with a 401, so the caller must return at once and not call it again.
bool ApiClient::restaurantCheck(QObject* context, const Callback& done) {
  const QByteArray restId = header("restId");
  if (restId == "0" || restId == QByteArray::number(currentRestId())) return true;
  if (loginClearer_) {
    loginClearer_();
  } else {
    // Without an installed clearer the login is dropped here, in memory, headers and store. The
    // headers then hold restId 0, so the next request passes the check but goes without a token.
    setToken(std::nullopt);
    updateHeader(std::nullopt, std::nullopt, std::nullopt);
    (void)credentialStore().remove(kLoginTokenKey);
  }
  ApiResponse refused;
  refused.statusCode = 401;
  refused.statusText = QStringLiteral("Unauthorized");
  refused.delivery = ApiResponse::Delivery::NotSent;
  deliverLater(this, context, done, refused);
  return false;
}

// Queued, so done never runs inside the call that started the request, just as with a real reply.
// A QPointer is null both when no context was given and when it has been destroyed; hasContext
// tells the two apart, and only the second drops the callback.
void ApiClient::deliverLater(QObject* target, QObject* context, Callback done, ApiResponse response) {
  QPointer<QObject> ctx(context);
  const bool hasContext = context != nullptr;
  QMetaObject::invokeMethod(
      target,
      [ctx, hasContext, done = std::move(done), response = std::move(response)] {
        if (hasContext && !ctx) return;
        if (done) done(response);
      },
      Qt::QueuedConnection);
}

// Takes over a reply until its end. The converter runs even if the context has gone, since only
// the callback depends on it. The client itself is the receiver of finished, so nothing is
// delivered once the client is destroyed.
void ApiClient::track(QNetworkReply* reply, Limit limit, QObject* context,
                      std::function<ApiResponse(QNetworkReply*)> convert, Callback done) {
  ++pending_;
  struct State {
    Clock::TimerId timer = 0;
    bool timedOut = false;
  };
  auto state = std::make_shared<State>();
  if (limit == Limit::Timed) {
    // This limit covers the whole exchange and is not extended by progress, unlike the one in
    // watchIdle.
    state->timer = appClock().callLater(kJsonTimeoutMs, reply, [reply, state] {
      // Both fields are set before abort(), because finished can be emitted inside it: the handler
      // must find no timer left to cancel and must see the time-out, not a plain abort.
      state->timer = 0;
      state->timedOut = true;
      reply->abort();
    });
  }
  QPointer<QObject> ctx(context);
  const bool hasContext = context != nullptr;
  connect(reply, &QNetworkReply::finished, this,
          [this, reply, state, ctx, hasContext, convert = std::move(convert), done = std::move(done)] {
            if (state->timer) appClock().cancel(state->timer);
            // Counted down before the callback, so done does not see its own request as pending.
            --pending_;
            const ApiResponse response = state->timedOut
                                             ? noInternet(ApiResponse::Delivery::Unknown, QStringLiteral("timed out"))
                                             : convert(reply);
            // The reply is still emitting its signal here, so it may only be deleted later. This
            // comes before the context test, so a dropped callback does not leak the reply.
            reply->deleteLater();
            if (hasContext && !ctx) return;
            if (done) done(response);
          });
}

QNetworkReply* ApiClient::sendBody(const QByteArray& verb, QNetworkRequest request, std::unique_ptr<OnceBody> body) {
  // Streamed from the device as it stands (not copied into a buffer the
  // HTTP layer could rewind and send again).
  request.setHeader(QNetworkRequest::ContentLengthHeader, body->length());
  // Unbuffered upload from a sequential device requires the Content-Length set above; Qt could not
  // work it out itself.
  request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
  OnceBody* device = body.release();
  QNetworkReply* reply = network_->sendCustomRequest(request, verb, device);
  // Qt does not take ownership of the upload device, which must live as long as the reply reads
  // from it; as its child it is deleted with the reply.
  device->setParent(reply);
  return reply;
}

// A non-empty contentType replaces the JSON type of the stored headers. For GET the body is
// ignored and no device is made.
void ApiClient::sendJson(const QByteArray& verb, const QString& path, const QByteArray& body,
                         const QByteArray& contentType, QObject* context, Callback done, bool showResponce) {
  if (!restaurantCheck(context, done)) return;
  QNetworkRequest request = makeRequest(path, true);
  if (!contentType.isEmpty()) request.setRawHeader("Content-Type", contentType);
  QNetworkReply* reply =
      verb == "GET" ? network_->get(request) : sendBody(verb, request, std::make_unique<OnceBody>(body));
  track(
      reply, Limit::Timed, context,
      [showResponce](QNetworkReply* r) {
        if (!isHttpAnswer(r)) return noInternet(deliveryOf(r), failureOf(r));
        const QByteArray bytes = r->readAll();
        const ApiResponse response = handleResponse(statusOf(r), reasonOf(r), r->rawHeader("Content-Type"), bytes);
        // The raw bytes stand in when bodyString is empty, as it is for failures rebuilt from an
        // error body. The bar is shown before done runs.
        if (showResponce)
          ErrorSnackBar::showErrorSnackBar(response.bodyString.isEmpty() ? QString::fromUtf8(bytes)
                                                                         : response.bodyString);
        return response;
      },
      std::move(done));
}

void ApiClient::getData(const QString& path, QObject* context, Callback done) {
  sendJson("GET", path, {}, {}, context, std::move(done), false);
}

void ApiClient::postData(const QString& path, const Json& body, QObject* context, Callback done, bool showResponce) {
  sendJson("POST", path, QByteArray::fromStdString(encodeCompact(body)), {}, context, std::move(done), showResponce);
}

// Does not check the restaurant itself; both callers do so before they read any file.
void ApiClient::sendMultipart(const QString& path, MultipartOnceBody body, QObject* context, Callback done) {
  QNetworkRequest request = makeRequest(path, false);
  request.setRawHeader("Content-Type", body.contentType());
  QNetworkReply* reply = sendBody("POST", request, body.finish());
  watchIdle(reply);
  // Untimed, because a fixed limit would cut off a large upload that is still moving; watchIdle
  // ends only a stalled one.
  track(
      reply, Limit::Untimed, context,
      [](QNetworkReply* r) {
        // Asked first, since the abort would otherwise be reported with Qt's text for a cancelled
        // operation instead of "timed out".
        if (idleExpired(r)) return noInternet(ApiResponse::Delivery::Unknown, QStringLiteral("timed out"));
        if (!isHttpAnswer(r)) return noInternet(deliveryOf(r), failureOf(r));
        // Judged as a JSON request's reply (a refusal carries the service's
        // message, and a 200 its body, so that isAccepted sees an "errors"
        // entry); a 200's status text is the reply text itself.
        const int status = statusOf(r);
        const QByteArray bytes = r->readAll();
        ApiResponse response = handleResponse(status, reasonOf(r), r->rawHeader("Content-Type"), bytes);
        if (status == 200) response.statusText = QString::fromUtf8(bytes);
        return response;
      },
      std::move(done));
}

// Without a file path the fields are still sent as multipart.
void ApiClient::postDataWithFile(const QString& path, const Fields& fields, const std::optional<QString>& filePath,
                                 QObject* context, Callback done) {
  if (!restaurantCheck(context, done)) return;
  MultipartOnceBody body;
  for (const auto& [k, v] : fields) body.addText(k, v);
  if (filePath && !body.addFile(QStringLiteral("image"), baseName(*filePath), *filePath)) {
    qCDebug(lcApi).noquote() << "upload: cannot read the file" << baseName(*filePath);
    // An unreadable file is reported like a lost connection, with status 1 and the same message,
    // but as NotSent: the request was never started.
    deliverLater(this, context, std::move(done), noInternet(ApiResponse::Delivery::NotSent));
    return;
  }
  sendMultipart(path, std::move(body), context, std::move(done));
}

void ApiClient::postDataWithMultiFiles(const Fields& fields, const QStringList& filePaths, QObject* context,
                                       Callback done) {
  postDataWithMultiFiles(QString::fromLatin1(kMultiFilesPath), fields, filePaths, context, std::move(done));
}

void ApiClient::postDataWithMultiFiles(const QString& path, const Fields& fields, const QStringList& filePaths,
                                       QObject* context, Callback done) {
  if (!restaurantCheck(context, done)) return;
  MultipartOnceBody body;
  for (const auto& [k, v] : fields) body.addText(k, v);
  for (qsizetype i = 0; i < filePaths.size(); ++i) {
    // Keys are the file's position: two files can never share one.
    const QString key = QString::number(i);
    const QString name = baseName(filePaths[i]);
    // Each file makes two parts joined by the key: for a.jpg and b.jpg, attachments[0] holds the
    // name a.jpg and attachments_files[0] its content, then the same with 1 for b.jpg.
    body.addText(QStringLiteral("attachments[") + key + QLatin1Char(']'), name);
    // One unreadable file gives up the whole upload, including the files already added.
    if (!body.addFile(QStringLiteral("attachments_files[") + key + QLatin1Char(']'), name, filePaths[i])) {
      qCDebug(lcApi).noquote() << "upload: cannot read the file" << name;
      deliverLater(this, context, std::move(done), noInternet(ApiResponse::Delivery::NotSent));
      return;
    }
  }
  sendMultipart(path, std::move(body), context, std::move(done));
}

// Makes an asynchronous call look synchronous by running a nested event loop. Other events, timers
// and slots go on running meanwhile, so the caller's state may change before this returns. The
// call passed in must bring its callback about, as nothing else here ends the wait.
ApiResponse ApiClient::await(const std::function<void(Callback)>& start) {
  QEventLoop loop;
  auto result = std::make_shared<std::optional<ApiResponse>>();
  bool waiting = false;
  start([result, &loop, &waiting](const ApiResponse& r) {
    *result = r;
    // quit() has no effect on a loop that is not yet running. A callback made during start()
    // therefore only stores the result, and the test below then skips the loop.
    if (waiting) loop.quit();
  });
  if (!result->has_value()) {
    waiting = true;
    loop.exec();
  }
  return **result;
}

}  // namespace mezalo

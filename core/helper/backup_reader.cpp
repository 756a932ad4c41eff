/*
 * Streams a backup, a JSON object whose keys each hold a list of rows, to a handler without
 * building the whole document in memory. The parser's events move a depth counter, and each
 * finished row is handed over at once, between the beginKey and endKey calls of its list. Lists
 * under unknown keys are skipped, while a known key with any other shape stops the parse. Because
 * rows go out during parsing, a handler may already have received some when an error is returned.
 */
#include "helper/backup_reader.h"

#include "util/record.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace mezalo {

namespace {

// SAX handler: depth 0 is the backup object, depth 1 a key's value, depth 2
// a row, deeper levels belong to a row's nested values.
class Sax final : public nlohmann::json_sax<Json> {
public:
  explicit Sax(const BackupReader::Handler& h) : h_(h) {}

  std::string error;

  bool null() override { return scalar(Json()); }
  bool boolean(bool v) override { return scalar(Json(v)); }
  bool number_integer(number_integer_t v) override { return scalar(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return scalar(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return scalar(Json(v)); }
  bool string(string_t& v) override { return scalar(Json(std::move(v))); }
  bool binary(binary_t&) override { return fail("binary values are not JSON text"); }

  bool start_object(std::size_t) override {
    if (depth_ == 0) {
      ++depth_;
      return true;
    }
    if (depth_ == 1) return valueAtTop("a map");
    // Inside a skipped value only the depth is tracked, so that its end can be recognised.
    if (skipping_) return enter();
    if (depth_ == 2) {
      // The row becomes the bottom of the stack of open containers, and the depth rises to 3 while
      // its fields are read.
      building_.clear();
      building_.push_back(Json::object());
      return enter();
    }
    return pushNested(Json::object());
  }

  bool key(string_t& k) override {
    // Only keys at this depth name a list. key_ therefore stays the same through all its rows, up
    // to endKey.
    if (depth_ == 1) {
      key_ = k;
      return true;
    }
    if (skipping_) return true;
    pendingKey_ = k;
    return true;
  }

  bool end_object() override {
    if (depth_ == 1) {
      --depth_;
      done_ = true;
      return true;
    }
    if (skipping_) {
      leave();
      // For an unknown key holding [[1]], skipDepth_ is 1 and the depth goes 2, 3, 2, 1; skipping
      // ends on the return to 1.
      if (depth_ == skipDepth_) skipping_ = false;
      return true;
    }
    // Depth 3 means the row itself closes; objects nested in it close at 4 or deeper and go to
    // popNested().
    if (depth_ == 3) {
      // A row ends.
      Json row = std::move(building_.front());
      building_.clear();
      --depth_;
      if (h_.row) {
        if (auto ok = h_.row(key_, std::move(row)); !ok) return fail(ok.error());
      }
      return true;
    }
    return popNested();
  }

  bool start_array(std::size_t) override {
    if (depth_ == 0) return fail("the backup is not a JSON object");
    if (depth_ == 1) {
      // A handler without isKnown has every key treated as unknown.
      if (!h_.isKnown || !h_.isKnown(key_)) {
        if (h_.unknownKey) h_.unknownKey(key_);
        skipping_ = true;
        skipDepth_ = depth_;
        return enter();
      }
      if (h_.beginKey) {
        if (auto ok = h_.beginKey(key_); !ok) return fail(ok.error());
      }
      return enter();
    }
    if (skipping_) return enter();
    if (depth_ == 2) return fail("rows of " + key_ + " must be maps, found a list");
    return pushNested(Json::array());
  }

  bool end_array() override {
    if (skipping_) {
      leave();
      if (depth_ == skipDepth_) skipping_ = false;
      return true;
    }
    if (depth_ == 2) {
      --depth_;
      if (h_.endKey) {
        if (auto ok = h_.endKey(key_); !ok) return fail(ok.error());
      }
      return true;
    }
    return popNested();
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // Keeps the first message, so a more specific one set by fail() is not overwritten.
    if (error.empty()) error = "not JSON at byte " + std::to_string(position) + ": " + ex.what();
    return false;
  }

  bool finished() const { return done_; }

private:
  // Returning false from an event makes the parser stop.
  bool fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }
  bool enter() {
    ++depth_;
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }

  // A non-list value directly under a key.
  bool valueAtTop(const char* kind) {
    if (!h_.isKnown || !h_.isKnown(key_)) {
      if (h_.unknownKey) h_.unknownKey(key_);
      skipping_ = true;
      skipDepth_ = depth_;
      return enter();
    }
    return fail("the value of " + key_ + " is " + kind + ", not a list of rows");
  }

  bool scalar(Json v) {
    if (depth_ == 0) return fail("the backup is not a JSON object");
    if (depth_ == 1) {
      // A single value has no closing event, so an unknown one is passed over without turning
      // skipping on.
      if (!h_.isKnown || !h_.isKnown(key_)) {
        if (h_.unknownKey) h_.unknownKey(key_);
        return true;
      }
      return fail("the value of " + key_ + " is " + kindName(v) + ", not a list of rows");
    }
    if (skipping_) return true;
    if (depth_ == 2) return fail("rows of " + key_ + " must be maps, found " + kindName(v));
    return place(std::move(v));
  }

  static std::string kindName(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_string()) return "text";
    if (v.is_boolean()) return "a truth value";
    return "a number";
  }

  // Adds a value to the innermost open container, under pendingKey_ if that is an object.
  bool place(Json v) {
    Json& top = building_.back();
    if (top.is_object()) {
      // Keys of a row are unique in practice; append without the ordered map's search.
      detail::appendKey(top, pendingKey_, std::move(v));
    } else {
      top.push_back(std::move(v));
    }
    return true;
  }

  bool pushNested(Json container) {
    building_.push_back(std::move(container));
    // Keys read inside the container overwrite pendingKey_, so the container's own key is saved
    // here. For {"a":{"b":1}}, "a" is saved, 1 is placed under "b", and popNested() restores "a"
    // before placing the inner object.
    keys_.push_back(pendingKey_);
    return enter();
  }

  bool popNested() {
    Json done = std::move(building_.back());
    building_.pop_back();
    pendingKey_ = keys_.back();
    keys_.pop_back();
    --depth_;
    return place(std::move(done));
  }

  // A reference, so the handler must outlive the parse.
  const BackupReader::Handler& h_;
  int depth_ = 0;
  bool done_ = false;
  bool skipping_ = false;
  int skipDepth_ = 0;
  std::string key_;
  std::string pendingKey_;
  std::vector<Json> building_;
  std::vector<std::string> keys_;
};

}  // namespace

std::expected<void, std::string> BackupReader::readText(std::string_view text, const Handler& handler) {
  Sax sax(handler);
  // The final true is strict mode: anything but whitespace after the closing brace is an error.
  const bool ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
  if (!ok || !sax.error.empty()) return std::unexpected(sax.error.empty() ? std::string("not a JSON object") : sax.error);
  if (!sax.finished()) return std::unexpected(std::string("the backup is not a JSON object"));
  return {};
}

std::expected<void, std::string> BackupReader::readFile(const QString& path, const Handler& handler) {
  // The deleter closes the file on every return and is not called when fopen gave null.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.toLocal8Bit().constData(), "rb"), &std::fclose);
  if (!file) return std::unexpected("cannot open " + path.toStdString());
  Sax sax(handler);
  const bool ok = Json::sax_parse(file.get(), &sax, nlohmann::detail::input_format_t::json, true);
  if (!ok || !sax.error.empty()) return std::unexpected(sax.error.empty() ? std::string("not a JSON object") : sax.error);
  if (!sax.finished()) return std::unexpected(std::string("the backup is not a JSON object"));
  return {};
}

}  // namespace mezalo

/*
 * Streams a backup without building its whole tree. A byte source, in memory or over a file, feeds
 * JsonWalker, a recursive parser that checks the grammar and reports each value to Sax. Sax
 * follows the nesting with a depth counter, assembles one row at a time and passes it to the
 * caller's Handler. A false returned anywhere travels back up through each call and ends the read;
 * the message stays in Sax, where outcomeOf() turns it into the result. Rows are handed out before
 * the rest of the text is checked, so an error can come after many rows were delivered.
 */
#include "storage/backup_import/backup_reader.h"

#include "util/json_keys.h"
#include "util/record.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace mezalo {

namespace {

// SAX handler: depth 0 is the backup object, depth 1 a key's value, depth 2
// a row, deeper levels belong to a row's nested values.
class Sax final : public nlohmann::json_sax<Json> {
public:
  explicit Sax(const BackupReader::Handler& h) : h_(h) {}

  // The first message set stays; a non-empty text makes outcomeOf() report failure.
  std::string error;
  std::optional<Error> handlerError;  // the error a handler returned, kept whole

  bool null() override { return scalar(Json()); }
  bool boolean(bool v) override { return scalar(Json(v)); }
  bool number_integer(number_integer_t v) override { return scalar(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return scalar(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return scalar(Json(v)); }
  bool string(string_t& v) override { return scalar(Json(std::move(v))); }
  bool binary(binary_t&) override { return fail("binary values are not JSON text"); }

  // Traced on {"a":[{"b":{"c":1}}]}: the outer map takes depth_ from 0 to 1, the list to 2, the
  // row to 3 and the map under "b" to 4. A map directly under a top-level key arrives at depth 1,
  // where a list is required.
  bool start_object(std::size_t) override {
    if (depth_ == 0) {
      ++depth_;
      return true;
    }
    if (depth_ == 1) return valueAtTop("a map");
    if (skipping_) return enter();
    if (depth_ == 2) {
      // building_ starts afresh for each row, with the row itself as its first element.
      building_.clear();
      building_.push_back(Json::object());
      // Rows of one table share their keys: room for as many as the last row had.
      static_cast<std::vector<std::pair<const std::string, Json>>&>(building_.back().get_ref<Json::object_t&>())
          .reserve(lastRowKeys_);
      return enter();
    }
    return pushNested(Json::object());
  }

  // At depth 1 the key names a table and stays in key_ for every handler call and message until
  // the next one. Deeper, it waits in pendingKey_ until its value is placed. Keys inside a skipped
  // value are dropped.
  bool key(string_t& k) override {
    if (depth_ == 1) {
      key_ = k;
      return true;
    }
    if (skipping_) return true;
    pendingKey_ = k;
    return true;
  }

  // The depth 1 test can come first because a skipped value lies at depth 2 or deeper, so this end
  // can belong to nothing but the backup object.
  bool end_object() override {
    if (depth_ == 1) {
      --depth_;
      done_ = true;
      return true;
    }
    if (skipping_) {
      leave();
      if (depth_ == skipDepth_) skipping_ = false;
      return true;
    }
    if (depth_ == 3) {
      // A row ends.
      Json row = std::move(building_.front());
      building_.clear();
      // Taken before the row is moved into the handler, for the reserve of the next row.
      lastRowKeys_ = row.size();
      --depth_;
      if (h_.row) {
        if (auto ok = h_.row(key_, std::move(row)); !ok) return failWith(ok.error());
      }
      return true;
    }
    return popNested();
  }

  // A list is accepted as a table's value at depth 1 or as a nested value inside a row. The root
  // must not be one, nor may a row.
  bool start_array(std::size_t) override {
    if (depth_ == 0) return fail("the backup is not a JSON object");
    if (depth_ == 1) {
      // Without an isKnown function every key counts as unknown. A key that occurs twice is not
      // merged: beginKey and endKey run once for each of its lists.
      if (!h_.isKnown || !h_.isKnown(key_)) {
        if (h_.unknownKey) h_.unknownKey(key_);
        skipping_ = true;
        // Skipping ends when the depth falls back to this value. For an unknown key holding [[1]],
        // skipDepth_ is 1, the brackets raise depth_ to 2 and 3, and the second closing bracket
        // brings it back to 1.
        skipDepth_ = depth_;
        return enter();
      }
      if (h_.beginKey) {
        if (auto ok = h_.beginKey(key_); !ok) return failWith(ok.error());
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
      // Back to depth 1 before the handler runs, so the next key is read as a table name.
      --depth_;
      if (h_.endKey) {
        if (auto ok = h_.endKey(key_); !ok) return failWith(ok.error());
      }
      return true;
    }
    return popNested();
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    if (error.empty()) error = "not JSON at byte " + std::to_string(position) + ": " + ex.what();
    return false;
  }

  bool finished() const { return done_; }

private:
  bool fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }
  // Keeps the handler's error whole, with its kind, and also stores its message in `error`, so
  // that a later failure cannot replace it. outcomeOf() prefers handlerError for this reason.
  bool failWith(const Error& handlers) {
    if (!handlerError && error.empty()) handlerError = handlers;
    return fail(handlers.message.toStdString());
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

  // The common end of all plain values. Under an unknown top-level key there is nothing nested to
  // skip, so skipping_ stays off and the key is just reported.
  bool scalar(Json v) {
    if (depth_ == 0) return fail("the backup is not a JSON object");
    if (depth_ == 1) {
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

  // Adds a finished value to the innermost open container: under pendingKey_ in a map, at the end
  // of a list. building_ must not be empty, which holds from depth 3 on.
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

  // Opens a map or list inside a row. The key it will stand under is saved, since keys read inside
  // it overwrite pendingKey_. For a list element the saved key is unused, but pushing it keeps
  // keys_ in step with building_.
  bool pushNested(Json container) {
    building_.push_back(std::move(container));
    keys_.push_back(pendingKey_);
    return enter();
  }

  // Closes the innermost container and places it in its parent. In {"b":{"c":1}}, pendingKey_ is
  // "c" at the inner end; restoring "b" first puts the map under the right key.
  bool popNested() {
    Json done = std::move(building_.back());
    building_.pop_back();
    pendingKey_ = keys_.back();
    keys_.pop_back();
    --depth_;
    return place(std::move(done));
  }

  // Held by reference: the Handler must outlive this object.
  const BackupReader::Handler& h_;
  int depth_ = 0;
  bool done_ = false;
  bool skipping_ = false;
  int skipDepth_ = 0;
  std::string key_;
  std::string pendingKey_;
  // The open containers of the current row, outermost first. Inside a row its size is depth_ - 2,
  // and keys_ has one element fewer, as the row itself stands under no key.
  std::vector<Json> building_;
  std::size_t lastRowKeys_ = 0;
  std::vector<std::string> keys_;
};

// Text in memory as a byte source of the reader below.
class TextSource {
public:
  // Both sources keep one contract: current() and advance() need atEnd() to be false, and
  // consume() takes at most chunkSize() bytes. The text is not copied, so it must outlive the
  // source.
  explicit TextSource(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}
  bool atEnd() const { return p_ == end_; }
  char current() const { return *p_; }
  void advance() { ++p_; }
  const char* chunk() const { return p_; }
  std::size_t chunkSize() const { return static_cast<std::size_t>(end_ - p_); }
  void consume(std::size_t n) { p_ += n; }

private:
  const char* p_;
  const char* end_;
};

// A file's bytes through a 64 KiB buffer.
class FileSource {
public:
  // Reads the first block at once, so atEnd() is right before any advance(). Between calls, pos_
  // is below len_ unless the end is reached, which a len_ of 0 marks.
  explicit FileSource(std::FILE* file) : file_(file) { refill(); }
  bool atEnd() const { return len_ == 0; }
  char current() const { return buffer_[pos_]; }
  void advance() {
    if (++pos_ == len_) refill();
  }
  const char* chunk() const { return buffer_.data() + pos_; }
  std::size_t chunkSize() const { return len_ - pos_; }
  // Refills as soon as the block is used up, which overwrites the bytes chunk() pointed to: a
  // caller must have copied them before.
  void consume(std::size_t n) {
    pos_ += n;
    if (pos_ == len_) refill();
  }

private:
  void refill() {
    pos_ = 0;
    len_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  }

  std::FILE* file_;
  std::array<char, 1 << 16> buffer_{};
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

// Walks JSON text once and reports each value to the SAX handler as the JSON
// library's own parser does (whole numbers as signed when negative and
// unsigned otherwise, too large ones and decimals as double, texts checked
// to be UTF-8), without that parser's bookkeeping of every character, which
// made reading the slowest step of an import. An error names the byte where
// the text stops being JSON.
template <class Source>
class JsonWalker {
public:
  JsonWalker(Source& in, Sax& sax) : in_(in), sax_(sax) {}

  // Reads exactly one value with optional white space around it. The bytes of a leading mark count
  // in offset_, so error positions match the file.
  bool run() {
    if (peek() == 0xEF) {  // a UTF-8 byte order mark
      for (int expected : {0xEF, 0xBB, 0xBF}) {
        if (peek() != expected) return fail("a broken byte order mark");
        advance();
      }
    }
    if (!value(0)) return false;
    skipSpace();
    if (!in_.atEnd()) return fail("more text after the end");
    return true;
  }

private:
  // Bounds the recursion of value(), object() and array(), and so the stack a hostile or broken
  // text can use. The root has depth 0: 512 nested containers pass and the 513th fails, in skipped
  // values too.
  static constexpr int kMaxDepth = 512;

  // The next byte as 0 to 255, or -1 at the end. The cast matters where char is signed: byte 0xFF
  // would otherwise look like the end.
  int peek() const { return in_.atEnd() ? -1 : static_cast<unsigned char>(in_.current()); }
  void advance() {
    in_.advance();
    ++offset_;
  }
  // Does not overwrite a message already set, so the innermost cause survives while false is
  // passed up.
  bool fail(const char* what) {
    if (sax_.error.empty()) sax_.error = "not JSON at byte " + std::to_string(offset_) + ": " + what;
    return false;
  }
  void skipSpace() {
    for (int c = peek(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = peek()) advance();
  }
  bool expect(char c, const char* what) {
    skipSpace();
    if (peek() != static_cast<unsigned char>(c)) return fail(what);
    advance();
    return true;
  }

  // Chooses by the first byte, which is enough to tell JSON's kinds of value apart. The Sax call
  // runs after the whole value was read, and its false stops the walk as a syntax error does.
  bool value(int depth) {
    skipSpace();
    switch (peek()) {
      case '{':
        return object(depth);
      case '[':
        return array(depth);
      case '"':
        if (!string(text_)) return false;
        // Sax moves the text out of text_; string() clears the buffer before each use, so it can
        // serve again.
        return sax_.string(text_);
      case 't':
        return literal("true") && sax_.boolean(true);
      case 'f':
        return literal("false") && sax_.boolean(false);
      case 'n':
        return literal("null") && sax_.null();
      case -1:
        return fail("the text ends too early");
      default:
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return number();
        return fail("an unexpected character");
    }
  }

  // Entered with '{' as the next byte. The empty map is handled before the loop, so after a comma
  // a key is required and {"a":1,} fails.
  bool object(int depth) {
    if (depth >= kMaxDepth) return fail("nested too deeply");
    advance();
    // The size -1 is the JSON library's way to say that the number of elements is not known in
    // advance.
    if (!sax_.start_object(static_cast<std::size_t>(-1))) return false;
    skipSpace();
    if (peek() == '}') {
      advance();
      return sax_.end_object();
    }
    for (;;) {
      skipSpace();
      if (peek() != '"') return fail("a key was expected");
      // One key_ buffer serves all levels because Sax copies the key before value() goes deeper.
      if (!string(key_) || !sax_.key(key_)) return false;
      if (!expect(':', "':' was expected") || !value(depth + 1)) return false;
      skipSpace();
      const int c = peek();
      if (c == ',') {
        advance();
        continue;
      }
      if (c == '}') {
        advance();
        return sax_.end_object();
      }
      return fail("',' or '}' was expected");
    }
  }

  // Built like object(): with ']' tested just once before the loop, [1,] fails when value() meets
  // the bracket.
  bool array(int depth) {
    if (depth >= kMaxDepth) return fail("nested too deeply");
    advance();
    if (!sax_.start_array(static_cast<std::size_t>(-1))) return false;
    skipSpace();
    if (peek() == ']') {
      advance();
      return sax_.end_array();
    }
    for (;;) {
      if (!value(depth + 1)) return false;
      skipSpace();
      const int c = peek();
      if (c == ',') {
        advance();
        continue;
      }
      if (c == ']') {
        advance();
        return sax_.end_array();
      }
      return fail("',' or ']' was expected");
    }
  }

  // Stops at the first byte that differs, which the error then names. What follows the word is
  // left to the caller: in [truex] array() rejects the x.
  bool literal(const char* word) {
    for (const char* w = word; *w; ++w) {
      if (peek() != static_cast<unsigned char>(*w)) return fail("an unknown word");
      advance();
    }
    return true;
  }

  // Collects the number's text while checking JSON's grammar, then converts it. The text is
  // gathered in number_ because a number may cross the end of a file block.
  bool number() {
    std::string& t = number_;
    t.clear();
    auto digits = [&] {
      const std::size_t before = t.size();
      while (peek() >= '0' && peek() <= '9') {
        t.push_back(static_cast<char>(peek()));
        advance();
      }
      return t.size() > before;
    };
    const bool negative = peek() == '-';
    if (negative) {
      t.push_back('-');
      advance();
    }
    // A leading zero stands alone: of 012 just the 0 is taken, and the caller then fails at the 1.
    if (peek() == '0') {
      t.push_back('0');
      advance();
    } else if (!digits()) {
      return fail("a digit was expected");
    }
    bool whole = true;
    if (peek() == '.') {
      whole = false;
      t.push_back('.');
      advance();
      if (!digits()) return fail("a digit was expected after '.'");
    }
    if (peek() == 'e' || peek() == 'E') {
      whole = false;
      t.push_back('e');
      advance();
      if (peek() == '+' || peek() == '-') {
        t.push_back(static_cast<char>(peek()));
        advance();
      }
      if (!digits()) return fail("a digit was expected in the exponent");
    }
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // A whole number that does not fit falls through to the double below: 18446744073709551615
    // stays unsigned, 18446744073709551616 becomes a double.
    if (whole) {
      if (negative) {
        std::int64_t v = 0;
        if (auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last)
          return sax_.number_integer(v);
      } else {
        std::uint64_t v = 0;
        if (auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last)
          return sax_.number_unsigned(v);
      }
    }
    // from_chars does not depend on the locale, so '.' is the decimal point everywhere. A value
    // beyond double, such as 1e400, is an error and not infinity.
    double d = 0;
    auto r = std::from_chars(first, last, d);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(d)) return fail("a number out of range");
    return sax_.number_float(d, t);
  }

  // One \uXXXX group's four hex digits.
  bool hex4(std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const auto digit = hexDigit(peek());
      if (!digit) return fail("four hex digits were expected after \\u");
      out = out * 16 + *digit;
      advance();
    }
    return true;
  }

  // Writes a code point in one to four bytes: the lead byte carries the top bits, each further
  // byte six more. 0xE9 becomes C3 A9, 0x20AC becomes E2 82 AC. Surrogates must not come here;
  // escape() joins or refuses them first.
  static void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  bool escape(std::string& out) {
    advance();  // the backslash
    const int c = peek();
    char plain = 0;
    switch (c) {
      case '"':
        plain = '"';
        break;
      case '\\':
        plain = '\\';
        break;
      case '/':
        plain = '/';
        break;
      case 'b':
        plain = '\b';
        break;
      case 'f':
        plain = '\f';
        break;
      case 'n':
        plain = '\n';
        break;
      case 'r':
        plain = '\r';
        break;
      case 't':
        plain = '\t';
        break;
      case 'u':
        break;
      default:
        return fail("an unknown escape");
    }
    advance();
    if (plain) {
      out.push_back(plain);
      return true;
    }
    std::uint32_t cp = 0;
    if (!hex4(cp)) return false;
    // Code points above 0xFFFF are escaped as two halves, high before low. A half by itself is no
    // character and has no valid UTF-8 form.
    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("a lone low surrogate");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (peek() != '\\') return fail("a high surrogate without its low half");
      advance();
      if (peek() != 'u') return fail("a high surrogate without its low half");
      advance();
      std::uint32_t low = 0;
      if (!hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return fail("a high surrogate without its low half");
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, cp);
    return true;
  }

  // One multi-byte UTF-8 character, checked as RFC 3629 has it.
  bool utf8(std::string& out) {
    const int lead = peek();
    int count = 0;
    // Narrowed for some leads: E0 and F0 would otherwise allow overlong forms, ED the surrogates
    // (ED A0 80 is U+D800), and F4 values above U+10FFFF.
    int lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
      count = 1;
    else if (lead == 0xE0)
      count = 2, lo = 0xA0;
    else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
      count = 2;
    else if (lead == 0xED)
      count = 2, hi = 0x9F;
    else if (lead == 0xF0)
      count = 3, lo = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3)
      count = 3;
    else if (lead == 0xF4)
      count = 3, hi = 0x8F;
    else
      return fail("text that is not UTF-8");
    out.push_back(static_cast<char>(lead));
    advance();
    for (int i = 0; i < count; ++i) {
      const int c = peek();
      // Also catches a text that ends inside a character, as peek() then gives -1.
      if (c < lo || c > hi) return fail("text that is not UTF-8");
      out.push_back(static_cast<char>(c));
      advance();
      lo = 0x80;
      hi = 0xBF;
    }
    return true;
  }

  // Reads a text into `out` with escapes resolved. Plain runs are copied whole; the byte that
  // stopped a run is handled on the next turn. A run cut by the end of a file block simply
  // continues in the next block.
  bool string(std::string& out) {
    advance();  // the opening quote
    out.clear();
    for (;;) {
      if (in_.atEnd()) return fail("a text is not closed");
      // The plain run up to the next quote, escape, control or non-ASCII byte, in one step.
      const char* p = in_.chunk();
      const std::size_t n = in_.chunkSize();
      std::size_t run = 0;
      while (run < n) {
        const auto c = static_cast<unsigned char>(p[run]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++run;
      }
      if (run > 0) {
        // Copied before consume(), which may refill the buffer that p points into.
        out.append(p, run);
        in_.consume(run);
        offset_ += run;
        continue;
      }
      const int c = peek();
      if (c == '"') {
        advance();
        return true;
      }
      if (c == '\\') {
        if (!escape(out)) return false;
      } else if (c < 0x20) {
        return fail("a control character in a text");
      } else if (!utf8(out)) {
        return false;
      }
    }
  }

  Source& in_;
  Sax& sax_;
  std::size_t offset_ = 0;
  std::string key_, text_, number_;
};

}  // namespace

namespace {

// The outcome of a walk: a handler's own error, the reader's, or none.
Result<void> outcomeOf(bool walked, const Sax& sax) {
  // Tested first, because failWith() fills sax.error as well and the handler's own kind would be
  // lost.
  if (sax.handlerError) return std::unexpected(*sax.handlerError);
  if (!walked || !sax.error.empty())
    return failure(Error::Kind::Format,
                   QString::fromStdString(sax.error.empty() ? std::string("not a JSON object") : sax.error));
  if (!sax.finished()) return failure(Error::Kind::Format, QStringLiteral("the backup is not a JSON object"));
  return {};
}

}  // namespace

// Runs entirely within the call: the handlers are called on this thread, and `text` must stay
// valid until it returns.
Result<void> BackupReader::readText(std::string_view text, const Handler& handler) {
  Sax sax(handler);
  TextSource source(text);
  const bool walked = JsonWalker<TextSource>(source, sax).run();
  return outcomeOf(walked, sax);
}

Result<void> BackupReader::readFile(const QString& path, const Handler& handler) {
  // Binary mode keeps the bytes as stored, so offsets in messages match the file. The pointer
  // closes the file on every return.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.toLocal8Bit().constData(), "rb"), &std::fclose);
  if (!file) return failure(Error::Kind::Open, QStringLiteral("cannot open ") + path);
  Sax sax(handler);
  // On the heap because the object contains its 64 KiB buffer. It uses the file without owning it
  // and is destroyed before it.
  auto source = std::make_unique<FileSource>(file.get());
  const bool walked = JsonWalker<FileSource>(*source, sax).run();
  return outcomeOf(walked, sax);
}

}  // namespace mezalo

/*
 * Parses JSON with RapidJSON into a pooled document and gives read-only access to its values.
 * Parse sends the reader's events through DepthLimit into the document and turns a failure into a
 * message, while From builds such a document from an nlohmann value. Views point into the pool, so
 * parsing again into the same document invalidates earlier views of values below the root.
 */
#include "platform/engine/json_view.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace platform {

std::size_t JsonView::size() const {
  if (is_array()) return value_->Size();
  if (is_object()) return value_->MemberCount();
  return 0;
}

JsonView JsonView::operator[](std::size_t index) const {
  // A negative int index arrives here converted to a huge size_t, so it fails this bound and gives
  // a missing view.
  if (!is_array() || index >= value_->Size()) return JsonView();
  return JsonView((*value_)[static_cast<rapidjson::SizeType>(index)]);
}

// When a key occurs twice the first one is returned, whereas items() gives both.
JsonView JsonView::operator[](std::string_view key) const {
  if (!is_object()) return JsonView();
  // Objects in content files hold a handful of keys: a straight scan beats any index.
  for (auto it = value_->MemberBegin(); it != value_->MemberEnd(); ++it)
    if (std::string_view(it->name.GetString(), it->name.GetStringLength()) == key) return JsonView(it->value);
  return JsonView();
}

// Both iterators carry the real end, so JsonMemberIterator never loads a member from the end
// position. For a non-object the two default iterators compare equal and a loop runs zero times.
JsonMembers JsonView::items() const {
  if (!is_object()) return JsonMembers{};
  return JsonMembers{JsonMemberIterator(value_->MemberBegin(), value_->MemberEnd()),
                     JsonMemberIterator(value_->MemberEnd(), value_->MemberEnd())};
}

std::string JsonView::dump() const {
  if (!value_) return "null";
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer> writer(text);
  value_->Accept(writer);
  return std::string(text.GetString(), text.GetSize());
}

namespace {

// Passes parse events on to the document and stops the parse at the first list or object
// nested deeper than the limit, before the parser recurses into it.
template <class Handler>
class DepthLimit {
 public:
  using Ch = char;
  DepthLimit(Handler& next, std::size_t limit) : next_(next), limit_(limit) {}
  bool TooDeep() const { return too_deep_; }

  bool Null() { return next_.Null(); }
  bool Bool(bool b) { return next_.Bool(b); }
  bool Int(int i) { return next_.Int(i); }
  bool Uint(unsigned u) { return next_.Uint(u); }
  bool Int64(int64_t i) { return next_.Int64(i); }
  bool Uint64(uint64_t u) { return next_.Uint64(u); }
  bool Double(double d) { return next_.Double(d); }
  bool RawNumber(const Ch* s, rapidjson::SizeType n, bool copy) { return next_.RawNumber(s, n, copy); }
  bool String(const Ch* s, rapidjson::SizeType n, bool copy) { return next_.String(s, n, copy); }
  bool Key(const Ch* s, rapidjson::SizeType n, bool copy) { return next_.Key(s, n, copy); }
  // The depth check runs first, so the document never receives the start of a list or object that
  // is refused.
  bool StartObject() { return Deeper() && next_.StartObject(); }
  // The comma operator lowers the depth before passing the event on, so siblings do not add up:
  // "[[],[]]" reaches depth 2, not 3.
  bool EndObject(rapidjson::SizeType members) { return --depth_, next_.EndObject(members); }
  bool StartArray() { return Deeper() && next_.StartArray(); }
  bool EndArray(rapidjson::SizeType items) { return --depth_, next_.EndArray(items); }

 private:
  // With a limit of 2, the third bracket of "[[[" raises depth_ to 3 and returns false, which
  // makes the reader stop with an error. The flag lets Parse tell this from a syntax error.
  bool Deeper() {
    if (++depth_ <= limit_) return true;
    too_deep_ = true;
    return false;
  }
  Handler& next_;
  std::size_t limit_;
  std::size_t depth_ = 0;
  bool too_deep_ = false;
};

}  // namespace

std::string JsonDocument::Parse(std::string_view text, std::size_t max_depth) {
  // The root is set to null before the pool is cleared, so that it does not keep pointing at freed
  // values.
  doc_.SetNull();
  doc_.GetAllocator().Clear();
  // Strings must be valid UTF-8: they end up on screen and in saved files.
  constexpr unsigned kFlags = rapidjson::kParseValidateEncodingFlag;
  rapidjson::MemoryStream bytes(text.data(), text.size());
  // This wrapper skips a UTF-8 byte order mark at the start, which the reader would otherwise
  // reject as an invalid value.
  rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
  rapidjson::Reader reader;
  bool too_deep = false;
  // Populate takes over the finished root only when this returns true. The depth flag is copied
  // out because the DepthLimit is gone once the lambda returns.
  auto parse = [&](rapidjson::Document& doc) {
    DepthLimit<rapidjson::Document> limit(doc, max_depth);
    const bool ok = !reader.Parse<kFlags>(stream, limit).IsError();
    too_deep = limit.TooDeep();
    return ok;
  };
  doc_.Populate(parse);
  if (!reader.HasParseError()) return {};
  doc_.SetNull();
  if (too_deep) return "nests lists and objects deeper than " + std::to_string(max_depth) + " levels";
  const std::string_view before = text.substr(0, std::min(reader.GetErrorOffset(), text.size()));
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t line_start = before.rfind('\n');
  const std::size_t column = before.size() - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
  return "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
         rapidjson::GetParseError_En(reader.GetParseErrorCode());
}

namespace {

// Copies a value and everything below it into the pool, strings and keys included, so the result
// does not depend on j staying alive. Kinds without a case, null among them, become null.
rapidjson::Value Copy(const nlohmann::json& j, rapidjson::Document::AllocatorType& pool) {
  using rapidjson::Value;
  switch (j.type()) {
    case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer: return Value(static_cast<int64_t>(j.get<std::int64_t>()));
    // Unsigned numbers keep their own case because those above the int64_t maximum would not
    // survive the signed one.
    case nlohmann::json::value_t::number_unsigned: return Value(static_cast<uint64_t>(j.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float: return Value(j.get<double>());
    case nlohmann::json::value_t::string: {
      const auto& s = j.get_ref<const std::string&>();
      return Value(s.data(), static_cast<rapidjson::SizeType>(s.size()), pool);
    }
    case nlohmann::json::value_t::array: {
      Value out(rapidjson::kArrayType);
      // Reserving the full size spares PushBack from growing the list, which could leave outgrown
      // blocks in the pool until it is freed as a whole.
      out.Reserve(static_cast<rapidjson::SizeType>(j.size()), pool);
      for (const auto& item : j) out.PushBack(Copy(item, pool), pool);
      return out;
    }
    case nlohmann::json::value_t::object: {
      Value out(rapidjson::kObjectType);
      for (const auto& [key, value] : j.items())
        out.AddMember(Value(key.data(), static_cast<rapidjson::SizeType>(key.size()), pool), Copy(value, pool), pool);
      return out;
    }
    default: return Value();
  }
}

}  // namespace

std::unique_ptr<JsonDocument> JsonDocument::From(const nlohmann::json& value) {
  auto doc = std::make_unique<JsonDocument>();
  // The values must come from the document's own pool, since the root moved in below goes on
  // pointing there.
  rapidjson::Value root = Copy(value, doc->doc_.GetAllocator());
  static_cast<rapidjson::Value&>(doc->doc_) = root;  // moves: RapidJSON assignment transfers
  return doc;
}

}  // namespace platform

#pragma once
// Content JSON as it is read: a parsed document held in one memory pool (parsing and freeing a
// large scene costs a few allocations, not one per value) and a cheap, read-only view of a value
// in it. The view's member names follow those of the JSON type the writing side uses, so a field
// codec reads and writes in one vocabulary. A missing key or index gives a missing view, which
// reads as null; nothing here asserts or crashes on an unexpected shape.
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>
#include <rapidjson/document.h>

namespace platform {

struct JsonMembers;

class JsonView {
 public:
  using Value = rapidjson::Value;

  JsonView() = default;
  explicit JsonView(const Value& value) : value_(&value) {}

  // False for a key or index that is not there.
  bool exists() const { return value_ != nullptr; }
  bool is_null() const { return !value_ || value_->IsNull(); }
  bool is_boolean() const { return value_ && value_->IsBool(); }
  bool is_number() const { return value_ && value_->IsNumber(); }
  bool is_number_integer() const { return value_ && (value_->IsInt64() || value_->IsUint64()); }
  bool is_number_float() const { return value_ && value_->IsDouble(); }
  bool is_string() const { return value_ && value_->IsString(); }
  bool is_array() const { return value_ && value_->IsArray(); }
  bool is_object() const { return value_ && value_->IsObject(); }
  bool is_primitive() const { return !is_array() && !is_object(); }

  // Items of a list or keys of an object; 0 for anything else.
  std::size_t size() const;
  bool empty() const { return size() == 0; }

  // The item, or a missing view when this is not a list that long.
  JsonView operator[](std::size_t index) const;
  JsonView operator[](int index) const { return (*this)[static_cast<std::size_t>(index)]; }
  // The key's value, or a missing view when this is not an object with that key.
  JsonView operator[](std::string_view key) const;
  JsonView operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  JsonView operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
  bool contains(std::string_view key) const { return (*this)[key].exists(); }

  // The value as T, which must match its kind (is_boolean() for bool and so on); a number
  // read as another arithmetic type is converted. A mismatch gives T's zero value.
  template <class T>
  T get() const;

  // Compact JSON text of the value, for messages ("null" when missing).
  std::string dump() const;

  // A list's items in order; nothing for anything else.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonView;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    explicit Iterator(const Value* at) : at_(at) {}
    JsonView operator*() const { return JsonView(*at_); }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const Value* at_ = nullptr;
  };
  Iterator begin() const { return is_array() ? Iterator(value_->Begin()) : Iterator(); }
  Iterator end() const { return is_array() ? Iterator(value_->End()) : Iterator(); }

  // An object's keys and values in the order the text gives them: for (auto& [key, value] : v.items()).
  JsonMembers items() const;

 private:
  const Value* value_ = nullptr;
};

// An object's key and value.
struct JsonMember {
  std::string_view key;
  JsonView value;
};
class JsonMemberIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = JsonMember;
  using difference_type = std::ptrdiff_t;
  using pointer = const JsonMember*;
  using reference = const JsonMember&;
  JsonMemberIterator() = default;
  JsonMemberIterator(rapidjson::Value::ConstMemberIterator at, rapidjson::Value::ConstMemberIterator end) : at_(at), end_(end) {
    Load();
  }
  const JsonMember& operator*() const { return current_; }
  const JsonMember* operator->() const { return &current_; }
  JsonMemberIterator& operator++() {
    ++at_;
    Load();
    return *this;
  }
  bool operator==(const JsonMemberIterator& other) const { return at_ == other.at_; }

 private:
  void Load() {
    if (at_ != end_)
      current_ = JsonMember{std::string_view(at_->name.GetString(), at_->name.GetStringLength()), JsonView(at_->value)};
  }
  rapidjson::Value::ConstMemberIterator at_{};
  rapidjson::Value::ConstMemberIterator end_{};
  JsonMember current_;
};
struct JsonMembers {
  JsonMemberIterator first, last;
  JsonMemberIterator begin() const { return first; }
  JsonMemberIterator end() const { return last; }
};

template <class T>
T JsonView::get() const {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, bool>) {
    return is_boolean() && value_->GetBool();
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    if (!is_string()) return D();
    return D(value_->GetString(), value_->GetStringLength());
  } else if constexpr (std::is_floating_point_v<D>) {
    return is_number() ? static_cast<D>(value_->GetDouble()) : D();
  } else if constexpr (std::is_integral_v<D>) {
    if (!is_number()) return D();
    if (value_->IsInt64()) return static_cast<D>(value_->GetInt64());
    if (value_->IsUint64()) return static_cast<D>(value_->GetUint64());
    return static_cast<D>(value_->GetDouble());
  } else {
    static_assert(sizeof(T) == 0, "JsonView::get reads booleans, numbers and strings");
  }
}

// A parsed document that owns its values; views into it stay valid while it lives.
class JsonDocument {
 public:
  JsonDocument() { doc_.SetNull(); }
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  // Parses text, nesting lists and objects at most max_depth deep; returns why it could not
  // ("malformed JSON at line 3, column 7: ..."), or an empty string.
  std::string Parse(std::string_view text, std::size_t max_depth);
  // A copy of a value of the writing side's JSON type.
  static std::unique_ptr<JsonDocument> From(const nlohmann::json& value);

  JsonView Root() const { return JsonView(doc_); }

 private:
  rapidjson::Document doc_;
};

}  // namespace platform

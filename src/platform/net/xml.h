#pragma once
// A small XML DOM for outside documents. The input size is capped before parsing, and no DTD
// is processed (no entity expansion), so a hostile document cannot blow up memory.
//
// XmlElement is a light handle into its document. Removing an element frees it and its
// subtree: handles to any of those are then invalid and must not be used.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace platform {

class XmlElement {
 public:
  XmlElement() = default;
  explicit operator bool() const { return node_ != nullptr; }

  std::string_view Name() const;
  // The first child element with this exact name; empty if there is none.
  XmlElement FirstChild(std::string_view name) const;
  // The whole text content: every text and CDATA section inside, in document order.
  std::string Text() const;
  // Text() == text, without building the string in the usual case of one text section.
  bool TextIs(std::string_view text) const;
  // The parent element; empty for the root element.
  XmlElement Parent() const;

  bool operator==(const XmlElement&) const = default;

 private:
  friend class XmlDocument;
  explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
 public:
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{1} << 20;

  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  // Replaces the contents with the parsed text. On failure the document is left empty and
  // error (if given) says why and where.
  bool Parse(std::string_view text, std::string* error = nullptr, std::size_t max_bytes = kDefaultMaxBytes);

  bool Empty() const;
  XmlElement Root() const;
  // Every element with this exact name at any depth, in document order.
  std::vector<XmlElement> ElementsNamed(std::string_view name) const;
  // Removes the element and its subtree from the document; false if it has no parent.
  bool Remove(XmlElement element);

 private:
  std::unique_ptr<pugi::xml_document> doc_;
};

}  // namespace platform

#include "platform/net/xml.h"

#include <pugixml.hpp>

namespace platform {
namespace {

pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// Compares without measuring the node's name first; stops at its end.
bool NameIs(const pugi::xml_node& node, std::string_view name) {
  const char* own = node.name();
  for (char c : name)
    if (*own == '\0' || *own++ != c) return false;
  return *own == '\0';
}

// pugixml's traversal is iterative, so deep documents do not exhaust the stack.
class ElementCollector final : public pugi::xml_tree_walker {
 public:
  explicit ElementCollector(std::string_view name) : name_(name) {}
  bool for_each(pugi::xml_node& node) override {
    if (node.type() == pugi::node_element && NameIs(node, name_)) found.push_back(node.internal_object());
    return true;
  }
  std::vector<pugi::xml_node_struct*> found;

 private:
  std::string_view name_;
};

// A name an XPath step can spell as it is: letters, digits, '_', '-' and '.', not first a digit,
// '-' or '.'. Anything else is searched by a walk.
bool IsPlainName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '.') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
      return false;
  return true;
}

class TextCollector final : public pugi::xml_tree_walker {
 public:
  explicit TextCollector(std::string& out) : out_(out) {}
  bool for_each(pugi::xml_node& node) override {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) out_ += node.value();
    return true;
  }

 private:
  std::string& out_;
};

}  // namespace

std::string_view XmlElement::Name() const { return node_ ? Node(node_).name() : std::string_view(); }

XmlElement XmlElement::FirstChild(std::string_view name) const {
  if (!node_) return {};
  // Only elements have names, so pugixml's own lookup finds the same child, inside the library.
  if (!name.empty() && name.size() < 64 && name.find('\0') == std::string_view::npos) {
    char buffer[64];
    name.copy(buffer, name.size());
    buffer[name.size()] = '\0';
    return XmlElement(Node(node_).child(buffer).internal_object());
  }
  for (pugi::xml_node child = Node(node_).first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && NameIs(child, name)) return XmlElement(child.internal_object());
  return {};
}

std::string XmlElement::Text() const {
  std::string text;
  if (!node_) return text;
  pugi::xml_node node = Node(node_);
  // The usual case, one text child, without a walk.
  pugi::xml_node first = node.first_child();
  if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
    return first.value();
  TextCollector collector(text);
  node.traverse(collector);
  return text;
}

bool XmlElement::TextIs(std::string_view text) const {
  if (!node_) return text.empty();
  pugi::xml_node first = Node(node_).first_child();
  if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
    return first.value() == text;
  return Text() == text;
}

XmlElement XmlElement::Parent() const {
  if (!node_) return {};
  pugi::xml_node parent = Node(node_).parent();
  return parent.type() == pugi::node_element ? XmlElement(parent.internal_object()) : XmlElement();
}

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Parse(std::string_view text, std::string* error, std::size_t max_bytes) {
  if (!doc_) doc_ = std::make_unique<pugi::xml_document>();
  if (text.size() > max_bytes) {
    doc_->reset();
    if (error)
      *error = "document of " + std::to_string(text.size()) + " bytes is over the limit of " +
               std::to_string(max_bytes) + " bytes";
    return false;
  }
  // Default options without parse_doctype: a DOCTYPE is skipped, never interpreted.
  const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
  const pugi::xml_parse_result result = doc_->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!result) {
    if (error) *error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
    doc_->reset();
    return false;
  }
  // pugixml accepts several top-level elements; a well-formed document has exactly one.
  int roots = 0;
  for (pugi::xml_node n = doc_->first_child(); n; n = n.next_sibling()) roots += n.type() == pugi::node_element;
  if (roots != 1) {
    if (error) *error = roots == 0 ? "No document element found" : "More than one root element";
    doc_->reset();
    return false;
  }
  return true;
}

bool XmlDocument::Empty() const { return !doc_ || !doc_->document_element(); }

XmlElement XmlDocument::Root() const {
  if (!doc_) return {};
  pugi::xml_node root = doc_->document_element();
  return root ? XmlElement(root.internal_object()) : XmlElement();
}

std::vector<XmlElement> XmlDocument::ElementsNamed(std::string_view name) const {
  std::vector<XmlElement> found;
  if (!doc_) return found;
  if (IsPlainName(name)) {
    // pugixml's own descendant search walks the tree inside the library, without a call per node.
    const std::string query = "//" + std::string(name);
    for (const pugi::xpath_node& hit : doc_->select_nodes(query.c_str())) found.push_back(XmlElement(hit.node().internal_object()));
    return found;
  }
  ElementCollector collector(name);
  doc_->traverse(collector);
  found.reserve(collector.found.size());
  for (auto* node : collector.found) found.push_back(XmlElement(node));
  return found;
}

bool XmlDocument::Remove(XmlElement element) {
  if (!element) return false;
  pugi::xml_node node = Node(element.node_);
  pugi::xml_node parent = node.parent();
  return parent && parent.remove_child(node);
}

}  // namespace platform

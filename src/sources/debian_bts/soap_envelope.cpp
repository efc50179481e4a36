#include <sources/debian_bts/soap_envelope.hpp>

#include <pugixml.hpp>

#include <sstream>

namespace plovrin::sources::debian_bts {

namespace {

// Adds the envelope and returns the empty method element inside its body.
pugi::xml_node start_call(pugi::xml_document& doc, const char* method) {
  auto declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";

  auto envelope = doc.append_child("soap:Envelope");
  envelope.append_attribute("xmlns:soap") = "http://schemas.xmlsoap.org/soap/envelope/";
  envelope.append_attribute("xmlns:soapenc") = "http://schemas.xmlsoap.org/soap/encoding/";
  envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  envelope.append_attribute("soap:encodingStyle") = "http://schemas.xmlsoap.org/soap/encoding/";

  auto call = envelope.append_child("soap:Body").append_child(method);
  call.append_attribute("xmlns") = "Debbugs/SOAP";
  return call;
}

void add_typed(pugi::xml_node parent, const char* name, const char* type, const std::string& text) {
  auto element = parent.append_child(name);
  element.append_attribute("xsi:type") = type;
  element.text().set(text.c_str());
}

// One line, as the server's own answers are; pugixml escapes the texts.
std::string to_text(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

} // namespace

std::string get_bugs_envelope(std::string_view key, std::string_view value) {
  pugi::xml_document doc;
  auto call = start_call(doc, "get_bugs");
  add_typed(call, "arg0", "xsd:string", std::string(key));
  add_typed(call, "arg1", "xsd:string", std::string(value));
  return to_text(doc);
}

std::string get_status_envelope(const std::vector<BugNumber>& numbers) {
  pugi::xml_document doc;
  auto array = start_call(doc, "get_status").append_child("arg0");
  array.append_attribute("xsi:type") = "soapenc:Array";
  const std::string array_type = "xsd:int[" + std::to_string(numbers.size()) + "]";
  array.append_attribute("soapenc:arrayType") = array_type.c_str();
  for (const BugNumber number : numbers) {
    add_typed(array, "item", "xsd:int", std::to_string(number));
  }
  return to_text(doc);
}

std::string get_bug_log_envelope(BugNumber number) {
  pugi::xml_document doc;
  add_typed(start_call(doc, "get_bug_log"), "arg0", "xsd:int", std::to_string(number));
  return to_text(doc);
}

} // namespace plovrin::sources::debian_bts

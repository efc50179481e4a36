#include "mock.hpp"

#include <support/run_binary.hpp>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <map>

namespace plovrin::testing::bts {

namespace {

const std::string kEnvelopeStart =
    R"(<?xml version="1.0" encoding="UTF-8"?><soap:Envelope soap:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/")";
const std::string kNamespaces =
    R"( xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" xmlns:soapenc="http://schemas.xmlsoap.org/soap/encoding/" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)";
const std::string kEnvelopeEnd = "</soap:Body></soap:Envelope>";

std::string escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string base64(const std::string& bytes) {
  static const char* const kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t chunk = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) {
      chunk |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    }
    if (i + 2 < bytes.size()) {
      chunk |= static_cast<unsigned char>(bytes[i + 2]);
    }
    out += kAlphabet[(chunk >> 18) & 63];
    out += kAlphabet[(chunk >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
  }
  return out;
}

// SOAP::Lite's guess of a scalar's type, as the real server applies it.
std::string typed(const std::string& name, const std::string& value) {
  const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte < 0x80);
  });
  if (!plain) {
    return "<" + name + R"( xsi:type="xsd:base64Binary">)" + base64(value) + "</" + name + ">";
  }
  if (value.empty()) {
    return "<" + name + R"( xsi:type="xsd:string" />)";
  }
  const bool digits = value.find_first_not_of("0123456789") == std::string::npos;
  if (digits && (value.size() == 1 || value[0] != '0')) {
    const bool fits_int = value.size() < 10 || (value.size() == 10 && value <= "2147483647");
    const char* type = fits_int ? "xsd:int" : "xsd:long";
    return "<" + name + R"( xsi:type=")" + type + "\">" + value + "</" + name + ">";
  }
  return "<" + name + R"( xsi:type="xsd:string">)" + escape(value) + "</" + name + ">";
}

// The fields in a scrambled order, with some the source never reads, as the
// server sends them. last_modified lies inside the windows the tests use, so
// that reading it instead of log_modified shows.
std::string status_value(const MockBug& bug) {
  const std::string num = std::to_string(bug.num);
  const auto field = [&](const std::string& name) {
    const auto found = bug.fields.find(name);
    return found == bug.fields.end() ? std::string() : typed(name, found->second);
  };
  return "<value>" + field("subject") + field("date") + typed("id", num) + field("log_modified") +
         R"(<fixed_date soapenc:arrayType="xsd:anyType[0]" xsi:type="soapenc:Array" />)" +
         field("severity") +
         R"(<found_versions soapenc:arrayType="xsd:string[1]" xsi:type="soapenc:Array"><item xsi:type="xsd:string">hello/2.10-2</item></found_versions>)" +
         typed("archived", "0") + typed("msgid", "<" + num + ".invented@example.org>") +
         R"(<found xsi:type="apachens:Map"><item><key xsi:type="xsd:string">hello/2.10-2</key><value xsi:type="xsd:string" /></item></found>)" +
         field("done") + typed("tags", "") + field("pending") + typed("location", "db-h") +
         typed("owner", "Zoë Ünicode <zoe@example.com>") + typed("blocks", "1002") + "<fixed />" +
         field("bug_num") + field("package") +
         typed("originator", "Alice Example <alice@example.org>") +
         typed("last_modified", epoch(2024, 3, 8)) + typed("summary", "") + "</value>";
}

pugi::xml_node first_element(pugi::xml_node parent) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element) {
      return child;
    }
  }
  return {};
}

std::string local(const char* name) {
  const std::string text(name);
  const auto colon = text.rfind(':');
  return colon == std::string::npos ? text : text.substr(colon + 1);
}

// The call inside a request envelope, decoded as debbugs does: the first
// element of the body names the method, its children are the parameters.
SoapCall decode(const std::string& body, std::string& problem) {
  SoapCall call;
  pugi::xml_document doc;
  if (!doc.load_string(body.c_str())) {
    problem = "Application failed during request deserialization: \nnot well-formed";
    return call;
  }
  pugi::xml_node method;
  for (pugi::xml_node child : doc.document_element().children()) {
    if (local(child.name()) == "Body") {
      method = first_element(child);
    }
  }
  call.method = local(method.name());
  for (pugi::xml_node param : method.children()) {
    const pugi::xml_attribute array_type = param.attribute("soapenc:arrayType");
    if (!array_type) {
      call.args.emplace_back(param.text().get());
      continue;
    }
    std::size_t items = 0;
    for (pugi::xml_node item : param.children()) {
      call.numbers.push_back(std::stoll(item.text().get()));
      ++items;
    }
    const std::string declared = array_type.value();
    const std::string count = declared.substr(declared.find('[') + 1);
    if (count != "]" && count != std::to_string(items) + "]") {
      problem = "Array size mismatch: declared " + declared + " with " + std::to_string(items) +
                " items\n at Lite.pm line 1";
    }
  }
  return call;
}

// A SOAP array of `items` (each already an element), self-closing when empty.
std::string soap_array(const std::string& item_type, std::size_t count, const std::string& items) {
  if (count == 0) {
    return R"(<soapenc:Array soapenc:arrayType="xsd:anyType[0]" xsi:type="soapenc:Array" />)";
  }
  return R"(<soapenc:Array soapenc:arrayType=")" + item_type + "[" + std::to_string(count) +
         R"(]" xsi:type="soapenc:Array">)" + items + "</soapenc:Array>";
}

} // namespace

MockBug::MockBug(std::int64_t number)
    : num(number), fields{{"bug_num", std::to_string(number)},
                          {"subject", "a bug"},
                          {"package", "hello"},
                          {"severity", "normal"},
                          {"pending", "pending"},
                          {"done", ""}} {}

MockBug& MockBug::set(const std::string& field, std::string value) {
  fields[field] = std::move(value);
  return *this;
}

MockBug& MockBug::drop(const std::string& field) {
  fields.erase(field);
  return *this;
}

Reply soap_reply(int status, std::string body, std::string content_type) {
  return Reply{status,
               std::move(body),
               std::move(content_type),
               {{"SOAPServer", "SOAP::Lite/Perl/1.27"}},
               std::chrono::milliseconds{0}};
}

std::string epoch(int year, unsigned month, unsigned day, int hour, int minute) {
  using namespace std::chrono;
  const sys_seconds at =
      sys_days{std::chrono::year{year} / month / day} + hours{hour} + minutes{minute};
  return std::to_string(at.time_since_epoch().count());
}

std::string bugs_body(const std::vector<std::int64_t>& numbers) {
  std::string items;
  for (const std::int64_t number : numbers) {
    items += typed("item", std::to_string(number));
  }
  return kEnvelopeStart + kNamespaces + R"(<soap:Body><get_bugsResponse xmlns="Debbugs/SOAP">)" +
         soap_array("xsd:int", numbers.size(), items) + "</get_bugsResponse>" + kEnvelopeEnd;
}

std::string status_body(const std::vector<MockBug>& bugs) {
  if (bugs.empty()) {
    return kEnvelopeStart + kNamespaces +
           R"(<soap:Body><get_statusResponse xmlns="Debbugs/SOAP"><s-gensym3 /></get_statusResponse>)" +
           kEnvelopeEnd;
  }
  std::string out =
      kEnvelopeStart + R"( xmlns:apachens="http://xml.apache.org/xml-soap")" + kNamespaces +
      R"(<soap:Body><get_statusResponse xmlns="Debbugs/SOAP"><s-gensym3 xsi:type="apachens:Map">)";
  for (const MockBug& bug : bugs) {
    out += "<item>" + typed("key", std::to_string(bug.num)) + status_value(bug) + "</item>";
  }
  return out + "</s-gensym3></get_statusResponse>" + kEnvelopeEnd;
}

std::string mail_header(const std::string& from, const std::string& to, const std::string& date) {
  return "Received: (at submit) by bugs.example.org; " + date + "\nFrom: " + from + "\nTo: " + to +
         "\nDate: " + date + "\nSubject: Re: a bug\n";
}

// No get_bug_log answer was captured; this follows the shape the protocol
// notes give (an array of header, body, attachments and msg_num), with the
// server's value typing.
std::string log_body(const std::vector<MockMessage>& messages) {
  std::string items;
  int number = 0;
  for (const MockMessage& message : messages) {
    items += "<item>" + typed("header", message.header) +
             R"(<attachments soapenc:arrayType="xsd:anyType[0]" xsi:type="soapenc:Array" />)" +
             typed("msg_num", std::to_string(number += 2)) + typed("body", message.body) +
             "</item>";
  }
  return kEnvelopeStart + kNamespaces + R"(<soap:Body><get_bug_logResponse xmlns="Debbugs/SOAP">)" +
         soap_array("xsd:anyType", messages.size(), items) + "</get_bug_logResponse>" +
         kEnvelopeEnd;
}

std::string fault_body(const std::string& code, const std::string& text) {
  return kEnvelopeStart + kNamespaces + "<soap:Body><soap:Fault><faultcode>" + code +
         "</faultcode><faultstring>" + escape(text) + "</faultstring></soap:Fault>" + kEnvelopeEnd;
}

std::string sample(const std::string& name) { return read_test_data("bts/" + name); }

RunResult run_bts(const BtsMock& mock,
                  const std::vector<std::string>& extra,
                  const std::map<std::string, std::string>& env) {
  std::vector<std::string> args = {"bts",
                                   "alice@example.org",
                                   "--soap-url",
                                   mock.soap_url(),
                                   "--since",
                                   "2024-03-03",
                                   "--until",
                                   "2024-03-11"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_plovrin(args, env);
}

BtsMock::BtsMock() {
  server_.on("POST", "/cgi-bin/soap.cgi", [this](const RecordedRequest& request) {
    return answer(request);
  });
}

std::string BtsMock::soap_url() const { return server_.url() + "/cgi-bin/soap.cgi"; }

std::vector<SoapCall> BtsMock::calls() const {
  std::vector<SoapCall> calls;
  for (const RecordedRequest& request : server_.requests()) {
    std::string problem;
    calls.push_back(decode(request.body, problem));
  }
  return calls;
}

Reply BtsMock::answer(const RecordedRequest& request) const {
  const std::string type = request.header("Content-Type").value_or("");
  if (type.rfind("text/xml", 0) != 0) {
    return soap_reply(
        500,
        fault_body("soap:Client", "Content-Type must be 'text/xml' instead of '" + type + "'"));
  }
  std::string problem;
  const SoapCall call = decode(request.body, problem);
  if (!problem.empty()) {
    return soap_reply(500, fault_body("soap:Client", problem));
  }
  if (call.method == "get_bugs") {
    const std::map<std::string, const std::vector<std::int64_t>*> lists = {
        {"submitter", &submitted}, {"owner", &owned}, {"correspondent", &corresponded}};
    if (call.args.size() != 2 || !lists.contains(call.args[0])) {
      return soap_reply(500,
                        fault_body("soap:Server",
                                   "The following parameter was passed in the call "
                                   "to Debbugs::Bugs::get_bugs but was not listed "
                                   "in the validation options\n at Bugs.pm line 156."));
    }
    if (const auto fixed = replies.find(call.args[0]); fixed != replies.end()) {
      return fixed->second;
    }
    if (call.args[1] != address) {
      const auto other = submitted_by.find(call.args[1]);
      return soap_reply(200,
                        bugs_body(call.args[0] == "submitter" && other != submitted_by.end()
                                      ? other->second
                                      : std::vector<std::int64_t>{}));
    }
    return soap_reply(200, bugs_body(*lists.at(call.args[0])));
  }
  if (call.method == "get_bug_log" && call.args.size() == 1) {
    if (const auto fixed = replies.find("get_bug_log " + call.args[0]); fixed != replies.end()) {
      return fixed->second;
    }
    const auto log = logs.find(std::stoll(call.args[0]));
    return soap_reply(200, log_body(log == logs.end() ? std::vector<MockMessage>{} : log->second));
  }
  if (call.method == "get_status") {
    if (const auto fixed = replies.find("get_status"); fixed != replies.end()) {
      return fixed->second;
    }
    std::vector<MockBug> found;
    for (const MockBug& bug : bugs) {
      if (std::find(call.numbers.begin(), call.numbers.end(), bug.num) != call.numbers.end()) {
        found.push_back(bug);
      }
    }
    return soap_reply(200, status_body(found));
  }
  return soap_reply(500,
                    fault_body("soap:Client",
                               "Failed to locate method (" + call.method +
                                   ") in class (Debbugs::SOAP) at Lite.pm line 2914.\n"));
}

} // namespace plovrin::testing::bts

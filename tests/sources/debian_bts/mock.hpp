#pragma once

#include <support/mock_server.hpp>
#include <support/run_binary.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plovrin::testing::bts {

// One bug as the mock's get_status reports it: the fields the source reads,
// by name, as texts. Values are typed the way SOAP::Lite types them on the
// real server (non-ASCII text as base64Binary, digit strings as xsd:int).
// Fields the source never reads are added around them.
struct MockBug {
  // Starts with bug_num, subject "a bug", package "hello", severity "normal",
  // pending "pending" and done empty; no date and no log_modified.
  explicit MockBug(std::int64_t number);

  MockBug& set(const std::string& field, std::string value);
  MockBug& drop(const std::string& field);

  std::int64_t num;
  std::map<std::string, std::string> fields;
};

// One message of a bug log: its header block and body.
struct MockMessage {
  std::string header;
  std::string body = "Hello.\n";
};

// A header block "From: {from}\nTo: {to}\nDate: {date}\nSubject: Re: a bug".
std::string mail_header(const std::string& from, const std::string& to, const std::string& date);

// One call as the mock decoded it from the request envelope.
struct SoapCall {
  std::string method;
  std::vector<std::string> args;     // get_bugs: key, value; get_bug_log: the number
  std::vector<std::int64_t> numbers; // get_status: the int array
};

// Epoch seconds of a UTC date-time, as text.
std::string epoch(int year, unsigned month, unsigned day, int hour = 0, int minute = 0);

// A debbugs SOAP endpoint at /cgi-bin/soap.cgi on a loopback MockServer. It
// checks requests as the real server does (text/xml content type, the
// array's declared count) and answers in the captured shapes: get_bugs with
// the configured list for "submitter" or "owner" when the value is `address`
// (an empty array otherwise), get_status with the records of `bugs` whose
// numbers were asked for, in the order of `bugs`, get_bug_log with `logs` of
// the bug (an empty array for a bug without one).
class BtsMock {
public:
  BtsMock();

  std::string soap_url() const;
  MockServer& server() { return server_; }

  std::string address = "alice@example.org";
  std::vector<std::int64_t> submitted;
  std::vector<std::int64_t> owned;
  std::vector<std::int64_t> corresponded;
  // The bugs other addresses submitted, by address.
  std::map<std::string, std::vector<std::int64_t>> submitted_by;
  std::map<std::int64_t, std::vector<MockMessage>> logs;
  std::vector<MockBug> bugs;
  // Fixed replies that replace the computed answer, by call: "submitter",
  // "owner", "correspondent", "get_status" or "get_bug_log {number}".
  std::map<std::string, Reply> replies;

  std::vector<SoapCall> calls() const;

private:
  Reply answer(const RecordedRequest& request) const;

  MockServer server_;
};

// An answer as the server sends it (faults with status 500).
Reply soap_reply(int status,
                 std::string body,
                 std::string content_type = "text/xml; charset=utf-8");

// SOAP bodies in the server's own shapes.
std::string bugs_body(const std::vector<std::int64_t>& numbers);
std::string status_body(const std::vector<MockBug>& bugs);
std::string log_body(const std::vector<MockMessage>& messages);
std::string fault_body(const std::string& code, const std::string& text);

// A captured exchange from tests/data/bts.
std::string sample(const std::string& name);

// plovrin's report of alice@example.org for 2024-03-03 .. 2024-03-10 from the
// mock, with `extra` arguments.
RunResult run_bts(const BtsMock& mock,
                  const std::vector<std::string>& extra = {},
                  const std::map<std::string, std::string>& env = {});

} // namespace plovrin::testing::bts

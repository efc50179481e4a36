/*
 * Runs Launchpad's three-step OAuth sign-in with PLAINTEXT signatures. It first asks
 * +request-token for a pending token. It then sends the person to +authorize-token in a browser.
 * Finally it polls +access-token until the grant, a refusal or the deadline. All requests go
 * through one HttpClient on the web root with form-encoded bodies. The request-token answer is
 * read as JSON and the access-token answer as a form. The granted token and secret must pass
 * is_storable_credential before they are returned.
 */
#include <model/failure.hpp>
#include <net/http_client.hpp>
#include <net/json.hpp>
#include <sources/launchpad/authorization_flow.hpp>
#include <sources/launchpad/credentials.hpp>
#include <sources/source.hpp>
#include <system/browser.hpp>

#include <map>
#include <ostream>
#include <thread>

namespace plovrin::sources::launchpad {

namespace {

const net::HeaderList& form_headers() {
  // Built once and shared by both form requests.
  static const net::HeaderList headers{{"Content-Type", "application/x-www-form-urlencoded"}};
  return headers;
}

std::map<std::string, std::string> parse_form(std::string_view body) {
  std::map<std::string, std::string> fields;
  // When a name repeats, its last value wins.
  for (auto& [name, value] : net::decode_query(body)) {
    fields[name] = std::move(value);
  }
  return fields;
}

Failure unusable_answer(const std::string& page) {
  return Failure("AuthorizationError", "Launchpad's " + page + " page gave no usable token");
}

AccessToken request_token(net::HttpClient& site, const std::string& consumer_key) {
  // Signed with an empty token secret, since no token exists yet at this step.
  const auto response = site.post("+request-token",
                                  "oauth_consumer_key=" + oauth_encode(consumer_key) +
                                      "&oauth_signature_method=PLAINTEXT&oauth_signature=" +
                                      oauth_encode(plaintext_signature("")),
                                  form_headers());
  const auto answer = net::parse_json(response.body);
  const auto token = answer.find("oauth_token");
  const auto secret = answer.find("oauth_token_secret");
  // A non-object answer, a missing or non-string member, or an empty token is reported as an
  // unusable answer; an empty secret is accepted.
  if (!answer.is_object() || token == answer.end() || secret == answer.end() ||
      !token->is_string() || !secret->is_string() || token->get<std::string>().empty()) {
    throw unusable_answer("+request-token");
  }
  return AccessToken{consumer_key, token->get<std::string>(), secret->get<std::string>()};
}

} // namespace

AccessToken authorize(const std::string& web_root,
                      const std::string& consumer_key,
                      const Interaction& interaction) {
  // The flow needs a person to read the address and wait, so it fails at once without a terminal.
  if (!interaction.is_terminal()) {
    throw SignInFailure("Launchpad sign-in needs a terminal: run `plovrin launchpad USER` once "
                        "interactively, or use --anonymous");
  }
  std::ostream& prompt = interaction.prompt;
  const FlowTiming& timing = interaction.timing;
  net::HttpClient site(net::HttpOptions{web_root, {{"Accept", "application/json"}}});
  // The pending token is only a request token; its secret signs the later exchange.
  const AccessToken pending = request_token(site, consumer_key);

  // Read access is all the report needs, so nothing more is asked for.
  const std::string address = web_root +
                              "+authorize-token?oauth_token=" + oauth_encode(pending.token) +
                              "&allow_permission=READ_PUBLIC&allow_permission=READ_PRIVATE";
  // The address is printed before the browser is asked to open it, so the person can open it by
  // hand.
  prompt << "To let " << consumer_key
         << " read Launchpad on your behalf, open this address in a web browser and authorise "
            "it:\n\n    "
         << address << "\n\n"
         << "Waiting for the authorisation (at most 15 minutes)..." << std::endl;
  system::open_in_browser(address, interaction.environment, timing.browser);

  // Built once and resent unchanged on every poll.
  net::Request exchange;
  exchange.method = "POST";
  exchange.target = "+access-token";
  exchange.headers = form_headers();
  exchange.body = "oauth_consumer_key=" + oauth_encode(consumer_key) +
                  "&oauth_signature_method=PLAINTEXT&oauth_token=" + oauth_encode(pending.token) +
                  "&oauth_signature=" + oauth_encode(plaintext_signature(pending.secret));

  // The deadline uses the steady clock, so changes to the wall clock neither shorten nor stretch
  // the wait.
  const auto deadline = std::chrono::steady_clock::now() + timing.give_up;
  for (;;) {
    const auto response = site.send(exchange);
    // 403 means the person refused, which ends the flow with no retry.
    if (response.status == 403) {
      throw Failure("AuthorizationRefused", "the Launchpad authorisation was refused");
    }
    if (response.status != 401) {
      // Any status other than 401 and 403 that is not a success throws here, ending the polling.
      net::require_success(response);
      const auto fields = parse_form(response.body);
      const auto token = fields.find("oauth_token");
      const auto secret = fields.find("oauth_token_secret");
      if (token == fields.end() || secret == fields.end() || token->second.empty()) {
        throw unusable_answer("+access-token");
      }
      // A line break in either would forge lines of the credentials file.
      if (!is_storable_credential(token->second) || !is_storable_credential(secret->second)) {
        throw Failure("AuthorizationError",
                      "Launchpad granted a token or secret that holds anything but printable "
                      "ASCII; nothing was stored");
      }
      prompt << "Authorised." << std::endl;
      return AccessToken{consumer_key, token->second, secret->second};
    }
    // 401: the person has not decided yet.
    if (std::chrono::steady_clock::now() + timing.poll > deadline) {
      throw Failure("AuthorizationTimeout",
                    "gave up waiting for the Launchpad authorisation in the web browser");
    }
    // Waits one poll interval before asking again.
    std::this_thread::sleep_for(timing.poll);
  }
}

} // namespace plovrin::sources::launchpad

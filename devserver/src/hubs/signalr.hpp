// The server side of the SignalR protocol for one hub, JSON hub protocol over WebSockets:
// negotiation (version 1: a public connection id and a secret connection token), the
// handshake, invocations to chosen connections, pings, the client timeout and close messages.
// Records are JSON texts ended by the 0x1E record separator.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {

inline constexpr char kRecordSeparator = '\x1e';

struct HubTiming {
  std::chrono::milliseconds pingInterval{15000};   // a ping after this long without sending
  std::chrono::milliseconds clientTimeout{30000};  // closed after this long without hearing the client
  std::chrono::milliseconds negotiationLifetime{60000};
};

// A connection as the application chooses its receivers.
struct HubClient {
  std::string connectionId;
  Principal who;  // customerId: the customer the connection listens for
};

class Hub {
 public:
  explicit Hub(std::string name, HubTiming timing = {});
  const std::string& name() const { return name_; }

  // The negotiate answer; the connection token then opens the WebSocket of `who` only.
  Value negotiate(const Principal& who);
  // Callbacks for the upgraded connection; nullopt (with why) for an unknown or stale token or
  // one negotiated by another user.
  std::optional<WebSocketCallbacks> accept(const std::string& connectionToken, const Principal& who,
                                           const std::shared_ptr<WebSocketChannel>& channel, std::string& why);

  using Selector = std::function<bool(const HubClient&)>;
  // An invocation to every connection past its handshake that `to` selects; the count sent.
  size_t invoke(const Selector& to, const std::string& target, const Value& arguments);
  // A close message (with an error when given), then the end of the selected connections.
  size_t close(const Selector& which, const std::string& error, bool allowReconnect);
  size_t drop(const Selector& which);  // cut without a word, as a lost network would
  size_t connectionCount() const;

  // Pings and timeouts; the owner calls it about once a second.
  void tick();

  // After a handshake and when a handshaken connection ends; called outside the hub's lock.
  std::function<void(const HubClient&)> onConnected;
  std::function<void(const HubClient&)> onDisconnected;

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection {
    HubClient client;
    std::weak_ptr<WebSocketChannel> channel;
    std::string unread;  // text received after the last record separator
    bool handshaken = false;
    Clock::time_point lastReceived, lastSent;
  };
  struct Negotiation {
    std::string connectionId;
    Principal who;
    Clock::time_point at;
  };
  void received(const std::string& connectionId, const std::string& text);
  void ended(const std::string& connectionId);
  void send(Connection& c, const Value& record);

  std::string name_;
  HubTiming timing_;
  mutable std::mutex mutex_;
  std::map<std::string, Connection> connections_;   // by connection id
  std::map<std::string, Negotiation> negotiations_;  // by connection token
};

}  // namespace vorlane::devserver

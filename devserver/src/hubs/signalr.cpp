// SignalR hub connections.
#include "hubs/signalr.hpp"

#include <vector>

#include "auth/auth_service.hpp"

namespace vorlane::devserver {

namespace {

enum MessageType { Invocation = 1, StreamItem = 2, Completion = 3, StreamInvocation = 4, CancelInvocation = 5, Ping = 6, Close = 7 };

std::string record(const Value& v) { return toJsonText(v) + kRecordSeparator; }

}  // namespace

Hub::Hub(std::string name, HubTiming timing) : name_(std::move(name)), timing_(timing) {}

// Records who asked under a new secret token, which accept() later exchanges for a connection.
Value Hub::negotiate(const Principal& who) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto now = Clock::now();
  // Unused negotiations are swept here, as tick() only looks at connections. accept() therefore
  // checks the age itself.
  for (auto it = negotiations_.begin(); it != negotiations_.end();) {
    it = now - it->second.at > timing_.negotiationLifetime ? negotiations_.erase(it) : std::next(it);
  }
  std::string connectionId = randomToken().substr(0, 22);
  std::string connectionToken = randomToken();
  negotiations_[connectionToken] = Negotiation{connectionId, who, now};
  Value transports = Value::array();
  transports.push_back(Value{{"transport", "WebSockets"}, {"transferFormats", Value::array({"Text", "Binary"})}});
  return Value{{"negotiateVersion", 1},
               {"connectionId", connectionId},
               {"connectionToken", connectionToken},
               {"availableTransports", transports}};
}

std::optional<WebSocketCallbacks> Hub::accept(const std::string& connectionToken, const Principal& who,
                                              const std::shared_ptr<WebSocketChannel>& channel, std::string& why) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = negotiations_.find(connectionToken);
  if (it == negotiations_.end() || Clock::now() - it->second.at > timing_.negotiationLifetime) {
    why = "No Connection with that ID";
    return std::nullopt;
  }
  // A refused user leaves the negotiation in place, so its owner can still connect with the token.
  if (it->second.who.userId != who.userId) {
    why = "The connection was negotiated by another user";
    return std::nullopt;
  }
  Connection c;
  c.client = HubClient{it->second.connectionId, it->second.who};
  c.channel = channel;
  c.lastReceived = c.lastSent = Clock::now();
  std::string id = c.client.connectionId;
  connections_[id] = std::move(c);
  // The token is used up: a second accept() with it finds nothing.
  negotiations_.erase(it);
  WebSocketCallbacks callbacks;
  // The callbacks hold the hub's address, so the hub must outlive the channel. They carry the id
  // instead of a reference because the entry may be gone by the time they run.
  callbacks.onText = [this, id](const std::string& text) { received(id, text); };
  callbacks.onClosed = [this, id] { ended(id); };
  return callbacks;
}

// The caller holds mutex_. With an expired channel nothing is sent and lastSent stays as it was.
void Hub::send(Connection& c, const Value& v) {
  if (auto channel = c.channel.lock()) {
    channel->send(record(v));
    c.lastSent = Clock::now();
  }
}

// Text may arrive with several records or part of one, so it is collected in unread and cut at
// each separator. With "ab" waiting, the text "c", separator, "d" yields the record "abc" and
// leaves "d". The first record must be the handshake; later ones are hub messages.
void Hub::received(const std::string& connectionId, const std::string& text) {
  std::optional<HubClient> connected;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = connections_.find(connectionId);
    if (it == connections_.end()) return;
    Connection& c = it->second;
    auto channel = c.channel.lock();
    if (!channel) return;
    c.lastReceived = Clock::now();
    c.unread += text;
    size_t end;
    while ((end = c.unread.find(kRecordSeparator)) != std::string::npos) {
      std::string one = c.unread.substr(0, end);
      c.unread.erase(0, end + 1);
      auto parsed = parseJson(one);
      if (!c.handshaken) {
        if (!parsed || !parsed->is_object() || parsed->value("protocol", std::string()) != "json") {
          channel->send(record(Value{{"error", "Only the JSON hub protocol is served here"}}));
          channel->close();
          return;
        }
        // An empty object is the protocol's sign that the handshake succeeded.
        channel->send(record(Value::object()));
        c.handshaken = true;
        // Only noted here. onConnected runs after the lock is released, so it can call invoke() or
        // other hub methods without blocking on mutex_.
        connected = c.client;
        continue;
      }
      if (!parsed || !parsed->is_object() || !(*parsed)["type"].is_number_integer()) {
        send(c, Value{{"type", Close}, {"error", "Connection closed with an error: unreadable message"}, {"allowReconnect", false}});
        channel->close();
        return;
      }
      const Value& m = *parsed;
      const int type = m["type"].get<int>();
      if (type == Close) {
        channel->close();
        return;
      }
      // The hubs take no calls from clients: a call that waits for an answer is told so.
      if ((type == Invocation || type == StreamInvocation) && m.contains("invocationId") && m["invocationId"].is_string()) {
        std::string target = m.value("target", std::string());
        send(c, Value{{"type", Completion},
                      {"invocationId", m["invocationId"]},
                      {"error", "Failed to invoke '" + target + "' because it does not exist."}});
      }
    }
    // Complete records are already removed, so the 1 MiB limit (1048576 bytes) applies to the
    // unfinished record alone.
    if (c.unread.size() > 1024 * 1024) {
      channel->close();
      return;
    }
  }
  if (connected && onConnected) onConnected(*connected);
}

// Whichever of this and tick() erases the entry first reports the end; the other finds nothing. A
// connection that never finished its handshake goes unreported.
void Hub::ended(const std::string& connectionId) {
  std::optional<HubClient> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = connections_.find(connectionId);
    if (it == connections_.end()) return;
    if (it->second.handshaken) gone = it->second.client;
    connections_.erase(it);
  }
  if (gone && onDisconnected) onDisconnected(*gone);
}

// The selector runs under mutex_, which is not recursive, so it must not call back into the hub.
// The count includes a chosen connection whose channel has already expired.
size_t Hub::invoke(const Selector& to, const std::string& target, const Value& arguments) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  Value message{{"type", Invocation}, {"target", target}, {"arguments", arguments}};
  for (auto& [id, c] : connections_) {
    if (!c.handshaken || !to(c.client)) continue;
    send(c, message);
    ++n;
  }
  return n;
}

// Also reaches connections still before their handshake. Entries stay in the map until ended() or
// tick() removes them. A channel must not run onClosed from inside its close(), because ended()
// locks the same mutex and erases from the map being walked.
size_t Hub::close(const Selector& which, const std::string& error, bool allowReconnect) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (auto& [id, c] : connections_) {
    if (!which(c.client)) continue;
    Value message{{"type", Close}, {"allowReconnect", allowReconnect}};
    if (!error.empty()) message["error"] = error;
    send(c, message);
    if (auto channel = c.channel.lock()) channel->close();
    ++n;
  }
  return n;
}

size_t Hub::drop(const Selector& which) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (auto& [id, c] : connections_) {
    if (!which(c.client)) continue;
    if (auto channel = c.channel.lock()) channel->drop();
    ++n;
  }
  return n;
}

size_t Hub::connectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_.size();
}

// With the default timing, a client last heard at 0 s and last written to at 10 s gets a ping at
// 25 s and, if still silent, a close message at 30 s. Any message sent in between postpones the
// ping.
void Hub::tick() {
  std::vector<HubClient> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto now = Clock::now();
    for (auto it = connections_.begin(); it != connections_.end();) {
      Connection& c = it->second;
      auto channel = c.channel.lock();
      // The transport object is gone without ended() having removed the entry, so the end is
      // reported from here.
      if (!channel) {
        if (c.handshaken) gone.push_back(c.client);
        it = connections_.erase(it);
        continue;
      }
      // Applies before the handshake too, since accept() starts the clock: a client that connects
      // and says nothing is closed as well.
      if (now - c.lastReceived >= timing_.clientTimeout) {
        send(c, Value{{"type", Close},
                      {"error", "Server timeout elapsed without receiving a message from the client."},
                      {"allowReconnect", true}});
        channel->close();
        c.lastReceived = now;  // one close is enough; the transport ends the connection
      } else if (c.handshaken && now - c.lastSent >= timing_.pingInterval) {
        send(c, Value{{"type", Ping}});
      }
      ++it;
    }
  }
  // Called after the lock is released, so the callback may use the hub.
  if (onDisconnected) {
    for (const auto& c : gone) onDisconnected(c);
  }
}

}  // namespace vorlane::devserver

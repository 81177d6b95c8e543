// Both SignalR hubs over a real WebSocket: negotiation and its refusals, the handshake,
// ModelChanged to the customer's other connections (single and batched), pings, the client
// timeout, calls from clients, the authentication hub's events and the test hooks.
#include <gtest/gtest.h>

#include <set>

#include "server_fixture.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver::testing::hub_test {
namespace {

using namespace std::chrono_literals;

// Starts a server for each test, with two customers and three accounts, and uses it as real
// clients do. `signIn` gets a token, `negotiate` trades it for a connection token, `connect`
// upgrades with both and completes the SignalR handshake, and `Connection::next` reads what the
// hub sends. Changes and hook calls go in over HTTP, and the tests look at which connections hear
// of them. Messages are read in order, so the next expected one also shows that nothing unwanted
// came before it.
const std::string kAdminToken = "hub-admin-token";
const std::string kAuthHub = "/auth/hubs/auth";
const std::string kLiveHub = "/api/hubs/customerListLiveData";

Value parse(const std::string& s) {
  auto v = parseJson(s);
  EXPECT_TRUE(v.ok()) << s;
  // A text that does not parse fails the test but gives a null value, so the caller goes on.
  return v.ok() ? std::move(v).value() : Value();
}

Options hubOptions(bool hooks = true) {
  Options o = testOptions();
  o.token = kAdminToken;
  o.testHooks = hooks;
  // Short enough for a ping to arrive well within the two seconds that the ping test waits.
  o.hubPingInterval = 300ms;
  return o;
}

struct Signed {
  std::string id, token, customerId;
};

// `connectionId` is what a client quotes when it makes a change, so that the hub can tell which
// connection sent it. The upgrade uses the separate connection token, which is not kept.
struct Connection {
  std::string connectionId;
  std::unique_ptr<WsClient> ws;
  // The next record that is not a ping, parsed; discarded JSON when none came.
  Value next(std::chrono::milliseconds timeout = 3000ms) {
    // One deadline covers the whole call. Pings come every 300 ms, so a wait renewed at each
    // record would never run out on a quiet connection.
    auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      // The remaining time is rounded down to whole milliseconds and can be 0; at least 1 ms is
      // asked for.
      auto r = ws->nextRecord(std::max(left, 1ms));
      // Covers a timeout as well as an ended connection. After a timeout the WsClient reads
      // nothing more, so a test cannot wait for silence and then go on with the same connection.
      if (!r) break;
      Value v = parse(*r);
      // Type 6 is SignalR's ping. A record without a type counts as 0 and is returned.
      if (v.value("type", 0) != 6) return v;
    }
    return Value(Value::value_t::discarded);
  }
};

class Hubs : public ::testing::Test {
 protected:
  // Takes the options as a parameter so that a derived fixture can start the server with others.
  // Claire and admin share a customer while paul belongs to another, which lets a test tell "same
  // customer" from "everyone".
  explicit Hubs(Options options = hubOptions()) : server_(std::move(options)) {
    AuthService& auth = server_.app().auth();
    lyon_ = auth.addCustomer("Thermiservice Lyon");
    provence_ = auth.addCustomer("Climatech Provence");
    auth.addAccount("claire", "claire@example.test", "User", lyon_, "pw", false);
    auth.addAccount("admin", "admin@example.test", "Admin", lyon_, "pw", false);
    auth.addAccount("paul", "paul@example.test", "User", provence_, "pw", false);
  }

  Signed signIn(const std::string& name) {
    HttpResponse r = server_.request("POST", "/auth/api/auth/login", toJsonText(Value{{"Email", name}, {"Password", "pw"}}));
    EXPECT_EQ(r.status, 200) << r.body;
    Value a = parse(r.body);
    return {a["user"]["id"], a["token"], a["user"]["customerId"]};
  }
  static std::string liveQuery(const Signed& s) { return "?userId=" + s.id + "&customerId=" + s.customerId; }

  HttpResponse negotiate(const std::string& hub, const std::string& query, const std::string& token) {
    // The query is either empty or starts with "?", which decides the joining character. Version 1
    // of the negotiation is the one that returns a connection token apart from the connection id.
    return server_.request("POST", hub + "/negotiate" + query + (query.empty() ? "?" : "&") + "negotiateVersion=1", "",
                           {{"Authorization", "Bearer " + token}});
  }
  Connection connect(const std::string& hub, const std::string& query, const std::string& token) {
    HttpResponse n = negotiate(hub, query, token);
    EXPECT_EQ(n.status, 200) << n.body;
    Value answer = parse(n.body);
    Connection c;
    c.connectionId = answer["connectionId"];
    // Needs a query that is not empty, because "&id=" is appended to it directly. The token
    // travels in the URL here, as SignalR clients do for WebSockets, and in a header for the
    // negotiation.
    c.ws = std::make_unique<WsClient>(server_.port(), hub + query + "&id=" + answer["connectionToken"].get<std::string>() +
                                                          "&access_token=" + token);
    EXPECT_EQ(c.ws->status(), 101);
    // The handshake must be the first record sent; the empty object in reply means that the
    // protocol was accepted. Reading it here keeps it out of the tests' first `next`.
    c.ws->send(std::string("{\"protocol\":\"json\",\"version\":1}") + '\x1e');
    EXPECT_EQ(c.ws->nextRecord(), "{}");
    return c;
  }
  Connection live(const Signed& s) { return connect(kLiveHub, liveQuery(s), s.token); }
  Connection authHub(const Signed& s) { return connect(kAuthHub, "?platform=0", s.token); }

  // `connectionId` names the connection that makes the change; the hub leaves that one out when it
  // announces what the user wrote.
  HttpResponse change(const std::string& method, const std::string& entity, const std::string& body, const Signed& as,
                      const std::string& connectionId) {
    return server_.request(method, "/api/" + entity, body,
                           {{"Authorization", "Bearer " + as.token}, {"X-SignalR-ConnectionId", connectionId}});
  }
  // Sends the command-line token unless a test passes another to see it refused.
  HttpResponse hook(const std::string& name, const Value& body, const std::string& token = kAdminToken) {
    return server_.request("POST", "/api/_devserver/" + name, toJsonText(body), {{"Authorization", "Bearer " + token}});
  }

  RunningServer server_;
  std::string lyon_, provence_;
};

TEST_F(Hubs, NegotiationAndUpgradeRefuseWhatTheTokenDoesNotAllow) {
  Signed claire = signIn("claire"), paul = signIn("paul");
  HttpResponse good = negotiate(kLiveHub, liveQuery(claire), claire.token);
  ASSERT_EQ(good.status, 200);
  Value answer = parse(good.body);
  EXPECT_EQ(answer["negotiateVersion"], 1);
  EXPECT_EQ(answer["availableTransports"][0]["transport"], "WebSockets");
  // The id is quoted in ordinary requests while the token opens the connection, so one must not
  // stand in for the other.
  EXPECT_NE(answer["connectionId"], answer["connectionToken"]);

  // Each row spoils one thing in a negotiation that otherwise succeeds, so its status can be
  // traced to that.
  struct Case {
    std::string what, hub, query, token;
    int status;
  } cases[] = {
      {"bad token", kLiveHub, liveQuery(claire), "forged", 401},
      {"another user's id", kLiveHub, liveQuery(paul), claire.token, 403},
      {"another customer", kLiveHub, "?userId=" + claire.id + "&customerId=" + provence_, claire.token, 403},
      {"no customer", kLiveHub, "?userId=" + claire.id, claire.token, 400},
      {"bad token on the auth hub", kAuthHub, "?platform=0", "forged", 401},
      {"unknown platform", kAuthHub, "?platform=7", claire.token, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(negotiate(c.hub, c.query, c.token).status, c.status) << c.what;

  const std::string id = answer["connectionToken"];
  EXPECT_EQ(WsClient(server_.port(), kLiveHub + liveQuery(claire) + "&id=" + id + "&access_token=forged").status(), 401);
  // Paul's token is valid, but the id was negotiated by claire: he gets the same 404 as for an
  // unknown id, which does not reveal that it exists.
  EXPECT_EQ(WsClient(server_.port(), kLiveHub + liveQuery(claire) + "&id=" + id + "&access_token=" + paul.token).status(), 404);
  EXPECT_EQ(WsClient(server_.port(), kLiveHub + liveQuery(claire) + "&id=unknown&access_token=" + claire.token).status(), 404);
  // Everything is right here except the Origin header, so the 403 comes from that.
  EXPECT_EQ(WsClient(server_.port(), kLiveHub + liveQuery(claire) + "&id=" + id + "&access_token=" + claire.token,
                     {{"Origin", "http://evil.example"}})
                .status(),
            403);
}

TEST_F(Hubs, ModelChangedReachesTheCustomersOtherConnectionsSingleOrBatched) {
  Signed claire = signIn("claire"), admin = signIn("admin"), paul = signIn("paul");
  Connection a = live(claire), b = live(admin), c = live(paul);

  ASSERT_EQ(change("POST", "clienttype", R"([{"Id":"ct-1","Label":"Particulier"}])", admin, b.connectionId).status, 200);
  Value single = a.next();
  // Type 1 is an invocation: the server calls the client method named in `target`.
  EXPECT_EQ(single["type"], 1);
  EXPECT_EQ(single["target"], "ModelChanged");
  EXPECT_EQ(single["arguments"][0]["modelType"], "ClientType");
  EXPECT_EQ(single["arguments"][0]["created"][0]["Id"], "ct-1");
  EXPECT_EQ(single["arguments"][0]["modifiedBy"], admin.id);

  ASSERT_EQ(change("PATCH", "quotation", R"([{"Id":"q9","QuotationLines":[{"Label":"Pose","Quantity":2}]}])", claire, a.connectionId)
                .status,
            200);
  // The sender's own connection hears nothing of its first batch: the next thing it hears is
  // claire's batch, in the batched form.
  Value batch = b.next();
  // The quotation brings a line with it, so two model types change and their events share one
  // message under `data`. The single change above had its event directly as the argument.
  ASSERT_TRUE(batch["arguments"][0].contains("data")) << toJsonText(batch);
  EXPECT_EQ(batch["arguments"][0]["data"][0]["modelType"], "Quotation");
  EXPECT_EQ(batch["arguments"][0]["data"][1]["modelType"], "QuotationLine");
  EXPECT_EQ(batch["arguments"][0]["data"][1]["modifiedBy"], claire.id);

  // Another customer's connection heard neither.
  ASSERT_EQ(hook("maintenance", Value{{"event", "DatabaseBackupStarted"}, {"argument", Value{{"at", "now"}}}}).status, 200);
  // This event goes to all customers. Had a ModelChanged been sent to paul's connection, it would
  // have been read first, so there is no need to wait out a timeout.
  Value first = c.next();
  EXPECT_EQ(first["target"], "DatabaseBackupStarted");
  EXPECT_EQ(first["arguments"][0]["at"], "now");
  EXPECT_EQ(hook("maintenance", Value{{"event", "NoSuchEvent"}}).status, 400);
}

// What a server command makes (here a reception's movements) the sender has not written itself:
// its own connection hears it too, so that its lists show what came in.
TEST_F(Hubs, AServerCommandsChangesReachTheSendersOwnConnection) {
  Signed claire = signIn("claire");
  Connection a = live(claire);
  // Written by claire herself: her connection hears none of them.
  ASSERT_EQ(change("POST", "supplierorder", R"([{"Id":"so-h","SupplierOrderNumber":"CF-H","Finished":true}])", claire, a.connectionId).status, 200);
  ASSERT_EQ(change("POST", "purchase", R"([{"Id":"p-h","SupplierOrderId":"so-h","Amount":2,"Price":5,"RemainingArticles":2}])", claire,
                   a.connectionId).status, 200);
  // The order and its purchase must exist first. Receiving 2 of the 2 ordered makes the server
  // write a movement and update the purchase.
  HttpResponse r = server_.request("POST", "/api/supplierOrder/so-h/receive",
                                   R"({"deliveryNoteNumber":"BL-H","deliveryDate":"2026-01-31","lines":[{"purchaseId":"p-h","receivedQuantity":2}]})",
                                   {{"Authorization", "Bearer " + claire.token}, {"X-SignalR-ConnectionId", a.connectionId}});
  ASSERT_EQ(r.status, 200) << r.body;
  Value heard = a.next();
  ASSERT_EQ(heard["target"], "ModelChanged") << toJsonText(heard);
  std::set<std::string> types;
  // Both forms end up as an array of events: `data` when batched, otherwise `arguments` itself,
  // whose one element is the event.
  const Value& events = heard["arguments"][0].contains("data") ? heard["arguments"][0]["data"] : heard["arguments"];
  // A set, because neither the order nor the number of events matters here.
  for (const Value& e : events) types.insert(e["modelType"].get<std::string>());
  EXPECT_TRUE(types.contains("Movement")) << toJsonText(heard);
  EXPECT_TRUE(types.contains("Purchase")) << toJsonText(heard);
}

TEST_F(Hubs, PingsCallsAndTheHandshakeProtocol) {
  Signed claire = signIn("claire");
  Connection a = live(claire);
  // Reads the raw record, since `next` would skip the ping that is wanted.
  auto ping = a.ws->nextRecord(2000ms);
  ASSERT_TRUE(ping);
  EXPECT_EQ(parse(*ping)["type"], 6);

  // Two records in one message, a call and a ping: the server has to split them at the separator
  // and answer the call alone.
  a.ws->send(std::string(R"({"type":1,"invocationId":"7","target":"Subscribe","arguments":[]})") + '\x1e' + R"({"type":6})" + '\x1e');
  Value completion = a.next();
  // Type 3 is a completion, matched to its call by `invocationId`. It carries an error because the
  // hub offers no such method to clients.
  EXPECT_EQ(completion["type"], 3);
  EXPECT_EQ(completion["invocationId"], "7");
  EXPECT_TRUE(completion["error"].is_string());

  HttpResponse n = negotiate(kLiveHub, liveQuery(claire), claire.token);
  // Opened by hand, because `connect` would complete a JSON handshake.
  WsClient other(server_.port(), kLiveHub + liveQuery(claire) + "&id=" + parse(n.body)["connectionToken"].get<std::string>() +
                                     "&access_token=" + claire.token);
  other.send(std::string(R"({"protocol":"messagepack","version":1})") + '\x1e');
  auto refused = other.nextRecord();
  ASSERT_TRUE(refused);
  EXPECT_TRUE(parse(*refused)["error"].is_string());
  // `ended` is set by a read that meets the end, so this read has to come before the check below.
  EXPECT_FALSE(other.nextRecord());
  EXPECT_EQ(other.ended(), "closed");
}

TEST_F(Hubs, AuthHubEventsAndTheSessionHooks) {
  Signed claire = signIn("claire"), admin = signIn("admin");
  // Admin connects first in order to hear claire arrive. The first event it gets names claire, so
  // it was not told of its own arrival.
  Connection adminAuth = authHub(admin);
  Connection claireAuth = authHub(claire);
  Connection claireLive = live(claire);
  Value joined = adminAuth.next();
  EXPECT_EQ(joined["target"], "UserConnected");
  EXPECT_EQ(joined["arguments"][0], "claire");

  HttpResponse forced = hook("auth-event", Value{{"userId", claire.id}});
  // With no event named, the hook sends ForceDisconnect. One connection is counted although claire
  // has two open, since the live one belongs to the other hub.
  EXPECT_EQ(parse(forced.body)["sent"], 1);
  EXPECT_EQ(claireAuth.next()["target"], "ForceDisconnect");
  ASSERT_EQ(hook("auth-event", Value{{"event", "ReceiveMessage"}, {"arguments", Value::array({"support", "Bonjour"})}}).status, 200);
  // Without a user, every connection of the hub hears it; only claire's heard ForceDisconnect.
  EXPECT_EQ(toJsonText(adminAuth.next()["arguments"]), R"(["support","Bonjour"])");
  EXPECT_EQ(claireAuth.next()["target"], "ReceiveMessage");

  // A change made as another user, from no connection: claire hears it.
  HttpResponse acted = hook("act-as", Value{{"userId", admin.id}, {"entity", "clienttype"}, {"body", parse(R"([{"Id":"ct-7","Label":"Pro"}])")}});
  ASSERT_EQ(acted.status, 200) << acted.body;
  Value heard = claireLive.next();
  EXPECT_EQ(heard["target"], "ModelChanged");
  // The change is credited to the user named in the body, not to the command-line token that made
  // the call.
  EXPECT_EQ(heard["arguments"][0]["modifiedBy"], admin.id);

  // Limited to one hub, so claire's live connection is not counted.
  EXPECT_EQ(parse(hook("drop", Value{{"userId", claire.id}, {"hub", "auth"}}).body)["dropped"], 1);
  // Pings sent before the cut may still be read; nothing else comes, and no close message.
  EXPECT_TRUE(claireAuth.next(2000ms).is_discarded());
  // A cut without a close frame is told apart from an orderly end, which would read "closed".
  EXPECT_EQ(claireAuth.ws->ended(), "dropped");
  // The others are told of the departure even though the client never said goodbye.
  EXPECT_EQ(adminAuth.next()["target"], "UserDisconnected");

  // Shows that the token works just before it is expired, so the 401 that follows can only come
  // from the hook.
  ASSERT_EQ(server_.request("POST", "/api/client/fetch", "{}", {{"Authorization", "Bearer " + claire.token}}).status, 200);
  EXPECT_EQ(parse(hook("expire-token", Value{{"token", claire.token}}).body)["expired"], true);
  EXPECT_EQ(server_.request("POST", "/api/client/fetch", "{}", {{"Authorization", "Bearer " + claire.token}}).status, 401);
  EXPECT_EQ(negotiate(kAuthHub, "?platform=0", claire.token).status, 401);

  // Only the command-line token reaches the hooks.
  EXPECT_EQ(hook("auth-event", Value::object(), admin.token).status, 404);
}

class HubsWithoutHooks : public Hubs {
 protected:
  // The base class needs its options complete before any member exists, hence the function called
  // in place. Pings stay at 300 ms, and a client silent for 500 ms is closed.
  HubsWithoutHooks() : Hubs([] {
                         Options o = hubOptions(false);
                         o.hubClientTimeout = 500ms;
                         return o;
                       }()) {}
};

TEST_F(HubsWithoutHooks, HooksAreAbsentAndASilentClientIsClosed) {
  // The right token is sent, so the 404 means that the hooks are not there at all.
  EXPECT_EQ(hook("auth-event", Value::object()).status, 404);
  EXPECT_EQ(hook("drop", Value::object()).status, 404);
  Signed claire = signIn("claire");
  Connection a = live(claire);
  // The client sends nothing after its handshake. Pings from the server do not count as a sign of
  // life from the client, and `next` skips them until type 7, the close message, arrives.
  Value closing = a.next();
  EXPECT_EQ(closing["type"], 7);
  EXPECT_TRUE(closing["error"].is_string());
  // Reads on to the close frame that follows the message, which is what sets "closed".
  EXPECT_FALSE(a.ws->nextRecord());
  EXPECT_EQ(a.ws->ended(), "closed");
}

}  // namespace
}  // namespace vorlane::devserver::testing::hub_test

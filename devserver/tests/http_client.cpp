// Blocking Beast client used by the tests. Every connection, plain or TLS, goes through the
// devserver's one stream type (byte_stream.hpp), so Beast's HTTP and WebSocket operations are
// compiled once here as well; each call runs its operations on its own io_context until done.
#include "http_client.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <openssl/x509v3.h>

#include <optional>

#include "http/byte_stream.hpp"

namespace vorlane::devserver::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using transport::ByteStream;
using transport::DoneCompletion;
using transport::TlsStream;

namespace {

// A connection to 127.0.0.1:port, over TLS when a client context is given: the server's
// certificate must then name 127.0.0.1 and be vouched for by the context's authority.
ByteStream connect(asio::io_context& io, uint16_t port, ssl::context* tls) {
  beast::tcp_stream tcpStream(io);
  tcpStream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  if (!tls) return ByteStream(std::move(tcpStream));
  TlsStream tlsStream(std::move(tcpStream), *tls);
  // Trusting the authority is not enough: without this, a certificate it issued for another host
  // would pass. It must be set before the handshake, which does the checking.
  X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tlsStream.native_handle()), "127.0.0.1");
  ByteStream stream(std::move(tlsStream));
  beast::error_code ec;
  stream.asyncHandshake(ssl::stream_base::client, DoneCompletion([&ec](beast::error_code e) { ec = e; }));
  io.run();
  // A context that has run out of work stays stopped, and the caller's next run() would return at
  // once without this.
  io.restart();
  if (ec) throw beast::system_error(ec);
  return stream;
}

// Runs the operations started on `io` to their end; throws the first one's error.
void runAll(asio::io_context& io, const beast::error_code& ec) {
  // `ec` refers to the variable that the completion handler fills, so it is meaningful only after
  // run() returns. The restart comes before the throw, which leaves the context usable either way.
  io.run();
  io.restart();
  if (ec) throw beast::system_error(ec);
}

HttpResponse exchange(uint16_t port, ssl::context* tls, const std::string& method, const std::string& target, const std::string& body,
                      const std::vector<std::pair<std::string, std::string>>& headers, bool keepGivenType) {
  // Declared before the stream, so that it is destroyed after it.
  asio::io_context io;
  ByteStream stream = connect(io, port, tls);
  bhttp::request<bhttp::string_body> req;
  req.method_string(method);
  req.target(target);
  req.version(11);
  req.set(bhttp::field::host, "127.0.0.1:" + std::to_string(port));
  bool hasType = false;
  for (const auto& [k, v] : headers) {
    // set() replaces, so a repeated name keeps its last value and a given Host overrides the one
    // above.
    req.set(k, v);
    if (iequals(k, "Content-Type")) hasType = true;
  }
  // A body is sent as JSON unless the caller named a type and `keepGivenType` is true. Plain
  // requests pass true; TLS requests pass false, so there a given type is replaced.
  if (!body.empty() && (!hasType || !keepGivenType)) req.set(bhttp::field::content_type, "application/json");
  req.body() = body;
  // Derives Content-Length from the body, so it has to follow the assignment.
  req.prepare_payload();
  beast::error_code ec;
  bhttp::async_write(stream, req, [&ec](beast::error_code e, size_t) { ec = e; });
  runAll(io, ec);
  beast::flat_buffer buffer;
  bhttp::response_parser<bhttp::string_body> parser;
  // Raises Beast's much smaller default to 512 MiB; a longer body fails the read.
  parser.body_limit(512 * 1024 * 1024);
  // An answer to HEAD may announce a length but carries no body; without this the parser would
  // wait for those bytes.
  if (method == "HEAD") parser.skip(true);
  bhttp::async_read(stream, buffer, parser, [&ec](beast::error_code e, size_t) { ec = e; });
  runAll(io, ec);
  auto& res = parser.get();
  HttpResponse out;
  out.status = static_cast<int>(res.result_int());
  for (const auto& f : res) out.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
  out.body = std::move(res.body());
  // The answer is complete by now, so an error from the shutdown is ignored. This closes at TCP
  // level, with no TLS closing message.
  beast::get_lowest_layer(stream).socket().shutdown(tcp::socket::shutdown_both, ec);
  return out;
}

// A client context that trusts only `caFile`.
ssl::context trusting(const std::string& caFile) {
  ssl::context tls(ssl::context::tls_client);
  // A client context does not verify by default; without this line any certificate would be
  // accepted. An unreadable `caFile` throws on the next one.
  tls.set_verify_mode(ssl::verify_peer);
  tls.load_verify_file(caFile);
  return tls;
}

}  // namespace

HttpResponse httpRequest(uint16_t port, const std::string& method, const std::string& target, const std::string& body,
                         const std::vector<std::pair<std::string, std::string>>& headers) {
  return exchange(port, nullptr, method, target, body, headers, true);
}

HttpResponse httpsRequest(uint16_t port, const std::string& method, const std::string& target, const std::string& caFile,
                          const std::string& body, const std::vector<std::pair<std::string, std::string>>& headers) {
  ssl::context tls = trusting(caFile);
  return exchange(port, &tls, method, target, body, headers, false);
}

std::string rawRequest(uint16_t port, const std::string& bytes) {
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  asio::write(socket, asio::buffer(bytes));
  // Closes the sending side only: the server sees the end of the input, even after a partial
  // request, and its answer can still be read.
  socket.shutdown(tcp::socket::shutdown_send);
  std::string out;
  beast::error_code ec;
  char buf[4096];
  for (;;) {
    size_t n = socket.read_some(asio::buffer(buf), ec);
    // Appended before the error is looked at, so what arrived is kept. A reset ends the loop just
    // as a normal close does, without throwing.
    out.append(buf, n);
    if (ec) break;
  }
  return out;
}

namespace {

// A WebSocket on its own io_context, over TLS when `tls` is set before the upgrade.
struct WsConnection {
  // Members are destroyed in reverse order, so the context and the TLS settings outlive the stream
  // that uses them.
  asio::io_context io;
  std::optional<ssl::context> tls;
  std::optional<beast::websocket::stream<ByteStream>> ws;
  beast::flat_buffer buffer;
  std::string unread;
  int status = 0;
  std::string ended;

  // Upgrades on 127.0.0.1:port. The asynchronous handshake hands back a declined upgrade's
  // answer too (Boost 1.74's blocking one leaves the response untouched then).
  void upgrade(uint16_t port, const std::string& target, const std::vector<std::pair<std::string, std::string>>& headers) {
    ws.emplace(connect(io, port, tls ? &*tls : nullptr));
    // The headers are captured by value because the decorator is stored in the stream and called
    // later, when the request is built.
    ws->set_option(beast::websocket::stream_base::decorator([headers](beast::websocket::request_type& req) {
      for (const auto& [k, v] : headers) req.set(k, v);
    }));
    beast::websocket::response_type res;
    beast::error_code ec;
    ws->async_handshake(res, "127.0.0.1:" + std::to_string(port), target, [&ec](beast::error_code e) { ec = e; });
    io.run();
    // Read even when `ec` is set, because a declined upgrade reports an error and still has a
    // status, such as 401.
    status = static_cast<int>(res.result_int());
    if (ec) ended = "refused";
  }
};

}  // namespace

struct WsClient::Impl : WsConnection {};

int wssUpgradeStatus(uint16_t port, const std::string& target, const std::string& caFile) {
  WsConnection client;
  client.tls.emplace(trusting(caFile));
  client.upgrade(port, target, {});
  return client.status;
}

WsClient::WsClient(uint16_t port, const std::string& target, const std::vector<std::pair<std::string, std::string>>& headers)
    : impl_(std::make_unique<Impl>()) {
  impl_->upgrade(port, target, headers);
}

WsClient::~WsClient() {
  beast::error_code ec;
  // Cuts the socket without a close frame, so to the server the client simply vanishes.
  if (impl_->ws) beast::get_lowest_layer(*impl_->ws).socket().close(ec);
}

int WsClient::status() const { return impl_->status; }
std::string WsClient::ended() const { return impl_->ended; }

void WsClient::send(const std::string& text) {
  auto& d = *impl_;
  d.ws->text(true);
  beast::error_code ec;
  d.ws->async_write(asio::buffer(text), [&ec](beast::error_code e, size_t) { ec = e; });
  // The upgrade or an earlier call left the context stopped.
  d.io.restart();
  runAll(d.io, ec);
}

std::optional<std::string> WsClient::nextRecord(std::chrono::milliseconds timeout) {
  auto& d = *impl_;
  for (;;) {
    // A message may hold several records, or part of one. If two arrive together, the first is
    // returned and the second waits in `unread` for the next call, which then needs no read.
    if (auto sep = d.unread.find('\x1e'); sep != std::string::npos) {
      std::string one = d.unread.substr(0, sep);
      d.unread.erase(0, sep + 1);
      return one;
    }
    if (!d.ended.empty()) return std::nullopt;
    bool done = false;
    beast::error_code err;
    d.ws->async_read(d.buffer, [&](beast::error_code ec, size_t) {
      done = true;
      err = ec;
    });
    d.io.restart();
    // The timeout applies to each read, so a record spread over several messages can take longer
    // in total.
    d.io.run_for(timeout);
    if (!done) {
      // The pending handler refers to `done` and `err` on this stack frame, so it has to be
      // cancelled and run before returning. A timeout also ends the client for good: later calls
      // return nothing.
      beast::get_lowest_layer(*d.ws).socket().cancel();
      d.io.restart();
      d.io.run();
      d.ended = "timeout";
      return std::nullopt;
    }
    if (err) {
      d.ended = err == beast::websocket::error::closed ? "closed" : "dropped";
      return std::nullopt;
    }
    d.unread += beast::buffers_to_string(d.buffer.data());
    d.buffer.consume(d.buffer.size());
  }
}

}  // namespace vorlane::devserver::testing

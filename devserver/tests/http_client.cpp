// Blocking Beast client used by the tests.
#include "http_client.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/x509v3.h>

namespace vorlane::devserver::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;

namespace {

template <class Stream>
HttpResponse readResponse(Stream& stream, const std::string& method) {
  beast::flat_buffer buffer;
  bhttp::response_parser<bhttp::string_body> parser;
  parser.body_limit(512 * 1024 * 1024);
  if (method == "HEAD") parser.skip(true);
  bhttp::read(stream, buffer, parser);
  auto& res = parser.get();
  HttpResponse out;
  out.status = static_cast<int>(res.result_int());
  for (const auto& f : res) out.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
  out.body = std::move(res.body());
  return out;
}

}  // namespace

HttpResponse httpRequest(uint16_t port, const std::string& method, const std::string& target, const std::string& body,
                         const std::vector<std::pair<std::string, std::string>>& headers) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  bhttp::request<bhttp::string_body> req;
  req.method_string(method);
  req.target(target);
  req.version(11);
  req.set(bhttp::field::host, "127.0.0.1:" + std::to_string(port));
  bool hasType = false;
  for (const auto& [k, v] : headers) {
    req.set(k, v);
    if (iequals(k, "Content-Type")) hasType = true;
  }
  if (!body.empty() && !hasType) req.set(bhttp::field::content_type, "application/json");
  req.body() = body;
  req.prepare_payload();
  bhttp::write(stream, req);
  HttpResponse out = readResponse(stream, method);
  beast::error_code ec;
  stream.socket().shutdown(tcp::socket::shutdown_both, ec);
  return out;
}

namespace {

namespace ssl = asio::ssl;

// A client context that trusts only `caFile`, for a server certificate naming 127.0.0.1.
struct TlsClient {
  explicit TlsClient(const std::string& caFile) : tls(ssl::context::tls_client) {
    tls.set_verify_mode(ssl::verify_peer);
    tls.load_verify_file(caFile);
  }
  beast::ssl_stream<beast::tcp_stream> connect(uint16_t port) {
    beast::ssl_stream<beast::tcp_stream> stream(io, tls);
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(stream.native_handle()), "127.0.0.1");
    beast::get_lowest_layer(stream).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    stream.handshake(ssl::stream_base::client);
    return stream;
  }
  asio::io_context io;
  ssl::context tls;
};

}  // namespace

HttpResponse httpsRequest(uint16_t port, const std::string& method, const std::string& target, const std::string& caFile,
                          const std::string& body, const std::vector<std::pair<std::string, std::string>>& headers) {
  TlsClient client(caFile);
  auto stream = client.connect(port);
  bhttp::request<bhttp::string_body> req;
  req.method_string(method);
  req.target(target);
  req.version(11);
  req.set(bhttp::field::host, "127.0.0.1:" + std::to_string(port));
  for (const auto& [k, v] : headers) req.set(k, v);
  if (!body.empty()) req.set(bhttp::field::content_type, "application/json");
  req.body() = body;
  req.prepare_payload();
  bhttp::write(stream, req);
  HttpResponse out = readResponse(stream, method);
  beast::error_code ec;
  beast::get_lowest_layer(stream).socket().shutdown(tcp::socket::shutdown_both, ec);
  return out;
}

int wssUpgradeStatus(uint16_t port, const std::string& target, const std::string& caFile) {
  TlsClient client(caFile);
  beast::websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws(client.connect(port));
  beast::websocket::response_type res;
  beast::error_code ec;
  ws.async_handshake(res, "127.0.0.1:" + std::to_string(port), target, [&ec](beast::error_code e) { ec = e; });
  client.io.run();
  return static_cast<int>(res.result_int());
}

std::string rawRequest(uint16_t port, const std::string& bytes) {
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  asio::write(socket, asio::buffer(bytes));
  socket.shutdown(tcp::socket::shutdown_send);
  std::string out;
  beast::error_code ec;
  char buf[4096];
  for (;;) {
    size_t n = socket.read_some(asio::buffer(buf), ec);
    out.append(buf, n);
    if (ec) break;
  }
  return out;
}

struct WsClient::Impl {
  asio::io_context io;
  beast::websocket::stream<beast::tcp_stream> ws{io};
  beast::flat_buffer buffer;
  std::string unread;
  int status = 0;
  std::string ended;
};

WsClient::WsClient(uint16_t port, const std::string& target, const std::vector<std::pair<std::string, std::string>>& headers)
    : impl_(std::make_unique<Impl>()) {
  auto& ws = impl_->ws;
  beast::get_lowest_layer(ws).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  ws.set_option(beast::websocket::stream_base::decorator([headers](beast::websocket::request_type& req) {
    for (const auto& [k, v] : headers) req.set(k, v);
  }));
  // The asynchronous handshake hands back a declined upgrade's answer too (Boost 1.74's
  // blocking one leaves the response untouched then).
  beast::websocket::response_type res;
  beast::error_code ec;
  ws.async_handshake(res, "127.0.0.1:" + std::to_string(port), target, [&ec](beast::error_code e) { ec = e; });
  impl_->io.run();
  impl_->status = static_cast<int>(res.result_int());
  if (ec) impl_->ended = "refused";
}

WsClient::~WsClient() {
  beast::error_code ec;
  beast::get_lowest_layer(impl_->ws).socket().close(ec);
}

int WsClient::status() const { return impl_->status; }
std::string WsClient::ended() const { return impl_->ended; }

void WsClient::send(const std::string& text) {
  impl_->ws.text(true);
  impl_->ws.write(asio::buffer(text));
}

std::optional<std::string> WsClient::nextRecord(std::chrono::milliseconds timeout) {
  auto& d = *impl_;
  for (;;) {
    if (auto sep = d.unread.find('\x1e'); sep != std::string::npos) {
      std::string one = d.unread.substr(0, sep);
      d.unread.erase(0, sep + 1);
      return one;
    }
    if (!d.ended.empty()) return std::nullopt;
    bool done = false;
    beast::error_code err;
    d.ws.async_read(d.buffer, [&](beast::error_code ec, size_t) {
      done = true;
      err = ec;
    });
    d.io.restart();
    d.io.run_for(timeout);
    if (!done) {
      beast::get_lowest_layer(d.ws).socket().cancel();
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

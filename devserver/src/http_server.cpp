// Boost.Beast transport of the devserver. One acceptor, one strand-free session per connection
// (each session's handlers run one after another on the io_context), HTTP/1.1 keep-alive.
#include "http_server.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/version.hpp>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vorlane::devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;

namespace {

// One client connection. The loop read(), onRead(), write() and back to read() repeats while
// keepAlive_ holds. Each pending operation captures a shared_ptr to the session, so it lives as
// long as an operation is outstanding and is destroyed once none is started.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, const HttpHandler& handler, size_t bodyLimit)
      : stream_(std::move(socket)), handler_(handler), bodyLimit_(bodyLimit) {}

  // Separate from the constructor because shared_from_this() needs a shared_ptr that already owns
  // the session. The dispatch moves the first read onto the socket's strand.
  void start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
  }

 private:
  void read() {
    // A parser holds one message, so each request gets a new one. buffer_ is kept, since it may
    // already contain the start of the next request.
    parser_.emplace();
    parser_->body_limit(bodyLimit_);
    parser_->header_limit(64 * 1024);
    // The deadline is set once per round and not renewed before the write, so 60 seconds cover the
    // idle wait, the request and its answer.
    stream_.expires_after(std::chrono::seconds(60));
    bhttp::async_read(stream_, buffer_, *parser_,
                      [self = shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    if (ec == bhttp::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted) {
      close();
      return;
    }
    // The rest of the oversized body is still unread, so the connection cannot carry another
    // request; writeError() turns keep-alive off for that reason.
    if (ec == bhttp::error::body_limit) {
      writeError(413, "{\"Message\":\"Request body too large\",\"ExceptionType\":\"PayloadTooLarge\"}");
      return;
    }
    if (ec) {
      close();
      return;
    }
    auto& req = parser_->get();
    HttpRequest request;
    request.method = std::string(req.method_string());
    request.target = std::string(req.target());
    for (const auto& field : req) request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    request.body = std::move(req.body());
    // Kept in members because write() needs both, also for error answers that have no complete
    // request.
    keepAlive_ = req.keep_alive();
    version_ = req.version();

    HttpResponse response;
    try {
      response = handler_(request);
    } catch (const std::exception& e) {
      // The handler's exception text is not sent to the client, and the connection may go on with
      // the next request.
      response = jsonResponse(500, "{\"Message\":\"Internal server error\",\"ExceptionType\":\"InternalServerError\"}");
    }
    write(std::move(response), request.method == "HEAD");
  }

  void writeError(int status, std::string body) {
    keepAlive_ = false;
    write(jsonResponse(status, std::move(body)), false);
  }

  void write(HttpResponse response, bool head) {
    // async_write only refers to the response, so its completion handler shares ownership until
    // the last byte is written.
    auto res = std::make_shared<bhttp::response<bhttp::string_body>>();
    res->version(version_);
    res->result(static_cast<unsigned>(response.status));
    res->set(bhttp::field::server, "vorlane-devserver");
    for (auto& [k, v] : response.headers) res->set(k, v);
    res->keep_alive(keepAlive_);
    // A HEAD answer announces the length the body would have had but carries none: a 500-byte page
    // gives Content-Length 500 and no content.
    if (head) {
      res->content_length(response.body.size());
    } else {
      res->body() = std::move(response.body);
      res->prepare_payload();
    }
    bool close = !keepAlive_;
    bhttp::async_write(stream_, *res, [self = shared_from_this(), res, close](beast::error_code ec, size_t) {
      if (ec || close) {
        self->close();
        return;
      }
      self->read();
    });
  }

  // Ends only the sending side, so the client sees the end of the stream after the last answer.
  // The error is ignored because the peer may already be gone; the socket itself closes with the
  // session.
  void close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  // A reference to the handler in HttpServer::Impl, which must outlive every session.
  const HttpHandler& handler_;
  size_t bodyLimit_;
  bool keepAlive_ = true;
  unsigned version_ = 11;
};

}  // namespace

struct HttpServer::Impl {
  HttpServerOptions options;
  HttpHandler handler;
  // Declared after handler and before acceptor and signals. Members are destroyed in reverse
  // order, so the acceptor and signals go before the io_context they use, and sessions held by
  // pending operations go while the handler still exists.
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::optional<asio::signal_set> signals;
  uint16_t boundPort = 0;

  void accept() {
    // Each socket gets a strand of its own, so one session's handlers never overlap even when
    // several threads run the io_context.
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
      // A failed accept loses only that connection; the loop continues until the acceptor is
      // closed.
      if (!ec) std::make_shared<Session>(std::move(socket), handler, options.bodyLimit)->start();
      accept();
    });
  }
};

HttpServer::HttpServer(HttpServerOptions options, HttpHandler handler) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->handler = std::move(handler);
}

HttpServer::~HttpServer() {
  stop();
}

// Binds the port and queues the first accept without blocking; connections are served once run()
// is called. Each step runs only if the one before succeeded, so the exception carries the first
// error.
void HttpServer::listen() {
  beast::error_code ec;
  auto address = asio::ip::make_address(impl_->options.address, ec);
  if (ec) throw std::runtime_error("invalid listen address: " + impl_->options.address);
  tcp::endpoint endpoint(address, impl_->options.port);
  auto& acceptor = impl_->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("cannot listen on " + impl_->options.address + ":" + std::to_string(impl_->options.port) + ": " + ec.message());
  // Read back from the socket because port 0 in the options lets the system choose a free one.
  impl_->boundPort = acceptor.local_endpoint().port();
  if (impl_->options.stopOnSignals) {
    impl_->signals.emplace(impl_->io, SIGINT, SIGTERM);
    impl_->signals->async_wait([this](beast::error_code e, int) {
      if (!e) stop();
    });
  }
  impl_->accept();
}

uint16_t HttpServer::port() const { return impl_->boundPort; }

void HttpServer::run() {
  // The calling thread counts as one of them: 4 starts three workers, and 0 or less still leaves
  // the caller's own run().
  int n = std::max(1, impl_->options.threads);
  std::vector<std::thread> workers;
  for (int i = 1; i < n; ++i) workers.emplace_back([this] { impl_->io.run(); });
  impl_->io.run();
  for (auto& t : workers) t.join();
}

void HttpServer::stop() {
  if (!impl_) return;
  asio::post(impl_->io, [this] {
    beast::error_code ec;
    impl_->acceptor.close(ec);
    if (impl_->signals) impl_->signals->cancel(ec);
  });
  impl_->io.stop();
}

}  // namespace vorlane::devserver

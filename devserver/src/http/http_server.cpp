// Boost.Beast transport of the devserver. One acceptor, one strand-free session per connection
// (each session's handlers run one after another on the io_context), HTTP/1.1 keep-alive; with
// a certificate and key, every connection is TLS (HTTPS and WSS), else plain TCP.
#include "http/http_server.hpp"

#include "http/byte_stream.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/version.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vorlane::devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using transport::ByteStream;
using transport::DoneCompletion;
using transport::TlsStream;

namespace {

// Accepts connections, reads HTTP requests from them and passes these to the application's
// handlers, over TLS or plain TCP alike. Impl::accept gives each socket a strand of its own and a
// Session, which loops from read through onRead to write and back while keep-alive holds. An
// upgrade request moves the stream out of the Session into a WsSession, which exchanges messages
// until finish. A Session stays alive through the shared_ptr captured in its pending operation;
// once it starts no new one, it is destroyed with the stream it still owns. listen() has to come
// before run().
struct Handlers {
  HttpHandler http;
  WebSocketHandler ws;
};

HttpResponse failureResponse() {
  return jsonResponse(500, "{\"Message\":\"Internal server error\",\"ExceptionType\":\"InternalServerError\"}");
}

// Shared because Beast only refers to the message during an async write; the completion handlers
// capture the pointer to keep it alive until then. set replaces a field of the same name, so of
// repeated names in response.headers the last one stays.
std::shared_ptr<bhttp::response<bhttp::string_body>> toBeast(HttpResponse response, unsigned version, bool keepAlive, bool head) {
  auto res = std::make_shared<bhttp::response<bhttp::string_body>>();
  res->version(version);
  res->result(static_cast<unsigned>(response.status));
  res->set(bhttp::field::server, "vorlane-devserver");
  for (auto& [k, v] : response.headers) res->set(k, v);
  res->keep_alive(keepAlive);
  if (head) {
    // A HEAD answer states the length the body would have had; prepare_payload would count the
    // empty body and say 0.
    res->content_length(response.body.size());
  } else {
    res->body() = std::move(response.body);
    res->prepare_payload();
  }
  return res;
}

// One WebSocket after the upgrade. Every handler runs on the connection's strand; the public
// members post onto it, so they may be called from any thread.
class WsSession : public WebSocketChannel, public std::enable_shared_from_this<WsSession> {
 public:
  explicit WsSession(ByteStream stream) : ws_(std::move(stream)) {}

  void start(bhttp::request<bhttp::string_body> request, WebSocketCallbacks callbacks) {
    request_ = std::move(request);
    callbacks_ = std::move(callbacks);
    // The Session's 60-second deadline is still set on the TCP stream and would cut the WebSocket;
    // the WebSocket layer's own timeouts take over from here.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(bhttp::field::server, "vorlane-devserver"); }));
    ws_.read_message_max(1024 * 1024);
    ws_.async_accept(request_, [self = shared_from_this()](beast::error_code ec) { self->onAccept(ec); });
  }

  // The upgrade was refused: the HTTP answer, then the end of the connection.
  void refuse(HttpResponse response, unsigned version) {
    auto res = toBeast(std::move(response), version, false, false);
    // Written to the ByteStream below the WebSocket layer, as no handshake took place. open_ stays
    // false, so texts the application queued on this channel are not sent.
    bhttp::async_write(ws_.next_layer(), *res, [self = shared_from_this(), res](beast::error_code, size_t) {
      beast::error_code ec;
      beast::get_lowest_layer(self->ws_).socket().shutdown(tcp::socket::shutdown_send, ec);
    });
  }

  void send(std::string text) override {
    asio::post(ws_.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
      if (self->done_) return;
      // The string has to stay put while async_write reads from it; a deque's push_back leaves
      // existing elements where they are.
      self->queue_.push_back(std::move(text));
      self->flush();
    });
  }

  void close() override {
    asio::post(ws_.get_executor(), [self = shared_from_this()] {
      self->closing_ = true;
      self->flush();
    });
  }

  void drop() override {
    asio::post(ws_.get_executor(), [self = shared_from_this()] {
      beast::error_code ec;
      auto& socket = beast::get_lowest_layer(self->ws_).socket();
      socket.shutdown(tcp::socket::shutdown_both, ec);
      socket.close(ec);
      // Reports the end at once; when the read aborted by the closed socket calls finish again,
      // done_ makes that a no-op.
      self->finish();
    });
  }

 private:
  void onAccept(beast::error_code ec) {
    if (ec) {
      finish();
      return;
    }
    open_ = true;
    read();
    // Texts or a close requested before the handshake ended have been waiting for open_.
    flush();
  }

  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    if (ec) {
      finish();
      return;
    }
    std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    // The public members post their work, so a send, close or drop made inside onText runs after
    // it returns, and callbacks_ is not cleared under the running call.
    if (!done_ && callbacks_.onText) callbacks_.onText(text);
    if (!done_) read();
  }

  // Starts at most one write at a time, since Beast allows no second one while the first is
  // pending. After send(a), send(b), close(): a is written while b waits, its completion pops a
  // and writes b, and the next completion finds the queue empty and sends the close frame.
  void flush() {
    if (!open_ || writing_ || done_) return;
    if (!queue_.empty()) {
      writing_ = true;
      ws_.text(true);
      ws_.async_write(asio::buffer(queue_.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
        self->writing_ = false;
        self->queue_.pop_front();
        if (ec) {
          self->finish();
          return;
        }
        self->flush();
      });
      return;
    }
    if (closing_ && !closeSent_) {
      closeSent_ = true;
      // The handler is empty because the pending read fails once the connection closes and reaches
      // finish through onRead.
      ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
    }
  }

  void finish() {
    if (done_) return;
    done_ = true;
    // Moved out before callbacks_ is cleared. Clearing drops what the callbacks captured: if they
    // hold this channel, the two would keep each other alive.
    auto closed = std::move(callbacks_.onClosed);
    callbacks_ = {};
    if (closed) closed();
  }

  websocket::stream<ByteStream> ws_;
  bhttp::request<bhttp::string_body> request_;
  beast::flat_buffer buffer_;
  WebSocketCallbacks callbacks_;
  std::deque<std::string> queue_;
  bool open_ = false, writing_ = false, closing_ = false, closeSent_ = false, done_ = false;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(ByteStream stream, const Handlers& handlers, size_t bodyLimit)
      : stream_(std::move(stream)), handlers_(handlers), bodyLimit_(bodyLimit) {}

  void start() {
    // The accept handler does not run on this connection's strand; dispatch moves the work there.
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      if (self->stream_.tls()) {
        // A client that never finishes its handshake is let go like an idle one.
        beast::get_lowest_layer(self->stream_).expires_after(std::chrono::seconds(30));
        self->stream_.asyncHandshake(ssl::stream_base::server, DoneCompletion([self](beast::error_code ec) {
          if (ec) return self->close();
          self->read();
        }));
      } else {
        self->read();
      }
    });
  }

 private:
  void read() {
    // A parser serves one message, so each request gets a new one. buffer_ is kept, as it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(bodyLimit_);
    parser_->header_limit(64 * 1024);
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(60));
    bhttp::async_read(stream_, buffer_, *parser_,
                      [self = shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    if (ec == bhttp::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted) {
      close();
      return;
    }
    // The one read failure that gets an HTTP answer; a header over 64 KiB or malformed input just
    // ends the connection.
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
    request.body = req.body();
    beast::error_code addressError;
    // Fails when the peer has already gone; remoteAddress then stays empty, which
    // isLoopbackAddress does not take for loopback.
    auto remote = beast::get_lowest_layer(stream_).socket().remote_endpoint(addressError);
    if (!addressError) request.remoteAddress = remote.address().to_string();
    keepAlive_ = req.keep_alive();
    version_ = req.version();

    if (websocket::is_upgrade(req) && handlers_.ws) {
      // stream_ is empty after this move, so nothing below may use it: the branch returns without
      // a new read, and this Session ends. The channel exists before the application is asked, so
      // that the handler can keep it.
      auto channel = std::make_shared<WsSession>(std::move(stream_));
      HttpResponse refusal;
      std::optional<WebSocketCallbacks> accepted;
      try {
        accepted = handlers_.ws(request, channel, refusal);
      } catch (const std::exception&) {
        refusal = failureResponse();
      }
      if (accepted) channel->start(parser_->release(), std::move(*accepted));
      else channel->refuse(std::move(refusal), version_);
      return;
    }

    HttpResponse response;
    try {
      // Runs on a worker thread, which serves no other connection until it returns. With several
      // threads, calls for different connections can overlap.
      response = handlers_.http(request);
    } catch (const std::exception& e) {
      response = failureResponse();
    }
    write(std::move(response), request.method == "HEAD");
  }

  void writeError(int status, std::string body) {
    // The unread rest of the body is still in the stream and would be parsed as the next request.
    keepAlive_ = false;
    write(jsonResponse(status, std::move(body)), false);
  }

  void write(HttpResponse response, bool head) {
    auto res = toBeast(std::move(response), version_, keepAlive_, head);
    bool close = !keepAlive_;
    bhttp::async_write(stream_, *res, [self = shared_from_this(), res, close](beast::error_code ec, size_t) {
      if (ec || close) {
        self->close();
        return;
      }
      // Reading resumes only after the answer is written, so pipelined requests are answered one
      // by one, in order.
      self->read();
    });
  }

  void close() {
    beast::error_code ec;
    beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_send, ec);
  }

  ByteStream stream_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  const Handlers& handlers_;
  size_t bodyLimit_;
  bool keepAlive_ = true;
  unsigned version_ = 11;
};

}  // namespace

struct HttpServer::Impl {
  HttpServerOptions options;
  Handlers handlers;
  // Members are destroyed in reverse order: acceptor and signals go before the io_context they
  // use, and handlers after it, since sessions still held by pending operations refer to them.
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::optional<asio::signal_set> signals;
  std::optional<ssl::context> tls;
  uint16_t boundPort = 0;

  void accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      // A closed acceptor ends the loop; another error costs just this connection and the loop
      // goes on.
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (!ec && tls) std::make_shared<Session>(ByteStream(TlsStream(std::move(socket), *tls)), handlers, options.bodyLimit)->start();
      else if (!ec) std::make_shared<Session>(ByteStream(beast::tcp_stream(std::move(socket))), handlers, options.bodyLimit)->start();
      accept();
    });
  }
};

HttpServer::HttpServer(HttpServerOptions options, HttpHandler handler, WebSocketHandler webSockets)
    : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->handlers.http = std::move(handler);
  impl_->handlers.ws = std::move(webSockets);
}

// stop() does not wait for the workers, so run() must have returned before the server is
// destroyed.
HttpServer::~HttpServer() {
  stop();
}

void HttpServer::listen() {
  beast::error_code ec;
  const auto& o = impl_->options;
  if (o.tlsCertificateFile.empty() != o.tlsKeyFile.empty()) throw std::runtime_error("TLS needs both a certificate and its key");
  if (!o.tlsCertificateFile.empty()) {
    auto& tls = impl_->tls.emplace(ssl::context::tls_server);
    tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                    ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
    tls.use_certificate_chain_file(o.tlsCertificateFile, ec);
    if (ec) throw std::runtime_error("cannot read the TLS certificate " + o.tlsCertificateFile + ": " + ec.message());
    tls.use_private_key_file(o.tlsKeyFile, ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot read the TLS key " + o.tlsKeyFile + ": " + ec.message());
  }
  auto address = asio::ip::make_address(impl_->options.address, ec);
  if (ec) throw std::runtime_error("invalid listen address: " + impl_->options.address);
  tcp::endpoint endpoint(address, impl_->options.port);
  auto& acceptor = impl_->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  // Has to be set before bind to help a restart while old connections on the port linger. Each
  // step runs only if ec is clear, so the throw below reports the first failure.
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("cannot listen on " + impl_->options.address + ":" + std::to_string(impl_->options.port) + ": " + ec.message());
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

bool HttpServer::tls() const { return impl_->tls.has_value(); }

void HttpServer::run() {
  // The calling thread is one of the workers: 2 threads start one more, 0 or less leaves the
  // caller to serve alone.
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
  // Makes run() return on all threads without waiting for open sessions to finish.
  impl_->io.stop();
}

}  // namespace vorlane::devserver

// A connection's bytes over TLS or plain TCP behind one stream type, for the devserver's
// transport and the tests' client.
#pragma once

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorlane::devserver::transport {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// A move-only completion handler behind one type (Boost 1.74 has no any_completion_handler).
template <class... Args>
class Completion {
 public:
  template <class Handler>
  explicit Completion(Handler&& handler) : held_(std::make_unique<Held<std::decay_t<Handler>>>(std::forward<Handler>(handler))) {}
  // Released before the call, as Asio does with its own operations: the handler may start
  // the next operation.
  void operator()(Args... args) {
    auto held = std::move(held_);
    held->call(args...);
  }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual void call(Args... args) = 0;
  };
  template <class Handler>
  struct Held final : Base {
    explicit Held(Handler&& h) : handler(std::move(h)) {}
    explicit Held(const Handler& h) : handler(h) {}
    void call(Args... args) override { std::move(handler)(args...); }
    Handler handler;
  };
  std::unique_ptr<Base> held_;
};

using IoCompletion = Completion<beast::error_code, std::size_t>;
using DoneCompletion = Completion<beast::error_code>;

// A connection's bytes, over TLS or plain TCP, behind one type. Beast's HTTP and WebSocket
// operations are then instantiated once, for this stream, and each transport's own reads and
// writes once, for one handler type, instead of the whole stack of operations once per
// transport and per operation above it: that stack was nearly all of this file's compile
// time. What it costs at run time is a virtual call and an allocation per read or write.
class ByteStream {
 public:
  using executor_type = beast::tcp_stream::executor_type;

  explicit ByteStream(beast::tcp_stream stream) : transport_(std::make_unique<Over<beast::tcp_stream>>(std::move(stream))) {}
  explicit ByteStream(TlsStream stream) : transport_(std::make_unique<Over<TlsStream>>(std::move(stream))) {}

  executor_type get_executor() { return next_layer().get_executor(); }
  // The TCP stream underneath (beast::get_lowest_layer finds it here): its socket, its timeouts.
  beast::tcp_stream& next_layer() { return transport_->tcp(); }
  bool tls() const { return transport_->tls(); }
  // The TLS handshake on the given side; plain TCP completes at once.
  void asyncHandshake(ssl::stream_base::handshake_type side, DoneCompletion done) { transport_->handshake(side, std::move(done)); }

  template <class MutableBuffers, class Handler>
  void async_read_some(const MutableBuffers& buffers, Handler&& handler) {
    // Reading into the first buffer with room is a valid partial read.
    asio::mutable_buffer into;
    for (auto it = asio::buffer_sequence_begin(buffers); it != asio::buffer_sequence_end(buffers); ++it) {
      into = *it;
      if (into.size() > 0) break;
    }
    transport_->readSome(into, IoCompletion(std::forward<Handler>(handler)));
  }

  template <class ConstBuffers, class Handler>
  void async_write_some(const ConstBuffers& buffers, Handler&& handler) {
    // Every buffer, so that a header and its body leave in one write.
    std::vector<asio::const_buffer> from(asio::buffer_sequence_begin(buffers), asio::buffer_sequence_end(buffers));
    transport_->writeSome(std::move(from), IoCompletion(std::forward<Handler>(handler)));
  }

  // The WebSocket close's end of the connection (found by Beast through argument lookup).
  template <class Handler>
  friend void async_teardown(beast::role_type role, ByteStream& stream, Handler&& handler) {
    stream.transport_->teardown(role, DoneCompletion(std::forward<Handler>(handler)));
  }

 private:
  struct Transport {
    virtual ~Transport() = default;
    virtual beast::tcp_stream& tcp() = 0;
    virtual bool tls() const = 0;
    virtual void handshake(ssl::stream_base::handshake_type side, DoneCompletion done) = 0;
    virtual void readSome(asio::mutable_buffer into, IoCompletion done) = 0;
    virtual void writeSome(std::vector<asio::const_buffer> from, IoCompletion done) = 0;
    virtual void teardown(beast::role_type role, DoneCompletion done) = 0;
  };

  template <class Stream>
  struct Over final : Transport {
    explicit Over(Stream s) : stream(std::move(s)) {}
    beast::tcp_stream& tcp() override { return beast::get_lowest_layer(stream); }
    bool tls() const override { return std::is_same_v<Stream, TlsStream>; }
    void handshake(ssl::stream_base::handshake_type side, DoneCompletion done) override {
      if constexpr (std::is_same_v<Stream, TlsStream>) stream.async_handshake(side, std::move(done));
      else asio::post(stream.get_executor(), [done = std::move(done)]() mutable { done(beast::error_code{}); });
    }
    void readSome(asio::mutable_buffer into, IoCompletion done) override { stream.async_read_some(into, std::move(done)); }
    void writeSome(std::vector<asio::const_buffer> from, IoCompletion done) override {
      stream.async_write_some(std::move(from), std::move(done));
    }
    void teardown(beast::role_type role, DoneCompletion done) override {
      using beast::websocket::async_teardown;
      async_teardown(role, stream, std::move(done));
    }
    Stream stream;
  };

  std::unique_ptr<Transport> transport_;
};

}  // namespace vorlane::devserver::transport

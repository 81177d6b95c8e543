// Request routing of the devserver.
#include "app.hpp"

#include <filesystem>

namespace vorlane::devserver {

App::App(Options options) : options_(std::move(options)) {
  if (options_.dbPath != ":memory:") {
    std::filesystem::path parent = std::filesystem::path(options_.dbPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
  }
  db_ = std::make_unique<Database>(options_.dbPath);
  if (options_.staticDir) static_ = std::make_unique<StaticFiles>(*options_.staticDir);
}

App::~App() = default;

HttpResponse App::handle(const HttpRequest& request) {
  std::string path = request.path();
  if (path == "/health") {
    if (request.method != "GET" && request.method != "HEAD") {
      return jsonResponse(405, R"({"Message":"Method not allowed","ExceptionType":"MethodNotAllowed"})");
    }
    return jsonResponse(200, R"({"Status":"Healthy"})");
  }
  bool api = path.rfind("/api/", 0) == 0 || path == "/api" || path.rfind("/hubs/", 0) == 0;
  if (!api && static_) return static_->serve(request);
  return jsonResponse(404, R"({"Message":"Not found","ExceptionType":"NotFound"})");
}

}  // namespace vorlane::devserver

// The devserver's application: routes a plain request to health, the API and the page files.
#pragma once

#include <memory>

#include "database.hpp"
#include "http.hpp"
#include "options.hpp"
#include "static_files.hpp"

namespace vorlane::devserver {

class App {
 public:
  explicit App(Options options);  // opens the database; throws on failure
  ~App();
  HttpResponse handle(const HttpRequest& request);
  const Options& options() const { return options_; }

 private:
  Options options_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<StaticFiles> static_;
};

}  // namespace vorlane::devserver

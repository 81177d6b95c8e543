// A small blocking HTTP client for the devserver's tests (Beast stays in http_client.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "http.hpp"

namespace vorlane::devserver::testing {

// One request on a fresh connection to 127.0.0.1:port; throws on a transport failure.
HttpResponse httpRequest(uint16_t port, const std::string& method, const std::string& target,
                         const std::string& body = {},
                         const std::vector<std::pair<std::string, std::string>>& headers = {});

// Raw bytes on a fresh connection, answer read until the server closes (or a response ends).
std::string rawRequest(uint16_t port, const std::string& bytes);

}  // namespace vorlane::devserver::testing

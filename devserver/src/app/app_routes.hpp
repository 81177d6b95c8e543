// What the devserver's route families share (app.cpp and the app_*.cpp files): JSON answers,
// query strings and the hubs' paths.
#pragma once

#include <map>
#include <string>

#include "http/http.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver::routes {

HttpResponse json(int status, const Value& v);
std::map<std::string, std::string> parseQuery(const std::string& q);

inline constexpr const char* kAuthHubPath = "/auth/hubs/auth";
inline constexpr const char* kLiveHubPath = "/api/hubs/customerListLiveData";

}  // namespace vorlane::devserver::routes

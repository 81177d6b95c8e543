// The national address search that the page's address fields query, answered from a small
// GeoJSON fixture of French addresses: GET <root>search?q=<text>&limit=<n> gives the
// features whose label holds every word of the text (case and accents aside), at most n.
#pragma once

#include "http/http.hpp"

namespace vorlane::devserver {

inline constexpr const char* kAddressSearchPrefix = "/address/";

HttpResponse answerAddressSearch(const HttpRequest& request);

}  // namespace vorlane::devserver

// The product's identity as the core reports it.
#pragma once

namespace vorlane {

inline constexpr const char* kProductName = "Vorlane2";
inline constexpr const char* kProductVersion = "2026.9.6";

// Number of entity types in the catalogue the core was built with.
int entityTypeCount();

}  // namespace vorlane

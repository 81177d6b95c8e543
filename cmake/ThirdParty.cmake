# Header-only libraries reached through a build-local include folder, so that the
# WebAssembly build never sees /usr/include (its system headers would shadow Emscripten's).
set(VORLANE_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${VORLANE_THIRD_PARTY_INCLUDE})
if(NOT EXISTS ${VORLANE_THIRD_PARTY_INCLUDE}/nlohmann)
  if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "nlohmann-json is missing: install nlohmann-json3-dev (scripts/install-deps.sh does)")
  endif()
  file(CREATE_LINK /usr/include/nlohmann ${VORLANE_THIRD_PARTY_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(vorlane_json INTERFACE)
target_include_directories(vorlane_json SYSTEM INTERFACE ${VORLANE_THIRD_PARTY_INCLUDE})

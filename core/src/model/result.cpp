/*
 * Maps an error code to its fixed upper-case name, with "INTERNAL" also answering for values
 * outside the enumerators listed.
 */
#include "vorlane/model/result.hpp"

namespace vorlane {

const char* errorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::InvalidArgument: return "INVALID_ARGUMENT";
    case ErrorCode::FailedPrecondition: return "FAILED_PRECONDITION";
    case ErrorCode::NotFound: return "NOT_FOUND";
    case ErrorCode::Internal: return "INTERNAL";
  }
  return "INTERNAL";
}

}  // namespace vorlane

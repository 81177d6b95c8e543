// What the saves share with their three batches: the failures that stop a save, the batches'
// results, and the reading of a request's answer.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/save/save.hpp"

namespace vorlane::save {

using store::EntityStore;
using store::HttpMethod;

// The types the save coroutines' frames hold, outside the anonymous namespace: inside a
// unity batch GCC 12 reports a frame with a field of an anonymous type.
namespace saving {

// A failure that stops a save: what was saved stays saved, the rest stays pending.
struct SaveFailure {
  std::string message;
  std::vector<Value> errors;  // [{store, id, error}]
};
// A refusal of the validation gate met on the way (a new parent of a child, say).
struct ValidationRefusal {
  std::vector<std::string> messages;
};

void addDistinct(std::vector<std::string>& out, const std::string& text);
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

// {Id: the record's id}, the entry of a line sent unchanged in its parent's collection and the
// start of a changed record's: set as a member rather than built from a list, which makes every
// name and value a temporary copy first (seven heap blocks for this one member, against four,
// in both runtimes).
Value idEntry(const Record& record);

// The answer of a request, read as `send` reads it; a failure of the request itself (or a
// server error) sets the store's state and stops the save.
Value requireAnswer(EntityStore& store, HttpMethod method, store::HttpAnswer answer);

// Whether the answer's list of models (records or ids) names the record.
bool listsId(const Value& models, std::string_view id);

// ---- The three batches: each one request, its answer applied to the store before the save goes on.

struct CreateResult {
  std::size_t successCount = 0;
  std::vector<std::pair<std::string, std::string>> errors;  // id, error
};
Task<CreateResult> createBatch(StorePlan& plan, EntityStore& store, std::vector<std::string> ids);

struct DeleteResult {
  std::vector<std::string> successIds, failedIds, reasons;
};
Task<DeleteResult> deleteBatch(StorePlan& plan, EntityStore& store, std::vector<std::string> ids);

struct ChangeResult {
  std::vector<std::string> successIds, failedIds;
  std::vector<std::pair<std::string, std::string>> errors;
};
Task<ChangeResult> changeBatch(StorePlan& plan, EntityStore& store, std::vector<std::string> ids);

}  // namespace saving
}  // namespace vorlane::save

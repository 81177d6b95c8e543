// A validator context over records held in memory: the stores a caller hands over (a test, a
// command-line check of one record, a benchmark) and the company parameters as Parameter
// records or as typed values. The live entity stores implement the same interface.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/entities/validator.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/params/parameters.hpp"

namespace vorlane::validators {

class MemoryStore final : public entities::StoreView {
 public:
  MemoryStore();
  explicit MemoryStore(const std::vector<Record>& records);

  // Caches the record by its Id (text); a cached record of that Id is replaced in its place.
  // A record without a text Id is not cached (false).
  bool put(Record record);
  bool remove(std::string_view id);
  void markDeleted(std::string_view id, bool deleted = true);
  void markCreated(std::string_view id, bool created = true);
  std::size_t size() const { return records_.size(); }

  const Value* getById(std::string_view id) const override;
  void forEachCached(const std::function<void(const Value& record)>& visit) const override;
  bool isDeleted(std::string_view id) const override { return deleted_.count(id) != 0; }
  bool isCreated(std::string_view id) const override { return created_.count(id) != 0; }
  std::uint64_t version() const override { return version_; }

 private:
  std::vector<Record> records_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::map<std::string, bool, std::less<>> deleted_;
  std::map<std::string, bool, std::less<>> created_;
  std::uint64_t version_;
};

class MemoryValidatorContext final : public entities::ValidatorContext {
 public:
  // Parameter records ({Name, Value, Type}), read as the parameter store reads them.
  void setParameterRecords(std::vector<Record> records) { parameters_.setRecords(std::move(records)); }
  // A typed value that wins over the records (undefined removes it).
  void setParameter(std::string key, Value typed);
  // The store of that endpoint, created empty on first use.
  MemoryStore& store(std::string_view endpoint);
  // The clock that "today" is read from; the system's until set. It must outlive the context.
  void setClock(const Clock& clock) { clock_ = &clock; }

  Value param(std::string_view key) const override;
  const entities::StoreView* getStore(std::string_view endpoint) const override;
  const Clock& clock() const override { return clock_ ? *clock_ : systemClock(); }

 private:
  const Clock* clock_ = nullptr;
  mutable params::ParameterSet parameters_;  // reading records down a miss once
  std::map<std::string, Value, std::less<>> typed_;
  std::map<std::string, MemoryStore, std::less<>> stores_;
};

// Builds a context from {stores: {endpoint: [records]}, parameters: [Parameter records],
// params: {key: typed value}, deleted: {endpoint: [ids]}, created: {endpoint: [ids]}}; every
// member is optional. InvalidArgument when a member has the wrong shape.
Status fillContext(MemoryValidatorContext& context, const Value& description);

}  // namespace vorlane::validators

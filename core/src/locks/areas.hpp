// The machine modules of each business area (one registration function per area).
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/locks/registry.hpp"

namespace vorlane::locks {

using Names = std::vector<std::string_view>;

// A lock without predicate on fields (on actions).
inline MaeLock always(std::string_view id, Names fields, std::string_view reasonKey) {
  MaeLock lock;
  lock.id = id;
  lock.fields = std::move(fields);
  lock.reasonKey = reasonKey;
  return lock;
}
inline MaeLock alwaysOnActions(std::string_view id, Names actions, std::string_view reasonKey) {
  MaeLock lock;
  lock.id = id;
  lock.actions = std::move(actions);
  lock.reasonKey = reasonKey;
  return lock;
}
// A lock with a predicate reading the record fields `dependsOn`.
inline MaeLock when(std::string_view id, Names fields, Names dependsOn, MaePredicate predicate,
                    std::string_view reasonKey) {
  MaeLock lock = always(id, std::move(fields), reasonKey);
  lock.dependsOn = std::move(dependsOn);
  lock.when = std::move(predicate);
  return lock;
}
inline MaeLock whenOnActions(std::string_view id, Names actions, Names dependsOn, MaePredicate predicate,
                             std::string_view reasonKey) {
  MaeLock lock = alwaysOnActions(id, std::move(actions), reasonKey);
  lock.dependsOn = std::move(dependsOn);
  lock.when = std::move(predicate);
  return lock;
}

// Predicates that read only the context's created state.
inline Answer whenSaved(const Record&, const MaeContext& ctx) { return answer(!ctx.isNew); }
inline Answer whenNew(const Record&, const MaeContext& ctx) { return answer(ctx.isNew); }

// A company parameter that is exactly the boolean true.
inline bool paramIsTrue(const MaeContext& ctx, std::string_view key) {
  const Value v = ctx.parameter(key);
  return v.is_boolean() && v.get<bool>();
}

// A lock answering for records of the machine's entity with what the predicate reads from
// other stores (descriptive, for fieldReadsForeignData).
inline MaeLock reading(MaeLock lock, std::vector<MaeRead> reads) {
  lock.reads = std::move(reads);
  return lock;
}
inline MaeLock withParams(MaeLock lock, Names params) {
  lock.params = std::move(params);
  return lock;
}

std::vector<MaeModule> documentLineModules();
std::vector<MaeModule> salesModules();
std::vector<MaeModule> interventionModules();
std::vector<MaeModule> clientModules();
std::vector<MaeModule> collectiveContractModules();
std::vector<MaeModule> articleModules();

}  // namespace vorlane::locks

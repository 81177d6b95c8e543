// The document-line tree's nesting rule and composite colour.
#include "vorlane/lines/policy.hpp"

#include <unordered_set>

namespace vorlane::lines {
namespace {

bool hasType(const Value& line, std::string_view type) {
  auto text = textOf(member(line, "Type"));
  return text && *text == type;
}

}  // namespace

// No parent means the top of the tree, which takes lines of every type.
bool acceptsChildren(const Value* parent) { return !parent || !hasType(*parent, PIECE_LINE_TYPE); }

HierarchyPolicy lineTreePolicy() {
  HierarchyPolicy policy;
  policy.canDrop = [](const Value&, const Value* parent, int) { return acceptsChildren(parent); };
  policy.canDropExternal = [](std::string_view, const Value&, const Value* parent, int) {
    return acceptsChildren(parent);
  };
  return policy;
}

// Only the ancestors are tested, so a composite line gets the class when it lies inside another
// composite, not for its own type.
std::optional<std::string> lineTreeRowClassName(const Value&, const LineRefs& ancestors) {
  for (const Value* ancestor : ancestors)
    if (ancestor && hasType(*ancestor, COMPOSITE_LINE_TYPE)) return std::string(COMPOSITE_ROW_CLASS);
  return std::nullopt;
}

std::unordered_map<std::string, std::string> lineTreeRowClasses(const LineRefs& lines) {
  std::unordered_map<std::string, const Value*> byId;
  for (const Value* line : lines)
    if (auto id = lineIdOf(member(*line, "Id"))) byId.emplace(std::move(*id), line);
  std::unordered_map<std::string, std::string> classes;
  for (const Value* line : lines) {
    auto id = lineIdOf(member(*line, "Id"));
    if (!id) continue;
    LineRefs ancestors;
    // The line itself counts as seen, so parent links that lead back to it end the climb instead
    // of running forever.
    std::unordered_set<const Value*> seen{line};
    const Value* current = line;
    while (auto parent = lineIdOf(member(*current, "ParentId"))) {
      auto it = byId.find(*parent);
      // A parent that is not among the lines ends the climb too; the ancestors found so far still
      // decide the class.
      if (it == byId.end() || !seen.insert(it->second).second) break;
      ancestors.push_back(it->second);
      current = it->second;
    }
    // The first line of a repeated id that gets a class keeps it, as emplace leaves an existing
    // entry alone.
    if (auto name = lineTreeRowClassName(*line, ancestors)) classes.emplace(std::move(*id), std::move(*name));
  }
  return classes;
}

}  // namespace vorlane::lines

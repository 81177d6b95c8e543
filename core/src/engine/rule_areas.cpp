// The application's rule catalogue: every rule area adds its modules here. The catalogue
// orders modules by path whatever the order of this list, so a new area goes anywhere.
#include <vector>

#include "vorlane/engine/registry.hpp"

namespace vorlane::engine {
namespace {

using RegisterRulesFn = void (*)(RuleCatalogue&);

const std::vector<RegisterRulesFn>& ruleAreas() {
  static const std::vector<RegisterRulesFn> areas = {
  };
  return areas;
}

}  // namespace

RuleCatalogue& applicationRuleCatalogue() {
  static RuleCatalogue catalogue = [] {
    RuleCatalogue c;
    for (RegisterRulesFn area : ruleAreas()) area(c);
    return c;
  }();
  return catalogue;
}

}  // namespace vorlane::engine

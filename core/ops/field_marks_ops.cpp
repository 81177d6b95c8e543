// What a field control shows as "modified": the fields of a cached record that differ from
// its pre-change copy (the copy taken at its first local change). A record without a copy
// (not edited since it was loaded or last saved) has none.
#include "core_runtime_access.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::api {
namespace field_marks_ops {
namespace {

const OpRegistrar registrar{
    {"getModifiedFields",
     [](Session& s, const Json& args) -> Result<Json> {
       const store::EntityStore& store = storeArg(s, args, 0);
       const std::string id = stringArg(args, 1);
       Json out = Json::array();
       store::RecordPtr current = store.getById(id);
       store::RecordPtr original = store.data().originalItems.find(id);
       if (!current || !original || !current->is_object() || !original->is_object()) return out;
       for (auto it = current->begin(); it != current->end(); ++it)
         if (!store::sameFieldValue(member(*original, it.key()), it.value())) out.push_back(it.key());
       for (auto it = original->begin(); it != original->end(); ++it)
         if (!hasMember(*current, it.key()) && !isMissing(it.value())) out.push_back(it.key());
       return out;
     }},
};

}  // namespace
}  // namespace field_marks_ops
}  // namespace vorlane::api

// Operations of the table configuration service, cell keys and column rules.
#include "core_runtime_access.hpp"
#include "vorlane/api/ops.hpp"
#include "vorlane/tables/cells.hpp"
#include "vorlane/tables/columns.hpp"
#include "vorlane/tables/table_config.hpp"

namespace vorlane::api {
namespace tables_ops {
namespace {

using namespace vorlane::tables;

const OpRegistrar registrar{
    // (entity) → the table configuration; failures are logged on the session's console.
    {"loadConfig", "(entity: string) => TableConfiguration",
     [](Session& s, const Json& args) -> Result<Json> {
       auto config = loadConfig(stringArg(args, 0), &coreRuntime(s).console);
       if (!config) return config.error();
       return toValue(**config);
     }},
    // (entity) → the filter configuration, or null when the entity has none.
    {"loadFilterConfig", "(entity?: string | null) => FilterConfiguration | null",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& entity = optionalArg(args, 0);
       if (!entity.is_string()) return Json(nullptr);
       std::optional<FilterConfiguration> config = loadFilterConfig(entity.get<std::string>());
       return config ? toValue(*config) : Json(nullptr);
     }},
    {"makeCellKey", "(rowKey: string, columnKey: string) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(makeCellKey(stringArg(args, 0), stringArg(args, 1))); }},
    // (cell key) → {rowKey, columnKey} or null.
    {"parseCellKey", "(key: string) => CellKey | null",
     [](Session&, const Json& args) -> Result<Json> {
       std::optional<CellKey> key = parseCellKey(stringArg(args, 0));
       if (!key) return Json(nullptr);
       return Json{{"rowKey", key->rowKey}, {"columnKey", key->columnKey}};
     }},
    {"isRelationalColumn", "(key: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(isRelationalColumn(stringArg(args, 0))); }},
    // (key) → {entityPath, field} or null.
    {"parseRelationalKey", "(key: string) => RelationalKey | null",
     [](Session&, const Json& args) -> Result<Json> {
       std::optional<RelationalKey> key = parseRelationalKey(stringArg(args, 0));
       if (!key) return Json(nullptr);
       return Json{{"entityPath", key->entityPath}, {"field", key->field}};
     }},
    // (dependsOn | null, row, new value, chosen record | null) → whether the write is kept.
    {"relationWriteAccepted",
     "(dependsOn: RelationDependsOn | null, row: EntityRecord, newValue: unknown, chosen?: EntityRecord | null) "
     "=> boolean",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& row = arg(args, 1);
       if (!row.is_object()) throw ArgumentError{"argument 2 must be a record"};
       const Json& chosen = optionalArg(args, 3);
       if (!chosen.is_null() && !chosen.is_object()) throw ArgumentError{"argument 4 must be a record or null"};
       return Json(relationWriteAccepted(optionalArg(args, 0), row, optionalArg(args, 2),
                                         chosen.is_object() ? &chosen : nullptr));
     }},
    // (user width | null, column width | null) → pixels.
    {"columnWidthPixels", "(userWidth?: number | string | null, columnWidth?: number | string | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(columnWidthPixels(optionalArg(args, 0), optionalArg(args, 1)));
     }},
};

}  // namespace
}  // namespace tables_ops
}  // namespace vorlane::api

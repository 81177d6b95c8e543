// The relation graph page's operations: the stores it offers and the laid-out tree of one.
#include "vorlane/api/ops.hpp"
#include "vorlane/relations/graph.hpp"

namespace vorlane::api {
namespace relation_graph_ops {
namespace {

const OpRegistrar registrar{
    {"relationGraph", "(store: string) => RelationGraph | null", [](Session&, const Json& args) -> Result<Json> { return relations::relationGraph(stringArg(args, 0)); }},
};

}  // namespace
}  // namespace relation_graph_ops
}  // namespace vorlane::api

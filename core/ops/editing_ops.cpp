// Operations over the cell-edit bar's formulas: evaluation, the numeric write and the preview.
#include "vorlane/api/ops.hpp"
#include "vorlane/editing/cell_formula.hpp"

namespace vorlane::api {
namespace editing_ops {
namespace {

// Computes formula results, formula shapes and write decisions from the arguments alone: the
// session is ignored and no record is changed here. A caller that gets an accepted write still has
// to apply the value itself.
const OpRegistrar registrar{
    {"evaluateFormula", "(text: string, base: number) => number | null",
     [](Session&, const Json& args) -> Result<Json> {
       auto result = editing::evaluateFormula(stringArg(args, 0), numberArg(args, 1));
       // Null means that there is no result, so a caller must keep it apart from a computed 0.
       return result ? Json(*result) : Json(nullptr);
     }},
    {"formulaShape", "(text: string) => FormulaShape",
     [](Session&, const Json& args) -> Result<Json> {
       const auto shape = editing::formulaShape(stringArg(args, 0));
       return Json{{"cleaned", shape.cleaned},
                   {"hasVariable", shape.hasVariable},
                   {"isRelative", shape.isRelative},
                   {"isFormula", shape.isFormula}};
     }},
    {"numericCellValue", "(input?: unknown, oldValue?: unknown) => NumericWrite",
     [](Session&, const Json& args) -> Result<Json> {
       const auto write = editing::numericCellValue(optionalArg(args, 0), optionalArg(args, 1));
       // The answer has two shapes: a refusal carries a reason and no value, an acceptance a value
       // and no reason. Callers must test write first.
       if (!write.write) return Json{{"write", false}, {"reason", write.reason}};
       return Json{{"write", true}, {"value", write.value}};
     }},
    {"formulaPreview", "(text: string, firstCellValue: unknown, selectedCount: number) => FormulaPreview",
     [](Session&, const Json& args) -> Result<Json> {
       // The count arrives as a double and is truncated, so 2.7 becomes 2.
       const auto preview =
           editing::formulaPreview(stringArg(args, 0), optionalArg(args, 1), static_cast<int>(numberArg(args, 2)));
       return Json{{"text", preview.text}, {"mode", preview.mode}, {"result", preview.result}, {"reason", preview.reason}};
     }},
};

}  // namespace
}  // namespace editing_ops
}  // namespace vorlane::api

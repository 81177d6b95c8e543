// Operations of the article helpers the article sheet uses.
#include "vorlane/api/ops.hpp"
#include "vorlane/rules/articles.hpp"

namespace vorlane::api {
namespace rules_articles_ops {
namespace {

const OpRegistrar registrar{
    // Whether the duplicate action is enabled for the record: anything but a record has no id.
    {"canDuplicateArticle", "(article: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& article = optionalArg(args, 0);
       return Json(article.is_object() && rules::canDuplicateArticle(article));
     }},
};

}  // namespace
}  // namespace rules_articles_ops
}  // namespace vorlane::api

// The core's operations that the articles screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  articleMarginAndMark,
  articleTtcLabel,
  executeCommandRule,
  getArticleStockSummary,
  isArticleObsolete,
  planArticleAccountChange,
} from '../../core/ops.generated';

import { makeArticleCellEditor } from './makeArticleCellEditor';
import * as coreOps from '../../../core/ops.generated';

/** Every article type but the composite "O": a composite is never a component of another. */
const COMPONENT_TYPES = ['P', 'M', 'D'];

/** The component article of a composite article's component row. */
export const componentArticleEditor = makeArticleCellEditor('componentArticle', 'ComponentId', () => [
  coreOps.ruleIn('Type', COMPONENT_TYPES),
]);

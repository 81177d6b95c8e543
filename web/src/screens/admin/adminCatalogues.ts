// The parameter page's rows and the tools catalogue as the core holds them, read once.
import type { ParameterPageCatalog, ToolCatalog } from '../../core/types/services';
import * as coreOps from '../../modules/admin/coreOps';

export type {
  ParameterDescriptor,
  ParameterGrid,
  ParameterOption,
  ParameterPageCatalog,
  ParameterPageView,
  ParameterSection,
  ToolCatalog,
  ToolDescriptor,
  ToolParam,
} from '../../core/types/services';

let parameterPage: ParameterPageCatalog | undefined;
let tools: ToolCatalog | undefined;

export function parameterPageCatalog(): ParameterPageCatalog {
  parameterPage ??= coreOps.parameterPageCatalog();
  return parameterPage;
}

export function toolCatalog(): ToolCatalog {
  tools ??= coreOps.toolCatalog();
  return tools;
}

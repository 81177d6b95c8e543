import * as coreOps from '../../modules/admin/coreOps';
// The parameter page's rows and the tools catalogue as the core holds them, read once.

export interface ParameterOption {
  value: string;
  labelKey: string;
}

export interface ParameterGrid {
  columnHeaders: string[];
  cellControl: 'checkbox' | 'number';
  suffix?: string;
  rows: { header: string; cells: string[] }[];
}

export interface ParameterDescriptor {
  name: string;
  section: string;
  subsection: string;
  control: string;
  row?: string;
  fullWidth?: boolean;
  span?: number;
  labelText?: string;
  suffix?: string;
  prefix?: string;
  min?: number;
  max?: number;
  options?: ParameterOption[];
  storeName?: string;
  storeFilter?: { field: string; operator: string; value: unknown }[];
  visibleWhen?: { param: string; equals: unknown };
  grid?: ParameterGrid;
  local?: boolean;
  secret?: boolean;
  scope?: 'user';
  configKey?: string;
  plainTextKey?: string;
  entity?: string;
  tableFilter?: { field: string; equals: unknown };
}

export interface ParameterSection {
  key: string;
  icon: string;
  subsections: string[];
}

export interface ParameterPageCatalog {
  descriptors: ParameterDescriptor[];
  sections: ParameterSection[];
  referenceTables: { name: string; entity: string; tableFilter?: { field: string; equals: unknown } }[];
  registry: ParameterDescriptor[];
  visibilityParamKeys: string[];
  deviceDesignationChoices: string[];
  infoLabelColumns: { linkType: string; slots: number }[];
}

export interface ParameterPageView {
  rows: number[];
  sections: Record<string, number>;
  subsections: Record<string, number>;
}

export interface ToolParam {
  key: string;
  control: 'text' | 'number' | 'checkbox' | 'date' | 'entity' | 'entity-multi';
  storeName?: string;
  defaultValue?: unknown;
  required?: boolean;
  suffix?: string;
  min?: number;
  max?: number;
}

export interface ToolDescriptor {
  key: string;
  section: string;
  uca: string;
  destructive: boolean;
  route?: string;
  body?: boolean;
  params?: ToolParam[];
  panel?: string;
}

export interface ToolCatalog {
  tools: ToolDescriptor[];
  sections: string[];
}

let parameterPage: ParameterPageCatalog | undefined;
let tools: ToolCatalog | undefined;

export function parameterPageCatalog(): ParameterPageCatalog {
  parameterPage ??= coreOps.parameterPageCatalog<ParameterPageCatalog>();
  return parameterPage;
}

export function toolCatalog(): ToolCatalog {
  tools ??= coreOps.toolCatalog<ToolCatalog>();
  return tools;
}

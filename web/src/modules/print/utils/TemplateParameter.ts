export type { TemplateParameter } from '../../../core/types/services';

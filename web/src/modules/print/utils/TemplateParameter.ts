/** A setting of a report, shown in the live preview's parameters tab. */
export interface TemplateParameter {
  key: string;
  type: 'choice' | 'date' | 'boolean';
  label: string;
  options?: { label: string; value: string }[];
  defaultValue?: unknown;
}

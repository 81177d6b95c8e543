/** A field that narrows a relation field's records: those of `value`, and those without one unless `includeNull` is false. */
export interface DependsOn {
  field: string;
  value: unknown;
  includeNull?: boolean;
}

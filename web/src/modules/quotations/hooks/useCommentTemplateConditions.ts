import { useMemo } from 'react';

/** The comment templates a document may use: its flag set, and its agency's or every agency's. */
export function useCommentTemplateConditions(flagField: string | null, agencyId: string | null): unknown[] {
  return useMemo(() => {
    const out: unknown[] = [];
    if (flagField) out.push({ Rule: { [flagField]: 'true' } });
    if (agencyId) out.push({ Group: { Operator: 'OR', Conditions: [{ Rule: { AgencyId: agencyId } }, { Rule: { AgencyId: 'null' } }] } });
    return out;
  }, [flagField, agencyId]);
}

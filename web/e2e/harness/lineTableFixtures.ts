// Quotation lines for the line-table harness: a few levels, composites ("O") holding piece
// ("P") and labour lines, and top-level lines of every type. `?lines=N` builds N lines instead.
import type { EntityRecord } from '../../src/core/coreTypes';

const Q = 'q-1';
const line = (Id: string, Type: string, Label: string, Position: string, ParentId: string | null, Level: number): EntityRecord => ({
  Id,
  QuotationId: Q,
  Type,
  Label,
  Position,
  ParentId,
  Level,
  Quantity: 1,
  SaleUnitPrice: Label.length * 10,
});

export const QUOTATION_LINES: EntityRecord[] = [
  line('l1', 'M', 'Main d’œuvre de mise en service', 'a0', null, 0),
  line('l2', 'O', 'Chaudière à condensation 24 kW', 'a1', null, 0),
  line('l2a', 'P', 'Corps de chauffe', 'a0', 'l2', 1),
  line('l2b', 'O', 'Kit de raccordement', 'a1', 'l2', 1),
  line('l2b1', 'P', 'Raccord laiton', 'a0', 'l2b', 2),
  line('l2b2', 'M', 'Pose du kit', 'a1', 'l2b', 2),
  line('l2b2x', 'C', 'Prévoir une coupure d’eau', 'a0', 'l2b2', 3),
  line('l3', 'D', 'Déplacement zone 2', 'a2', null, 0),
  line('l4', 'P', 'Vase d’expansion 8 L', 'a3', null, 0),
  line('l5', 'C', 'Garantie deux ans pièces', 'a4', null, 0),
];

/** N lines: groups of one composite with four children (one of them with two of its own). */
export function manyQuotationLines(count: number): EntityRecord[] {
  const out: EntityRecord[] = [];
  const key = (i: number) => `a${i.toString(36).padStart(3, '0')}`;
  for (let g = 0; out.length < count; g++) {
    const root = `g${g}`;
    out.push(line(root, 'O', `Ensemble ${g + 1}`, key(g), null, 0));
    for (let c = 0; c < 4 && out.length < count; c++) {
      const child = `${root}c${c}`;
      out.push(line(child, c === 3 ? 'M' : 'P', `Composant ${g + 1}.${c + 1}`, key(c), root, 1));
      if (c === 3)
        for (let d = 0; d < 2 && out.length < count; d++) out.push(line(`${child}d${d}`, 'C', `Note ${g + 1}.${c + 1}.${d + 1}`, key(d), child, 2));
    }
  }
  return out;
}

import { BottleClosedListCell } from './BottleClosedListCell';
import type { CellTemplate } from './CellTemplate';

const KEYS = {
  V: 'qualities.virgin',
  R: 'qualities.recycled',
  G: 'qualities.regenerated',
  T: 'qualities.treatment',
  U: 'qualities.reuse',
};

/** A bottle's fluid quality. */
export const bottleQualityCellTemplate: CellTemplate = (value) => <BottleClosedListCell code={value} keys={KEYS} />;

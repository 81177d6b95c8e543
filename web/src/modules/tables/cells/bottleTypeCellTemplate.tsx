import { BottleClosedListCell } from './BottleClosedListCell';
import type { CellTemplate } from './CellTemplate';

const KEYS = { C: 'types.charge', R: 'types.recovery' };

/** A bottle's type: charge or recovery. */
export const bottleTypeCellTemplate: CellTemplate = (value) => <BottleClosedListCell code={value} keys={KEYS} />;

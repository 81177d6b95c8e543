import type { ReactNode } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';

/** What a cell shows for its resolved (unformatted) value and its row's record. */
export type CellTemplate = (value: unknown, record: EntityRecord) => ReactNode;

import { callCore } from './callCore';

/** How many entity types the core's catalogue holds. */
export function entityCount(): number {
  return callCore<number>('entityCount');
}

import { callCore } from '../../core/callCore';
import type { EntityRecord } from '../../core/coreTypes';

/**
 * A client's name as the screens show it: its legal entity's name, else its physical entity's
 * last and first names, else its reference, else "—" (the person records as the core holds them).
 */
export function clientDisplayName(client: EntityRecord | null | undefined): string {
  return callCore<string>('clientDisplayName', client ?? null);
}

import type { EntityRecord } from '../../../core/coreTypes';

function text(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

/** The legal entity's name, else the physical entity's last and first names; "" when neither. */
export function entityPersonName(legalEntity: EntityRecord | null | undefined, physicalEntity: EntityRecord | null | undefined): string {
  const name = text(legalEntity?.Name);
  if (name !== '') return name;
  return [text(physicalEntity?.LastName), text(physicalEntity?.FirstName)].filter((p) => p !== '').join(' ');
}

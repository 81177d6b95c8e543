import { memo } from 'react';
import { colorIntToHex } from './colorIntToHex';
import { EntityLabelLoading } from './EntityLabelLoading';
import { EntityLabelUnavailable } from './EntityLabelUnavailable';
import { Muted } from './Muted';
import { useEntityResolution } from './useEntityResolution';

/** An intervention type's colour dot and label. */
export const InterventionTypeColorLabel = memo(function InterventionTypeColorLabel({
  interventionTypeId,
}: {
  interventionTypeId: string | null;
}) {
  const type = useEntityResolution('interventionType', interventionTypeId);
  if (type.status === 'empty') return <Muted>—</Muted>;
  if (type.status === 'loading') return <EntityLabelLoading />;
  if (type.status === 'unavailable') return <EntityLabelUnavailable id={type.id} />;
  const colour = colorIntToHex(type.record.Color);
  return (
    <span className="flex min-w-0 items-center gap-1.5">
      {colour && (
        <span
          data-color={colour}
          className="inline-block size-2.5 shrink-0 rounded-full border border-base-content/20"
          style={{ backgroundColor: colour }}
        />
      )}
      <span className="truncate">{String(type.record.Label ?? '')}</span>
    </span>
  );
});

import { memo } from 'react';
import { colorIntToHex } from './colorIntToHex';
import { EntityLabelLoading } from './EntityLabelLoading';
import { EntityLabelUnavailable } from './EntityLabelUnavailable';
import { Muted } from './Muted';
import { useEntityResolution } from '../../../data/hooks/useEntityResolution';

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
  // The dot and the label straight in the cell, which clips and ellipsises its line itself:
  // no wrapper boxes for each of a page's rows to style and lay out.
  return (
    <>
      {colour && (
        <span
          data-color={colour}
          className="mr-1.5 inline-block size-2.5 rounded-full border border-base-content/20 align-middle"
          style={{ backgroundColor: colour }}
        />
      )}
      {String(type.record.Label ?? '')}
    </>
  );
});

import { useContext, useLayoutEffect, useRef } from 'react';
import { cleanDesignation, DesignationBatchContext, fillDesignation } from '../../utils/designationBatch';

/** A line's designation, cleaned of anything but the rich-text markup. */
export function DesignationHtml({ html }: { html: string | undefined }) {
  const batched = useContext(DesignationBatchContext);
  const ref = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (batched && ref.current) fillDesignation(ref.current, html ?? '');
  }, [batched, html]);
  if (batched) return <div ref={ref} className="designation" />;
  return <div className="designation" dangerouslySetInnerHTML={{ __html: cleanDesignation(html ?? '') }} />;
}

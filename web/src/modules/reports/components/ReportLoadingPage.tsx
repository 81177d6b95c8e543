import '../../print/styles/preview.css';
import type { Ref } from 'react';

/** A single empty A4 page with a muted text, shown while a report loads. */
export function ReportLoadingPage({ text, ref }: { text: string; ref?: Ref<HTMLDivElement> }) {
  return (
    <div className="preview-container" ref={ref} data-testid="report-loading">
      <div className="preview-pages-wrapper">
        <div className="preview-page flex items-center justify-center">
          <span className="text-sm opacity-60">{text}</span>
        </div>
      </div>
    </div>
  );
}

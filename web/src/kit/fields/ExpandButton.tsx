import { Maximize2 } from 'lucide-react';
import { useInterfaceTranslation } from '../hooks/useInterfaceTranslation';

/** The small "Agrandir" button inside an editable text field. */
export function ExpandButton({ onClick, className = '' }: { onClick: () => void; className?: string }) {
  const { t } = useInterfaceTranslation('controls');
  return (
    <button
      type="button"
      className={`btn btn-ghost btn-xs btn-square absolute z-[2] opacity-60 hover:opacity-100 ${className}`}
      title={t('expand.button')}
      aria-label={t('expand.button')}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
    >
      <Maximize2 className="h-3 w-3" aria-hidden="true" />
    </button>
  );
}

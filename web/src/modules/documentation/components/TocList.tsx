import { TreeNavItem } from '../../../kit/cards/TreeNavItem';
import type { TocEntry } from '../utils/renderMarkdownSections';
import { TOC_VARIANT_COLORS } from '../utils/TOC_VARIANT_COLORS';

interface Props {
  toc: readonly TocEntry[];
  activeId: string | null;
  onClick: (id: string) => void;
  emptyLabel: string;
  showVariantDot?: boolean;
}

/** A document's sections as navigation rows, the one being read marked. */
export function TocList({ toc, activeId, onClick, emptyLabel, showVariantDot = false }: Props) {
  if (toc.length === 0) return <p className="p-3 text-sm text-base-content/60">{emptyLabel}</p>;
  return (
    <nav className="flex flex-col gap-1 p-2" data-testid="doc-toc">
      {toc.map((entry) => (
        <TreeNavItem
          key={entry.id}
          label={entry.title}
          title={entry.title}
          emphasis="medium"
          isActive={entry.id === activeId}
          onClick={() => onClick(entry.id)}
          icon={
            showVariantDot ? (
              <span
                className="size-2 shrink-0 rounded-full"
                style={{ background: TOC_VARIANT_COLORS[entry.variant] ?? TOC_VARIANT_COLORS.neutral }}
                data-variant={entry.variant}
                aria-hidden
              />
            ) : undefined
          }
        />
      ))}
    </nav>
  );
}

// The release notes' side panel: the shown note's sections with their kind's dot, and the
// versions, newest first, each with the period it covers.
import { Tag } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { TreeNavItem } from '../../../kit/cards/TreeNavItem';
import type { ReleaseNote } from '../utils/documentTypes';
import type { TocEntry } from '../utils/renderMarkdownSections';
import { DocSidebar } from './DocSidebar';
import { TocList } from './TocList';

interface Props {
  toc: readonly TocEntry[];
  notes: readonly ReleaseNote[];
  selectedVersion: string | undefined;
  activeId: string | null;
  onSelectVersion: (version: string) => void;
  onTocClick: (id: string) => void;
  isCollapsed: boolean;
  onToggleCollapse: () => void;
}

export function ReleaseNotesSidebar({ toc, notes, selectedVersion, activeId, onSelectVersion, onTocClick, isCollapsed, onToggleCollapse }: Props) {
  const { t } = useTranslation('patchNotes');
  const tabs = useMemo(() => [{ key: 'toc', label: t('sidebar.toc') }, { key: 'versions', label: t('sidebar.versions') }], [t]);
  return (
    <DocSidebar title={t('sidebar.title')} tabs={tabs} expandedWidth="w-72" isCollapsed={isCollapsed} onToggleCollapse={onToggleCollapse}>
      {(tab) => tab === 'toc' ? (
        <TocList toc={toc} activeId={activeId} onClick={onTocClick} emptyLabel={t('sidebar.empty')} showVariantDot />
      ) : (
        <div className="flex flex-col gap-1 p-2" data-testid="versions">
          {notes.map((note) => (
            <div key={note.version} data-version={note.version}>
              <TreeNavItem
                label={`v${note.version}`}
                emphasis="medium"
                icon={<Tag className="size-3.5 shrink-0 opacity-70" aria-hidden />}
                isActive={note.version === selectedVersion}
                onClick={() => onSelectVersion(note.version)}
                trailing={
                  note.period ? (
                    <span className="whitespace-nowrap text-xs text-base-content/60" data-testid="version-period">
                      {note.period.start} → {note.period.end}
                    </span>
                  ) : undefined
                }
              />
            </div>
          ))}
        </div>
      )}
    </DocSidebar>
  );
}

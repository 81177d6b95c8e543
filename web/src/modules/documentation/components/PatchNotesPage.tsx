// The release notes (tab "patch-notes"): it opens on the newest note.
import { Star } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useMarkdownSections } from '../hooks/useMarkdownSections';
import { useReleaseNotes } from '../hooks/useReleaseNotes';
import { MarkdownPage } from './MarkdownPage';
import { ReleaseNotesSidebar } from './ReleaseNotesSidebar';

export function PatchNotesPage() {
  const { t } = useTranslation('patchNotes');
  const { notes, isEmpty } = useReleaseNotes();
  const [chosen, setChosen] = useState<string | undefined>(undefined);
  // A choice that is not among the notes falls back to the newest one.
  const note = notes.find((n) => n.version === chosen) ?? notes[0];
  const { html, toc } = useMarkdownSections(note?.raw);
  return (
    <div className="h-full" data-testid="patch-notes-viewer">
      <MarkdownPage
        icon={Star}
        title={t('title')}
        html={html}
        emptyLabel={isEmpty ? t('empty') : undefined}
        toc={toc}
        resetKey={note?.version}
        renderSidebar={({ activeId, scrollToSection, isCollapsed, onToggleCollapse }) =>
          isEmpty ? null : (
            <ReleaseNotesSidebar
              toc={toc}
              notes={notes}
              selectedVersion={note?.version}
              activeId={activeId}
              onSelectVersion={setChosen}
              onTocClick={scrollToSection}
              isCollapsed={isCollapsed}
              onToggleCollapse={onToggleCollapse}
            />
          )
        }
      />
    </div>
  );
}

// The tree of sections on the left of the parameter and tools pages: sections with their
// entries, the counts of a search beside them, the selected section always open.
import { ChevronDown, ChevronRight } from 'lucide-react';
import { type ComponentType, type ReactNode, memo, useCallback, useRef } from 'react';

export interface SectionTreeEntry {
  key: string;
  label: string;
  count?: number;
  /** Kept in the tree but not shown (a search that finds nothing in it). */
  hidden?: boolean;
}

export interface SectionTreeSection extends SectionTreeEntry {
  icon?: ComponentType<{ className?: string }>;
  entries: SectionTreeEntry[];
}

export interface SectionTreeProps {
  sections: readonly SectionTreeSection[];
  selectedSection: string | null;
  selectedEntry: string | null;
  openSections: ReadonlySet<string>;
  showCounts: boolean;
  onSectionClick: (key: string) => void;
  onEntryClick: (section: string, entry: string) => void;
  /** The buttons above the tree (show all, expand, collapse). */
  toolbar?: ReactNode;
  testId?: string;
}

export function SectionTree({
  sections, selectedSection, selectedEntry, openSections, showCounts, onSectionClick, onEntryClick, toolbar, testId,
}: SectionTreeProps) {
  // The callbacks of the last render, behind stable ones: a section whose own props did not
  // change is not drawn again (a search's keystroke builds the tree anew, changing few counts).
  const latest = useRef({ onSectionClick, onEntryClick });
  latest.current = { onSectionClick, onEntryClick };
  const onSection = useCallback((key: string) => latest.current.onSectionClick(key), []);
  const onEntry = useCallback((section: string, entry: string) => latest.current.onEntryClick(section, entry), []);
  return (
    <nav className="flex w-56 shrink-0 flex-col gap-2 overflow-y-auto border-r border-base-300 pr-2" data-testid={testId}>
      {toolbar}
      <ul className="menu menu-sm w-full p-0">
        {sections.map((section) => {
          const open = openSections.has(section.key) || selectedSection === section.key;
          const props = {
            section,
            open,
            selectedEntry: selectedSection === section.key ? selectedEntry : undefined,
            showCounts,
            onSectionClick: onSection,
            onEntryClick: onEntry,
          };
          return <SectionItem key={section.key} {...props} />;
        })}
      </ul>
    </nav>
  );
}

interface SectionItemProps {
  section: SectionTreeSection;
  open: boolean;
  /** The selected entry of this section, null for the section itself; undefined when another is selected. */
  selectedEntry: string | null | undefined;
  showCounts: boolean;
  onSectionClick: (key: string) => void;
  onEntryClick: (section: string, entry: string) => void;
}

function SectionItemBody({ section, open, selectedEntry, showCounts, onSectionClick, onEntryClick }: SectionItemProps) {
  const Icon = section.icon;
  const active = selectedEntry === null;
  return (
    // Each level kept within the tree's width, so that a long name is cut with an ellipsis.
    <li className="max-w-full" data-section={section.key} hidden={section.hidden}>
      <button
        type="button"
        className={`flex min-w-0 max-w-full items-center gap-2 font-semibold ${active ? 'bg-primary/15 text-primary' : ''}`}
        aria-current={active || undefined}
        onClick={() => onSectionClick(section.key)}
      >
        {open ? <ChevronDown className="size-3" aria-hidden /> : <ChevronRight className="size-3" aria-hidden />}
        {Icon && <Icon className="size-4" />}
        <span className="min-w-0 flex-1 truncate text-left" title={section.label}>
          {section.label}
        </span>
        {showCounts && section.count !== undefined && <span className="badge badge-sm">{section.count}</span>}
      </button>
      {open && section.entries.length > 0 && (
        <ul className="max-w-full">
          {section.entries.map((entry) => (
            <li key={entry.key} className="max-w-full" data-entry={entry.key} hidden={entry.hidden}>
              <button
                type="button"
                className={`flex min-w-0 max-w-full items-center gap-2 ${selectedEntry === entry.key ? 'bg-primary/15 text-primary' : ''}`}
                aria-current={selectedEntry === entry.key || undefined}
                onClick={() => onEntryClick(section.key, entry.key)}
              >
                <span className="min-w-0 flex-1 truncate text-left" title={entry.label}>
                  {entry.label}
                </span>
                {showCounts && entry.count !== undefined && <span className="badge badge-sm badge-ghost">{entry.count}</span>}
              </button>
            </li>
          ))}
        </ul>
      )}
    </li>
  );
}

const sameEntry = (a: SectionTreeEntry, b: SectionTreeEntry) => a.key === b.key && a.label === b.label && a.count === b.count && a.hidden === b.hidden;

/** A section drawn again only when what it shows changed; its entries count only while open. */
const SectionItem = memo(SectionItemBody, (a, b) =>
  a.open === b.open &&
  a.selectedEntry === b.selectedEntry &&
  a.showCounts === b.showCounts &&
  a.onSectionClick === b.onSectionClick &&
  a.onEntryClick === b.onEntryClick &&
  (a.section === b.section ||
    (sameEntry(a.section, b.section) &&
      a.section.icon === b.section.icon &&
      (!a.open ||
        (a.section.entries.length === b.section.entries.length && a.section.entries.every((e, i) => sameEntry(e, b.section.entries[i]!)))))),
);

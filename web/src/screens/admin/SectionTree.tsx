// The tree of sections on the left of the parameter and tools pages: sections with their
// entries, the counts of a search beside them, the selected section always open.
import { ChevronDown, ChevronRight } from 'lucide-react';
import type { ComponentType, ReactNode } from 'react';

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
  return (
    <nav className="flex w-56 shrink-0 flex-col gap-2 overflow-y-auto border-r border-base-300 pr-2" data-testid={testId}>
      {toolbar}
      <ul className="menu menu-sm w-full p-0">
        {sections.map((section) => {
          const open = openSections.has(section.key) || selectedSection === section.key;
          const Icon = section.icon;
          const active = selectedSection === section.key && selectedEntry === null;
          return (
            <li key={section.key} data-section={section.key} hidden={section.hidden}>
              <button
                type="button"
                className={`flex items-center gap-2 font-semibold ${active ? 'bg-primary/15 text-primary' : ''}`}
                aria-current={active || undefined}
                onClick={() => onSectionClick(section.key)}
              >
                {open ? <ChevronDown className="size-3" aria-hidden /> : <ChevronRight className="size-3" aria-hidden />}
                {Icon && <Icon className="size-4" />}
                <span className="flex-1 text-left">{section.label}</span>
                {showCounts && section.count !== undefined && <span className="badge badge-sm">{section.count}</span>}
              </button>
              {open && section.entries.length > 0 && (
                <ul>
                  {section.entries.map((entry) => (
                    <li key={entry.key} data-entry={entry.key} hidden={entry.hidden}>
                      <button
                        type="button"
                        className={`flex items-center gap-2 ${selectedSection === section.key && selectedEntry === entry.key ? 'bg-primary/15 text-primary' : ''}`}
                        aria-current={(selectedSection === section.key && selectedEntry === entry.key) || undefined}
                        onClick={() => onEntryClick(section.key, entry.key)}
                      >
                        <span className="flex-1 truncate text-left" title={entry.label}>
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
        })}
      </ul>
    </nav>
  );
}

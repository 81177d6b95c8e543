import type { TemplateIcon } from '../state/TemplateDescriptor';
import { reportLabel } from '../utils/reportLabel';

export interface TemplateListItem {
  id: string;
  label: string;
  icon?: TemplateIcon;
}

export interface TemplateListProps {
  templates: readonly TemplateListItem[];
  selectedId?: string | null;
  onSelect: (id: string) => void;
  emptyText: string;
}

/** The templates a preview can show, the chosen one highlighted. */
export function TemplateList({ templates, selectedId, onSelect, emptyText }: TemplateListProps) {
  if (templates.length === 0) return <p className="p-3 text-sm opacity-70">{emptyText}</p>;
  return (
    <ul className="menu menu-sm w-full p-2" data-testid="template-list">
      {templates.map((template) => {
        const Icon = template.icon;
        return (
          <li key={template.id}>
            <button
              type="button"
              className={template.id === selectedId ? 'menu-active' : ''}
              aria-current={template.id === selectedId || undefined}
              data-template-id={template.id}
              onClick={() => onSelect(template.id)}
            >
              {Icon ? <Icon size={16} /> : null}
              <span className="truncate">{reportLabel(template.id, template.label)}</span>
            </button>
          </li>
        );
      })}
    </ul>
  );
}

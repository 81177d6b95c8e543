// The tools page: the catalogue of database-wide operations by section, searched by label,
// description or section, and the chosen tool's form (or its own panel).
import { Search } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useMayAdminister } from '../../../modules/session/hooks/useMayAdminister';
import { UserConfigTransferPanel } from '../../../modules/userConfig/components/UserConfigTransferPanel';
import { toolCatalog } from '../adminCatalogues';
import { SectionTree, type SectionTreeSection } from '../SectionTree';
import { ToolForm } from './ToolForm';
import * as coreOps from '../../../modules/admin/coreOps';

export function ToolsPage() {
  const { t, i18n } = useTranslation('toolsPage');
  const catalog = toolCatalog();
  const refusal = useMayAdminister() ? undefined : t('administratorsOnly');
  const [search, setSearch] = useState('');
  const [selected, setSelected] = useState<{ section: string | null; tool: string | null }>({ section: null, tool: null });
  const labels = useMemo(() => {
    const tools: Record<string, { label: string; description: string }> = {};
    for (const tool of catalog.tools) tools[tool.key] = { label: t(`tools.${tool.key}.label`), description: t(`tools.${tool.key}.description`) };
    const sections: Record<string, string> = {};
    for (const s of catalog.sections) sections[s] = t(`sections.${s}`);
    return { tools, sections };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the language changes the labels
  }, [catalog, i18n.language]);
  const searching = search.trim() !== '';
  const groups = useMemo(() => coreOps.toolTree(search, labels), [search, labels]);
  const tree: SectionTreeSection[] = groups.map((g) => ({
    key: g.section,
    label: labels.sections[g.section] ?? g.section,
    count: g.tools.length,
    entries: g.tools.map((key) => ({ key, label: labels.tools[key]?.label ?? key, count: 1 })),
  }));
  const open = useMemo(() => new Set(groups.map((g) => g.section)), [groups]);
  const tool = selected.tool ? catalog.tools.find((x) => x.key === selected.tool) : undefined;
  return (
    <div className="flex h-full min-h-0 flex-col gap-3 p-3" data-testid="tools-page">
      {refusal && (
        <p role="note" className="text-sm text-warning" data-testid="tools-refusal">
          {refusal}
        </p>
      )}
      <label className="input input-sm flex w-96 items-center gap-2">
        <Search className="size-4 opacity-60" aria-hidden />
        <input type="search" className="grow" placeholder={t('searchPlaceholder')} value={search} onChange={(e) => setSearch(e.target.value)} />
      </label>
      <div className="flex min-h-0 flex-1 gap-3">
        <SectionTree
          testId="tools-tree"
          sections={tree}
          selectedSection={selected.section}
          selectedEntry={selected.tool}
          openSections={open}
          showCounts={searching}
          onSectionClick={(key) => setSelected({ section: key, tool: null })}
          onEntryClick={(section, key) => setSelected((s) => (s.tool === key ? { section, tool: null } : { section, tool: key }))}
        />
        <div className="min-h-0 flex-1 overflow-y-auto" data-testid="tools-content">
          {tree.length === 0 ? (
            <p className="p-6 text-center opacity-70">{t('noMatch')}</p>
          ) : !tool ? (
            <p className="p-6 text-center opacity-70">{t('chooseTool')}</p>
          ) : tool.panel === 'userConfigTransfer' ? (
            <UserConfigTransferPanel tool={{ key: tool.key }} />
          ) : (
            <ToolForm key={tool.key} tool={tool} refusal={refusal} />
          )}
        </div>
      </div>
    </div>
  );
}

import { beforeAll, describe, expect, it } from 'vitest';
import fr from '../../../../../core/data/labels/interface.fr.json';
import { loadNodeCore } from '../../../../tools/nodeCore.ts';
import { attachCore } from '../../../core/callCore';
import { entityTabTargets } from '../../tabs/utils/entityTabTargets';
import { moduleTitleKeys } from '../../tabs/utils/moduleTabs';
import type { NavigationBoardLayout } from '../../userConfig/state/NavigationBoardLayout';
import { boardLayoutOps } from './boardLayoutOps';
import { boardTables } from './boardTables';
import { dashboardTileOps } from './dashboardTileOps';
import { getModuleTextColor } from './getModuleTextColor';

beforeAll(async () => {
  attachCore(await loadNodeCore());
});

describe('board tables from the core', () => {
  it('has 63 modules, "planning" first, and reads each table once', () => {
    const modules = boardTables.moduleRegistry();
    expect(modules).toHaveLength(63);
    expect(modules[0]).toEqual({ tabId: 'planning', titleKey: 'navigation.planning', category: 'interventions', order: -1 });
    expect(modules.map((m) => m.tabId)).toEqual(expect.arrayContaining(['companys', 'anomalys', 'technicianUnavailabilitys', 'agencys']));
    expect(boardTables.moduleRegistry()).toBe(modules);
    expect(Object.isFrozen(modules)).toBe(true);
    expect(boardTables.entityListKeys()).toHaveLength(50);
    expect(boardTables.categorySections().map((s) => s.category)).toEqual([
      'clients', 'interventions', 'sales', 'stock', 'application', 'informations', 'dev',
    ]);
    expect(boardTables.dashboardTiles()).toHaveLength(22);
    expect(boardTables.tileSpans().viz).toEqual({ cols: 2, rows: 2 });
    expect(boardTables.dashboardReferenceDate()).toBe('2026-01-31T12:00:00');
  });

  // The tab strip reads the list order from the list registry (which holds the icons the core
  // cannot) and the module titles from the core.
  it('agrees with the tab resolution on list keys and module titles', () => {
    expect(entityTabTargets.all().map((t) => t.endpoint)).toEqual(boardTables.entityListKeys());
    expect([...moduleTitleKeys()]).toEqual(boardTables.moduleRegistry().map((m) => [m.tabId, m.titleKey]));
  });

  it('has a French title for every module and section', () => {
    const texts = (fr as Record<string, unknown>).navigationBoard;
    const text = (key: string) =>
      key.split('.').reduce<unknown>((node, part) => (node as Record<string, unknown> | undefined)?.[part], texts);
    for (const { titleKey } of [...boardTables.moduleRegistry(), ...boardTables.categorySections()])
      expect(typeof text(titleKey), titleKey).toBe('string');
    expect(text('navigation.companys')).toBe('Sociétés');
  });

  it.each([
    ['clients', 'text-blue-500'],
    ['invoice-0190a1b2-0000-7000-8000-000000000001', 'text-orange-500'],
    ['navigation-board', undefined],
  ])('colours the tab %s with %s', (tabId, text) => {
    expect(getModuleTextColor(tabId)).toBe(text);
  });
});

describe('layout changes through the core', () => {
  const grid = { columns: 9 };

  it('drops a module on a free cell, into a box and onto the toolbox', () => {
    const layout = boardLayoutOps.defaultLayout();
    const moved = boardLayoutOps.drop(layout, grid, 'module:clients', { col: 8, row: 6 });
    expect(moved.pages[0]!.icons.clients).toEqual({ col: 8, row: 6, bg: null });
    const boxed = boardLayoutOps.drop(layout, grid, 'module:clients', { box: 'default-parc' });
    expect(boxed.pages[0]!.boxes['default-parc']!.modules).toEqual(['deviceTypes', 'deviceCategorys', 'clients']);
    const hidden = boardLayoutOps.drop(layout, grid, 'module:clients', { toolbox: true });
    expect(hidden.pages[0]!.hiddenIcons).toContain('clients');
    expect(boardLayoutOps.drop(hidden, grid, 'module:clients', { toolbox: true }, 'toolbox')).toEqual(hidden);
  });

  it('keeps at most three pages and never deletes the last', () => {
    let layout: NavigationBoardLayout = boardLayoutOps.addPage(boardLayoutOps.defaultLayout());
    expect(layout.activePage).toBe(2);
    expect(boardLayoutOps.addPage(layout).pages).toHaveLength(3);
    layout = boardLayoutOps.deletePage(boardLayoutOps.deletePage(layout, 2), 1);
    expect(boardLayoutOps.deletePage(layout, 0).pages).toHaveLength(1);
  });

  it('places the dashboard page at four columns without overlaps', () => {
    const placement = boardLayoutOps.place(boardLayoutOps.defaultPage(1), 4);
    const cells = new Set<string>();
    for (const cell of Object.values(placement.tiles))
      for (let c = cell.col; c < cell.col + cell.cols; c += 1)
        for (let r = cell.row; r < cell.row + cell.rows; r += 1) {
          expect(c).toBeLessThan(4);
          expect(cells.has(`${c},${r}`)).toBe(false);
          cells.add(`${c},${r}`);
        }
    expect(Object.keys(placement.tiles)).toHaveLength(22);
  });

  it('creates a box with a fresh version 7 id', () => {
    const layout = boardLayoutOps.createBox(boardLayoutOps.defaultLayout(), grid, 8, 7);
    const ids = Object.keys(layout.pages[0]!.boxes).filter((id) => !id.startsWith('default-'));
    expect(ids).toHaveLength(1);
    expect(ids[0]).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });
});

describe('tiles through the core', () => {
  it('serialises the expired contracts filter and counts the 30-day tiles from the reference date', () => {
    expect(dashboardTileOps.query('expiredContracts', '2026-05-04')?.filter).toEqual({
      Operator: 'AND',
      Conditions: [{ Rule: { Deadline: '<2026-05-04' } }, { Rule: { Active: 'true' } }],
    });
    expect(dashboardTileOps.query('revenueLast30Days', '2030-05-04')?.filter.Conditions).toEqual([{ Rule: { Date: '>=2026-01-01' } }]);
    expect(dashboardTileOps.query('nothing')).toBeNull();
  });

  it('groups a day without technician as not assigned', () => {
    const ring = dashboardTileOps.ringGroups([{ TechnicianId: null }, { TechnicianId: 't1' }, { TechnicianId: null }], 'TechnicianId', [{ Id: 't1', Name: 'Ana' }], 'Name', 'technicians');
    expect(ring.groups.map((g) => [g.key, g.label, g.percent])).toEqual([[null, null, 67], ['t1', 'Ana', 33]]);
  });
});

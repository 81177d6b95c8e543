// The edit rules and suggestion sources catalogues name, over the WebAssembly core and a fake
// business server: a depot or vehicle chosen only on a row not yet made, and the depot
// location suggestions from one query of five, none when it fails.
import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { resolveEditablePredicate, resolveSuggestionsProvider } from './columnBehaviours';

const ctx = useNodeCore(['articleDepot']);

describe('column behaviours', () => {
  it('lets the depot and vehicle of a row be chosen only before it has an id', () => {
    for (const name of ['isDepotEditable', 'isVehicleEditable']) {
      const editable = resolveEditablePredicate(name)!;
      expect([editable({}), editable({ Id: '' }), editable({ Id: 'x' })]).toEqual([true, true, false]);
    }
    expect(resolveEditablePredicate('unknown')).toBeUndefined();
  });

  it('suggests the stored locations containing the text from one query of five, grouped by location', async () => {
    const bodies: unknown[] = [];
    ctx.server.on((r) => {
      bodies.push(r.body);
      return { status: 200, body: { Data: [{ Location: 'A1-03', Count: 2 }, { Location: '', Count: 1 }, { Location: 'BA1', Count: 1 }], TotalItems: 3, IsSuccess: true } };
    });
    const offered = await resolveSuggestionsProvider('articleDepotLocationSuggestions')!('A1', {});
    expect(offered).toEqual(['A1-03', 'BA1']);
    expect(bodies).toHaveLength(1);
    expect(bodies[0]).toMatchObject({ PageSize: 5, Page: 1, GroupBy: 'Location', Filters: { Operator: 'AND', Conditions: [{ Rule: { Location: '%A1' } }] } });
  });

  it('suggests nothing when the query fails', async () => {
    ctx.server.on(() => ({ status: 500, body: { IsSuccess: false, Message: 'boom' } }));
    expect(await resolveSuggestionsProvider('articleDepotLocationSuggestions')!('A1', {})).toEqual([]);
  });
});

// A tool's call from the page: an unknown key shows the catalogue error titled with the tool's
// label and calls nothing; a missing token or a network failure ends the call without a
// message box; a tool without parameters posts no body.
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { notify } from '../../../kit/dialogs/notify';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { runTool } from './runTool';

const ctx = useNodeCore([]);
beforeAll(() => initKitTexts());

describe('runTool', () => {
  it('refuses a key the catalogue does not hold, calling nothing', async () => {
    const error = vi.spyOn(notify, 'error').mockImplementation(() => undefined as never);
    await runTool('noSuchTool', {}, 'Outil inconnu');
    expect(error).toHaveBeenCalledWith("Cet outil n'est pas enregistré dans le catalogue.", 'Outil inconnu');
    expect(ctx.server.requests).toEqual([]);
  });

  it('ends without a message box when there is no token or the network fails', async () => {
    const boxes = [vi.spyOn(notify, 'error'), vi.spyOn(notify, 'info'), vi.spyOn(notify, 'success')];
    boxes.forEach((b) => b.mockImplementation(() => undefined as never));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    ctx.token.value = null;
    await runTool('phoneBookRebuild', {}, 'Annuaire');
    ctx.token.value = 'test-token';
    ctx.server.on(() => {
      throw new TypeError('Failed to fetch');
    });
    await runTool('phoneBookRebuild', {}, 'Annuaire');
    for (const box of boxes) expect(box).not.toHaveBeenCalled();
  });

  it('posts a tool without parameters with no body and reports its counts', async () => {
    const success = vi.spyOn(notify, 'success').mockImplementation(() => undefined as never);
    ctx.server.on((r) => (r.path === 'tools/phone-book/rebuild' ? { status: 200, body: { entities: [{ entity: 'Client', created: 3, updated: 0, deleted: 0, ignored: 1 }] } } : undefined));
    await runTool('phoneBookRebuild', { stray: 1 }, 'Annuaire');
    const post = ctx.server.requests.find((r) => r.path === 'tools/phone-book/rebuild')!;
    expect(post.method).toBe('POST');
    expect(post.body ?? null).toBeNull();
    expect(success).toHaveBeenCalledWith('Client : 3 créées, 0 modifiées, 0 supprimées, 1 ignorées', 'Traitement terminé');
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { useAuthStore } from '../../session/state/useAuthStore';
import { getConfigValue } from '../../userConfig/state/getConfigValue';
import { boardLayoutOps } from '../utils/boardLayoutOps';
import { createBoardLayoutWriter } from './createBoardLayoutWriter';

useNodeCore(['userConfig']);

beforeEach(() => {
  useAuthStore.setState({
    user: { id: '0b5e3f1a-6c1d-4e2a-9f00-000000000001', username: 'claire', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' },
  });
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

describe('board layout writer', () => {
  it('writes each change at once and saves once, one second after the last change', async () => {
    const save = vi.fn(() => Promise.resolve());
    const writer = createBoardLayoutWriter({ save });
    const first = boardLayoutOps.setIconSize(boardLayoutOps.defaultLayout(), 'large');
    writer.write(first);
    expect(getConfigValue('navigationBoardLayout').iconSize).toBe('large');
    await vi.advanceTimersByTimeAsync(900);
    writer.write(boardLayoutOps.setActivePage(first, 1));
    expect(getConfigValue('navigationBoardLayout').activePage).toBe(1);
    await vi.advanceTimersByTimeAsync(999);
    expect(save).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(save).toHaveBeenCalledTimes(1);
    writer.flush();
    expect(save).toHaveBeenCalledTimes(1);
  });

  it('sends a pending save at once on close and ignores a failed save', async () => {
    const save = vi.fn(() => Promise.reject(new Error('offline')));
    const writer = createBoardLayoutWriter({ save });
    writer.write(boardLayoutOps.addPage(boardLayoutOps.defaultLayout()));
    writer.flush();
    expect(save).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(2000);
    expect(save).toHaveBeenCalledTimes(1);
    expect(getConfigValue('navigationBoardLayout').pages).toHaveLength(3);
  });
});

// The view or filter preset a list was given by the user is found again after a reload (a
// store made anew reads it from the browser's storage), per user; what a list took by itself
// as it opened is not kept, so the favourite still opens a list the user never set.
import '../../../kit/testing/withDom';
import { beforeEach, describe, expect, it } from 'vitest';
import { useAuthStore } from '../../session/state/useAuthStore';
import { createPreferenceStore } from './createPreferenceStore';

const ME = '0b5e3f1a-6c1d-4e2a-9f00-000000000001';
const OTHER = '0b5e3f1a-6c1d-4e2a-9f00-000000000002';

function signIn(id: string) {
  useAuthStore.setState({ user: { id, username: 'u', email: '', role: 'admin', customerId: 'c', customerName: 'C', lastLogin: '' } });
}
/** The store as the page makes it at its start: a reload makes it again. */
const afterReload = () => createPreferenceStore('userListPreferences', () => ({})).getState();

beforeEach(() => {
  localStorage.clear();
  signIn(ME);
});

describe('the selected view of a list', () => {
  it.each([
    ['a view the user applied', true, 'view-stock-w1'],
    ['the view the list opened with', false, null],
  ])('after a reload: %s', (_case, keep, expected) => {
    afterReload().setSelectedId('article', 'view-stock-w1', keep);
    expect(afterReload().getSelectedId('article')).toBe(expected);
  });

  it('is each user\'s own, and forgotten when cleared', () => {
    afterReload().setSelectedId('article', 'mine');
    signIn(OTHER);
    expect(afterReload().getSelectedId('article')).toBeNull();
    afterReload().setSelectedId('article', 'his');
    signIn(ME);
    const store = afterReload();
    expect([store.getSelectedId('article'), store.getSelectedId('client')]).toEqual(['mine', null]);
    store.clearSelectedId('article');
    expect(afterReload().getSelectedId('article')).toBeNull();
    afterReload().setSelectedId('client', 'c1');
    afterReload().clearAllSelectedIds();
    expect(afterReload().getSelectedId('client')).toBeNull();
  });

  it('reads a storage it cannot parse as no selection', () => {
    localStorage.setItem(`vorlane_userListPreferences_selection_${ME}`, '{not json');
    expect(afterReload().getSelectedId('article')).toBeNull();
    afterReload().setSelectedId('article', 'v1');
    expect(afterReload().getSelectedId('article')).toBe('v1');
  });
});

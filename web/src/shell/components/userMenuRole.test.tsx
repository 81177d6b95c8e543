// The user menu's role badge in the interface language, not the session's lower-case code.
import i18next from 'i18next';
import { act } from 'react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { mountForTest } from '../../kit/search/testing/mountForTest';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { useAuthStore } from '../../modules/session/state/useAuthStore';
import type { UserRole } from '../../utils/userRole';
import { UserMenu } from './UserMenu';

const { mount } = mountForTest();
beforeAll(() => initKitTexts());
afterEach(async () => {
  await i18next.changeLanguage('fr');
});

describe('the user menu\'s role badge', () => {
  it.each([
    ['fr', 'user', 'Utilisateur'],
    ['en', 'user', 'User'],
    ['es', 'user', 'Usuario'],
    ['en', 'admin', 'Administrator'],
    ['es', 'superadmin', 'Superadministrador'],
  ] as const)('in %s names the role %s "%s"', async (language, role, text) => {
    await i18next.changeLanguage(language);
    const user = { id: 'u1', username: 'claire', email: 'c@x', role: role as UserRole, customerId: 'c', customerName: 'Thermi', lastLogin: '' };
    act(() => useAuthStore.setState({ user }));
    const view = mount(<UserMenu />);
    expect(view.querySelector('[data-testid="session-role"]')?.textContent).toBe(text);
  });
});

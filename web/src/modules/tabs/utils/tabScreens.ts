// The screens a tab id can resolve to, by name. Each screen's module registers itself here
// when it is built; a name nobody registered yet resolves to a panel saying the screen is not
// available, so an old favourite or a transferred tab never crashes the window.
import type { TabScreen } from '../state/TabDescriptor';

const screens = new Map<string, TabScreen>();
/** The list screen bound to one entity, given its endpoint. */
let listScreen: ((endpoint: string) => TabScreen) | undefined;

export function registerTabScreen(name: string, screen: TabScreen): void {
  screens.set(name, screen);
}

export function registerListScreen(make: (endpoint: string) => TabScreen): void {
  listScreen = make;
  listScreens.clear();
}

const listScreens = new Map<string, TabScreen>();

export function getRegisteredScreen(name: string): TabScreen | undefined {
  return screens.get(name);
}

export function getRegisteredListScreen(endpoint: string): TabScreen | undefined {
  if (!listScreen) return undefined;
  let screen = listScreens.get(endpoint);
  if (!screen) {
    screen = listScreen(endpoint);
    listScreens.set(endpoint, screen);
  }
  return screen;
}

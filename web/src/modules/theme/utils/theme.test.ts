import { describe, expect, it } from 'vitest';
import { useThemeBuilderStore } from '../state/useThemeBuilderStore';
import { hexToOklch, oklchToHex } from './hexToOklch';
import { normalizeHexInput } from './normalizeHexInput';
import { radiusCss } from './radiusCss';
import { themeFileName } from './themeFileName';
import { isThemeName, THEMES } from './themes';

describe('theme values', () => {
  it.each([
    ['#ffffff', '100.00% 0.0000 0.00'],
    ['000000', '0.00% 0.0000 0.00'],
    ['#FF0000', '62.80% 0.2577 29.23'],
    ['#3b82f6', '62.31% 0.1880 259.81'],
    ['#fff', '0% 0 0'],
    ['red', '0% 0 0'],
    ['#12345g', '0% 0 0'],
  ])('hex %s is %s', (hex, oklch) => {
    expect(hexToOklch(hex)).toBe(oklch);
  });

  it.each(['#3b82f6', '#10b981', '#1e293b', '#ffffff', '#000000', '#f59e0b'])('%s survives the way back', (hex) => {
    expect(oklchToHex(hexToOklch(hex))).toBe(hex);
  });

  it.each([
    ['ABC', '#aabbcc'],
    ['#abc', '#aabbcc'],
    ['', '#000000'],
    ['#12ab3F', '#12ab3f'],
    ['#12ab3', null],
    ['blue', null],
    ['#gggggg', null],
  ])('colour field text %j becomes %j', (text, value) => {
    expect(normalizeHexInput(text)).toBe(value);
  });

  it.each([
    ['0', '0rem'],
    ['0px', '0rem'],
    ['0.5', '0.5rem'],
    ['9999px', '9999px'],
    ['1rem', '1rem'],
  ])('radius %s is %s', (value, css) => {
    expect(radiusCss(value)).toBe(css);
  });

  it.each([
    ['Mon theme', 'mon-theme.json'],
    ['  Nuit   Bleue ', '-nuit-bleue-.json'],
    ['Sakura', 'sakura.json'],
  ])('a theme named %j exports as %s', (name, file) => {
    expect(themeFileName(name)).toBe(file);
  });

  it('knows the twelve themes and nothing else', () => {
    expect(THEMES).toHaveLength(12);
    expect(isThemeName('dracula')).toBe(true);
    expect(isThemeName('nope')).toBe(false);
    expect(isThemeName('light')).toBe(false);
  });
});

describe('theme builder', () => {
  it('exports the edited theme, imports it back and refuses what is not a theme', () => {
    const store = useThemeBuilderStore.getState();
    store.resetToDefault();
    store.updateColor('primary', '#ff0000');
    expect(useThemeBuilderStore.getState().isDirty).toBe(true);
    const text = useThemeBuilderStore.getState().exportTheme();
    expect(text).toContain('\n  "id"');
    store.resetToDefault();
    const before = useThemeBuilderStore.getState().currentTheme;
    const noAnimations = JSON.parse(text) as Record<string, unknown>;
    delete noAnimations.animations;
    expect(store.importTheme(JSON.stringify(noAnimations))).toBe(false);
    expect(store.importTheme('not json')).toBe(false);
    expect(store.importTheme('null')).toBe(false);
    expect(useThemeBuilderStore.getState().currentTheme).toBe(before);
    expect(store.importTheme(text)).toBe(true);
    const imported = useThemeBuilderStore.getState().currentTheme;
    expect(imported.colors.primary).toBe('#ff0000');
    expect(imported.id).toMatch(/^imported-\d+$/);
    expect(useThemeBuilderStore.getState().isDirty).toBe(true);
  });

  it('saves a copy, replaces it on a second save, reverts to it and keeps the scale in bounds', () => {
    const store = useThemeBuilderStore.getState();
    store.resetToDefault();
    const start = useThemeBuilderStore.getState().savedThemes.length;
    store.updateThemeName('Nuit');
    store.saveTheme();
    store.updateColor('accent', '#000000');
    store.saveTheme();
    expect(useThemeBuilderStore.getState().savedThemes).toHaveLength(start + 1);
    store.updateColor('accent', '#111111');
    store.revertChanges();
    expect(useThemeBuilderStore.getState().currentTheme.colors.accent).toBe('#000000');
    expect(useThemeBuilderStore.getState().isDirty).toBe(false);
    store.setPreviewScale(3);
    expect(useThemeBuilderStore.getState().previewScale).toBe(1.5);
    store.setPreviewScale(0.1);
    expect(useThemeBuilderStore.getState().previewScale).toBe(0.5);
  });
});

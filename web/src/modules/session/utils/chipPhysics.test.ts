import { describe, expect, it } from 'vitest';
import { type Chip, type Field, newChip, type Pointer, stepChips } from './chipPhysics';
import { burstParticles, particleAt, sampleLogo } from './logoParticles';

const field: Field = { width: 1200, height: 800, card: { left: 450, top: 250, right: 750, bottom: 550 } };
const still = (): Pointer => ({ active: false, targetX: 0, targetY: 0, x: 0, y: 0 });
const chip = (over: Partial<Chip>): Chip => ({ ...newChip(field, () => 0.5), ...over });
const at = (x: number, y: number): Pointer => ({ active: true, targetX: x, targetY: y, x, y });

describe('chips', () => {
  it('start inside the field at their starting speed', () => {
    for (const r of [0, 0.999]) {
      const c = newChip(field, () => r);
      expect(c.x).toBeGreaterThanOrEqual(24);
      expect(c.x).toBeLessThanOrEqual(1200 - 170 - 24);
      expect(c.y).toBeGreaterThanOrEqual(120);
      expect(c.y).toBeLessThanOrEqual(800 - 54 - 90);
      expect(Math.hypot(c.vx, c.vy)).toBeCloseTo(0.7 + r * 0.4);
    }
  });

  it.each<[string, Partial<Chip>, (c: Chip) => boolean]>([
    ['bounce off the right edge', { x: 1200 - 16 - 170 + 1, y: 300, vx: 1, vy: 0 }, (c) => c.vx < 0 && c.x <= 1200 - 16 - 170],
    ['bounce off the top band', { x: 100, y: 107, vx: 0, vy: -1 }, (c) => c.vy > 0 && c.y >= 108],
    ['bounce off the bottom band', { x: 100, y: 800 - 54 - 78, vx: 0, vy: 1 }, (c) => c.vy < 0],
    ['leave the card by the nearer side', { x: 450 - 170 + 5, y: 380, vx: 1, vy: 0 }, (c) => c.vx < 0 && c.x + c.w <= 450],
    ['speed up from rest', { x: 100, y: 300, vx: 0, vy: 0 }, (c) => Math.hypot(c.vx, c.vy) >= 0.549],
    ['slow down when too fast', { x: 100, y: 300, vx: 9, vy: 0 }, (c) => Math.abs(Math.hypot(c.vx, c.vy) - 2.3) < 1e-9],
  ])('%s', (_name, start, holds) => {
    const c = chip(start);
    stepChips([c], still(), field, () => 0);
    expect(holds(c)).toBe(true);
  });

  it('are pushed away from a pointer close by, and caught under it', () => {
    const c = chip({ x: 100, y: 300, vx: 0.1, vy: 0 });
    const other = chip({ x: 900, y: 600 });
    stepChips([c, other], at(100 + 85 + 100, 327), field);
    expect(c.vx).toBeLessThan(0);
    expect(c.caught).toBe(false);
    stepChips([c, other], at(c.x - 5, c.y - 5), field);
    expect(c.caught).toBe(true);
    const { x, y } = c;
    stepChips([c, other], still(), field);
    expect([c.x, c.y]).toEqual([x, y]);
    expect(c.scale).toBeGreaterThan(1);
  });

  it('fly to the gathering point once the last one is caught', () => {
    const chips = [chip({ x: 100, y: 300, caught: true }), chip({ x: 900, y: 600 })];
    expect(stepChips(chips, at(905, 605), field)).toBe(true);
    expect(chips.every((c) => c.flying)).toBe(true);
    for (let i = 0; i < 200; i++) stepChips(chips, still(), field);
    for (const c of chips) {
      expect(c.x + c.w / 2).toBeCloseTo(600, 0);
      expect(c.y + c.h / 2).toBeCloseTo(368, 0);
      expect(c.scale).toBeCloseTo(0.3);
      expect(c.fade).toBe(0);
    }
  });

  it('push two overlapping free chips apart and swap their speeds on that axis', () => {
    const a = chip({ x: 100, y: 300, vx: 1, vy: 0 });
    const b = chip({ x: 100 + 160, y: 300, vx: -1, vy: 0 });
    stepChips([a, b], still(), field, () => 0);
    expect(a.x + a.w).toBeLessThanOrEqual(b.x + 1e-9);
    expect(a.vx).toBeLessThan(0);
    expect(b.vx).toBeGreaterThan(0);
  });
});

describe('logo particles', () => {
  it('sample every second opaque pixel and settle into the logo', () => {
    const side = 4;
    const data = new Uint8ClampedArray(side * side * 4);
    for (const [u, v, a] of [[0, 0, 255], [2, 0, 111], [2, 2, 110], [1, 1, 255]] as const) data.set([10, 20, 30, a], (v * side + u) * 4);
    const pixels = sampleLogo(data, side);
    expect(pixels).toEqual([{ u: 0, v: 0, color: 'rgb(10,20,30)' }, { u: 2, v: 0, color: 'rgb(10,20,30)' }]);
    const [p] = burstParticles(pixels, { x: 500, y: 400 }, { width: 1000, height: 800 }, () => 0.5);
    expect(particleAt(p!, 0).alpha).toBe(0);
    const settled = particleAt(p!, 0.6);
    expect([settled.x, settled.y]).toEqual([p!.toX, p!.toY]);
    expect(settled.alpha).toBeCloseTo(p!.opacity);
    expect(particleAt(p!, 1).alpha).toBe(0);
  });
});

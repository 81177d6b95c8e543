// The motion of the sign-in page's floating module chips, one frame at a time, kept apart from
// the DOM so that it can be run and checked without a browser.

export interface Chip {
  x: number;
  y: number;
  vx: number;
  vy: number;
  scale: number;
  caught: boolean;
  flying: boolean;
  fade: number;
  /** Phase of the caught chip's bobbing, in radians. */
  phase: number;
  w: number;
  h: number;
}

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface Pointer {
  active: boolean;
  /** Where the mouse is. */
  targetX: number;
  targetY: number;
  /** Where the push comes from: follows the mouse by 15 % of the gap a frame. */
  x: number;
  y: number;
}

export interface Field {
  width: number;
  height: number;
  card: Box | null;
}

export const CHIP_SIZE = { w: 170, h: 54 } as const;
const MIN_SPEED = 0.55;
const EDGE = { side: 16, top: 108, bottom: 78 } as const;

export function newChip(field: Field, random: () => number = Math.random, w: number = CHIP_SIZE.w, h: number = CHIP_SIZE.h): Chip {
  const maxX = Math.max(40, field.width - w - 24);
  const maxY = Math.max(150, field.height - h - 90);
  const angle = random() * Math.PI * 2;
  const speed = 0.7 + random() * 0.4;
  return {
    x: 24 + random() * (maxX - 24),
    y: 120 + random() * (maxY - 120),
    vx: Math.cos(angle) * speed,
    vy: Math.sin(angle) * speed,
    scale: 1,
    caught: false,
    flying: false,
    fade: 1,
    phase: random() * 6.28,
    w,
    h,
  };
}

export function movePointer(pointer: Pointer): void {
  pointer.x += (pointer.targetX - pointer.x) * 0.15;
  pointer.y += (pointer.targetY - pointer.y) * 0.15;
}

function holdSpeed(chip: Chip, caughtCount: number, random: () => number): void {
  const max = 2.3 * (1 + 0.5 * caughtCount);
  const speed = Math.hypot(chip.vx, chip.vy);
  if (speed === 0) {
    const angle = random() * Math.PI * 2;
    chip.vx = Math.cos(angle) * MIN_SPEED;
    chip.vy = Math.sin(angle) * MIN_SPEED;
  } else if (speed < MIN_SPEED || speed > max) {
    const k = (speed < MIN_SPEED ? MIN_SPEED : max) / speed;
    chip.vx *= k;
    chip.vy *= k;
  }
}

function bounceOffEdges(chip: Chip, field: Field): void {
  const right = field.width - EDGE.side - chip.w;
  const bottom = field.height - chip.h - EDGE.bottom;
  if (chip.x < EDGE.side) {
    chip.x = EDGE.side;
    chip.vx = Math.abs(chip.vx);
  } else if (chip.x > right) {
    chip.x = Math.max(EDGE.side, right);
    chip.vx = -Math.abs(chip.vx);
  }
  if (chip.y < EDGE.top) {
    chip.y = EDGE.top;
    chip.vy = Math.abs(chip.vy);
  } else if (chip.y > bottom) {
    chip.y = Math.max(EDGE.top, bottom);
    chip.vy = -Math.abs(chip.vy);
  }
}

function bounceOffCard(chip: Chip, card: Box): void {
  const overlapX = Math.min(chip.x + chip.w, card.right) - Math.max(chip.x, card.left);
  const overlapY = Math.min(chip.y + chip.h, card.bottom) - Math.max(chip.y, card.top);
  if (overlapX <= 0 || overlapY <= 0) return;
  if (overlapX < overlapY) {
    const toLeft = chip.x + chip.w / 2 < (card.left + card.right) / 2;
    chip.x += toLeft ? -overlapX : overlapX;
    chip.vx = toLeft ? -Math.abs(chip.vx) : Math.abs(chip.vx);
  } else {
    const above = chip.y + chip.h / 2 < (card.top + card.bottom) / 2;
    chip.y += above ? -overlapY : overlapY;
    chip.vy = above ? -Math.abs(chip.vy) : Math.abs(chip.vy);
  }
}

function separate(a: Chip, b: Chip): void {
  const overlapX = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
  const overlapY = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
  if (overlapX <= 0 || overlapY <= 0) return;
  if (overlapX < overlapY) {
    const aFirst = a.x < b.x;
    a.x += (aFirst ? -overlapX : overlapX) / 2;
    b.x += (aFirst ? overlapX : -overlapX) / 2;
    [a.vx, b.vx] = [b.vx, a.vx];
  } else {
    const aFirst = a.y < b.y;
    a.y += (aFirst ? -overlapY : overlapY) / 2;
    b.y += (aFirst ? overlapY : -overlapY) / 2;
    [a.vy, b.vy] = [b.vy, a.vy];
  }
}

/** Where the caught chips fly to once all are caught. */
export function gatheringPoint(field: Field): { x: number; y: number } {
  return { x: field.width / 2, y: field.height * 0.46 };
}

/**
 * One display frame. Answers true on the frame where the last chip is caught (the caller then
 * pulses the card, bursts the logo and brings the chips back later).
 */
export function stepChips(chips: Chip[], pointer: Pointer, field: Field, random: () => number = Math.random): boolean {
  movePointer(pointer);
  const before = chips.filter((c) => c.caught).length;
  for (const chip of chips) {
    if (chip.flying) {
      const to = gatheringPoint(field);
      chip.x += (to.x - chip.w / 2 - chip.x) * 0.13;
      chip.y += (to.y - chip.h / 2 - chip.y) * 0.13;
      chip.scale += (0.3 - chip.scale) * 0.12;
      chip.fade = Math.max(0, chip.fade - 0.022);
      continue;
    }
    if (chip.caught) {
      chip.phase += 0.05;
      chip.scale += (1.16 - chip.scale) * 0.16;
      continue;
    }
    const caughtCount = chips.filter((c) => c.caught).length;
    const hit =
      pointer.active &&
      pointer.targetX >= chip.x - 10 &&
      pointer.targetX <= chip.x + chip.w + 10 &&
      pointer.targetY >= chip.y - 10 &&
      pointer.targetY <= chip.y + chip.h + 10;
    if (hit) {
      chip.caught = true;
      continue;
    }
    if (pointer.active) {
      const dx = chip.x + chip.w / 2 - pointer.x;
      const dy = chip.y + chip.h / 2 - pointer.y;
      const distance = Math.hypot(dx, dy);
      const reach = 185 + 30 * caughtCount;
      if (distance < reach && distance > 0) {
        const push = (1 - distance / reach) * 0.85 * (1 + 0.62 * caughtCount);
        chip.vx += (dx / distance) * push;
        chip.vy += (dy / distance) * push;
      }
    }
    chip.vx *= 0.99;
    chip.vy *= 0.99;
    holdSpeed(chip, caughtCount, random);
    chip.x += chip.vx;
    chip.y += chip.vy;
    bounceOffEdges(chip, field);
    if (field.card) bounceOffCard(chip, field.card);
    chip.scale += (1 - chip.scale) * 0.16;
  }
  const free = chips.filter((c) => !c.caught);
  for (let i = 0; i < free.length; i++) for (let j = i + 1; j < free.length; j++) separate(free[i]!, free[j]!);
  const after = chips.filter((c) => c.caught).length;
  if (after === chips.length && before < chips.length) {
    for (const chip of chips) chip.flying = true;
    return true;
  }
  return false;
}

/** The vertical offset of a caught chip's bobbing. */
export const bobOffset = (chip: Chip): number => (chip.caught && !chip.flying ? Math.sin(chip.phase) * 4 : 0);

import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { bobOffset, type Chip, type Field, newChip, type Pointer, stepChips } from '../utils/chipPhysics';
import { BURST_MS, burstParticles, isDarkBackground, type LogoPixel, type Particle, particleAt, SAMPLE_SIDE, sampleLogo } from '../utils/logoParticles';
import { CHIP_ICONS } from './icons';

const CHIPS = [
  ['tickets', '#7C3AED'],
  ['billing', '#F97316'],
  ['clients', '#7C3AED'],
  ['quotes', '#3B82F6'],
  ['planning', '#10B981'],
  ['articles', '#F97316'],
  ['stock', '#3B82F6'],
  ['reports', '#10B981'],
] as const;
const CAUGHT_COLOUR = '#7C3AED';
const RESTART_MS = 1500;

/** The sign-in card, which the chips bounce off and the logo burst centres on. */
const cardElement = () => document.querySelector<HTMLElement>('[data-login-card]');

function loadLogoPixels(): Promise<LogoPixel[]> {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = SAMPLE_SIDE;
      canvas.height = SAMPLE_SIDE;
      const ctx = canvas.getContext('2d', { willReadFrequently: true });
      if (!ctx) return resolve([]);
      const w = image.naturalWidth || SAMPLE_SIDE;
      const h = image.naturalHeight || SAMPLE_SIDE;
      const k = Math.min(SAMPLE_SIDE / w, SAMPLE_SIDE / h);
      ctx.drawImage(image, (SAMPLE_SIDE - w * k) / 2, (SAMPLE_SIDE - h * k) / 2, w * k, h * k);
      resolve(sampleLogo(ctx.getImageData(0, 0, SAMPLE_SIDE, SAMPLE_SIDE).data));
    };
    image.onerror = () => resolve([]);
    image.src = '/logo-vorlane.svg';
  });
}

function pageIsDark(): boolean {
  const probe = document.createElement('canvas').getContext('2d');
  if (!probe) return false;
  probe.fillStyle = getComputedStyle(document.body).backgroundColor || '#fff';
  probe.fillRect(0, 0, 1, 1);
  const [r, g, b] = probe.getImageData(0, 0, 1, 1).data;
  return isDarkBackground(r!, g!, b!);
}

/** Module names floating behind the sign-in card; the pointer pushes them and catches them. */
export function LoginBackground() {
  const { t } = useTranslation('auth');
  const layerRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const chipRefs = useRef<(HTMLDivElement | null)[]>([]);

  useEffect(() => {
    const layer = layerRef.current;
    const canvas = canvasRef.current;
    if (!layer || !canvas) return;
    const ctx = canvas.getContext('2d');
    let chips: Chip[] = [];
    let shownCaught: boolean[] = [];
    const pointer: Pointer = { active: false, targetX: 0, targetY: 0, x: 0, y: 0 };
    let pointerSeen = false;
    let frame = 0;
    let last: number | undefined;
    let restart: ReturnType<typeof setTimeout> | undefined;
    let logo: LogoPixel[] = [];
    let burst: { particles: Particle[]; elapsed: number; additive: boolean } | null = null;
    let stopped = false;

    const field = (): Field => {
      const own = layer.getBoundingClientRect();
      const card = cardElement()?.getBoundingClientRect();
      return {
        width: own.width,
        height: own.height,
        card: card ? { left: card.left - own.left, top: card.top - own.top, right: card.right - own.left, bottom: card.bottom - own.top } : null,
      };
    };

    const paintChip = (i: number, caught: boolean) => {
      const el = chipRefs.current[i];
      if (!el) return;
      const colour = CHIPS[i]![1];
      el.style.background = caught ? CAUGHT_COLOUR : '';
      el.style.color = caught ? '#fff' : '';
      el.style.zIndex = caught ? '2' : '1';
      const icon = el.firstElementChild as HTMLElement | null;
      if (icon) {
        icon.style.background = caught ? 'rgba(255,255,255,0.2)' : `${colour}21`; // 13 % opacity
        icon.style.color = caught ? '#fff' : colour;
      }
      el.dataset.caught = String(caught);
    };

    const create = () => {
      const f = field();
      chips = CHIPS.map((_, i) => {
        const el = chipRefs.current[i];
        const w = el?.offsetWidth || undefined;
        const h = el?.offsetHeight || undefined;
        return newChip(f, Math.random, w, h);
      });
      shownCaught = chips.map(() => false);
      chips.forEach((_, i) => paintChip(i, false));
    };

    const resize = () => {
      const dpr = Math.min(2, window.devicePixelRatio || 1);
      canvas.width = Math.round(layer.clientWidth * dpr);
      canvas.height = Math.round(layer.clientHeight * dpr);
      ctx?.setTransform(dpr, 0, 0, dpr, 0, 0);
    };

    const startBurst = () => {
      const f = field();
      const card = f.card;
      const centre = card ? { x: (card.left + card.right) / 2, y: (card.top + card.bottom) / 2 } : { x: f.width / 2, y: f.height / 2 };
      burst = { particles: burstParticles(logo, centre, f), elapsed: 0, additive: pageIsDark() };
      cardElement()?.animate?.([{ transform: 'scale(1)' }, { transform: 'scale(1.02)' }, { transform: 'scale(1)' }], { duration: 820 });
    };

    const draw = (dt: number) => {
      if (!ctx) return;
      ctx.clearRect(0, 0, layer.clientWidth, layer.clientHeight);
      if (!burst) return;
      burst.elapsed += dt;
      const time = burst.elapsed / BURST_MS;
      if (time >= 1) {
        burst = null;
        return;
      }
      ctx.globalCompositeOperation = burst.additive ? 'lighter' : 'source-over';
      for (const p of burst.particles) {
        const at = particleAt(p, time);
        if (at.alpha <= 0) continue;
        ctx.globalAlpha = at.alpha;
        ctx.fillStyle = p.color;
        ctx.beginPath();
        ctx.arc(at.x, at.y, p.radius, 0, Math.PI * 2);
        ctx.fill();
      }
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
    };

    const tick = (now: number) => {
      if (stopped) return;
      const dt = last === undefined ? 16 : Math.min(50, now - last);
      last = now;
      if (stepChips(chips, pointer, field())) {
        startBurst();
        clearTimeout(restart);
        restart = setTimeout(create, RESTART_MS);
      }
      chips.forEach((c, i) => {
        const el = chipRefs.current[i];
        if (!el) return;
        if (shownCaught[i] !== c.caught) {
          shownCaught[i] = c.caught;
          paintChip(i, c.caught);
        }
        el.style.transform = `translate(${c.x}px, ${c.y + bobOffset(c)}px) scale(${c.scale})`;
        el.style.opacity = String(c.fade);
      });
      draw(dt);
      frame = requestAnimationFrame(tick);
    };

    const move = (e: MouseEvent) => {
      const own = layer.getBoundingClientRect();
      pointer.targetX = e.clientX - own.left;
      pointer.targetY = e.clientY - own.top;
      if (!pointerSeen) {
        pointer.x = pointer.targetX;
        pointer.y = pointer.targetY;
        pointerSeen = true;
      }
      pointer.active = true;
    };
    const leave = () => {
      pointer.active = false;
    };

    resize();
    create();
    void loadLogoPixels().then((pixels) => {
      logo = pixels;
    });
    window.addEventListener('mousemove', move);
    document.documentElement.addEventListener('mouseleave', leave);
    window.addEventListener('resize', resize);
    frame = requestAnimationFrame(tick);
    return () => {
      stopped = true;
      cancelAnimationFrame(frame);
      clearTimeout(restart);
      window.removeEventListener('mousemove', move);
      document.documentElement.removeEventListener('mouseleave', leave);
      window.removeEventListener('resize', resize);
    };
  }, []);

  return (
    <div ref={layerRef} className="pointer-events-none absolute inset-0 overflow-hidden" aria-hidden="true" data-testid="login-background">
      <canvas ref={canvasRef} className="absolute inset-0 w-full h-full" />
      {CHIPS.map(([key], i) => (
        <div
          key={key}
          ref={(el) => {
            chipRefs.current[i] = el;
          }}
          data-chip={key}
          className="absolute left-0 top-0 flex items-center gap-2 bg-base-100/90 text-base-content shadow-md will-change-transform"
          style={{ borderRadius: 14, padding: '10px 16px 10px 11px', fontSize: 13, fontWeight: 600, transformOrigin: 'center' }}
        >
          <span className="flex items-center justify-center rounded-lg" style={{ width: 34, height: 34 }}>
            <svg viewBox="0 0 24 24" width="20" height="20" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round">
              {CHIP_ICONS[key]}
            </svg>
          </span>
          <span>{t(`attrape.${key}`)}</span>
        </div>
      ))}
    </div>
  );
}

// The planning's drag timing, run as the browser checks are (their global set-up, Chromium and
// devserver), from web/: npx vitest run -c ../bench/planning_drag_bench.config.mts
import e2e from '../web/vitest.e2e.config';

export default { ...e2e, test: { ...e2e.test, include: ['bench/planning_drag_bench.ts'], dir: '..' } };

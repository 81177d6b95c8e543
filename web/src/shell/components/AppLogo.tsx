// The application's logo: three slanted rounded bars in the theme's neutral, primary and
// secondary colours, so it follows the theme.
export function AppLogo({ className }: { className?: string }) {
  return (
    <svg viewBox="0 0 48 40" className={className} aria-hidden="true">
      <g transform="skewX(-18) translate(12 0)">
        <rect x="0" y="4" width="9" height="32" rx="3" className="fill-neutral" />
        <rect x="13" y="4" width="9" height="32" rx="3" className="fill-primary" />
        <rect x="26" y="4" width="9" height="32" rx="3" className="fill-secondary" />
      </g>
    </svg>
  );
}

/** A small box drawn under a theme: its primary, secondary, accent and neutral bars on its base. */
export function ThemeSwatch({ theme, className = 'h-6 w-10' }: { theme: string; className?: string }) {
  return (
    <span data-theme={theme} className={`inline-flex shrink-0 gap-0.5 rounded-md border border-base-300 bg-base-100 p-1 ${className}`} aria-hidden="true">
      <span className="flex-1 rounded-sm bg-primary" />
      <span className="flex-1 rounded-sm bg-secondary" />
      <span className="flex-1 rounded-sm bg-accent" />
      <span className="flex-1 rounded-sm bg-neutral" />
    </span>
  );
}

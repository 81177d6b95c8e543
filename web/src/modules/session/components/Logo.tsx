/** The application's logo, the same image the desktop shell embeds. */
export function Logo({ size = 64 }: { size?: number }) {
  return <img src="/logo-vorlane.svg" alt="" width={size} height={size} className="select-none" draggable={false} />;
}

/** One heading "label (count)" and its bulleted list; nothing for an empty list. */
export function SummaryList({ label, items, className = '' }: { label: string; items: string[] | undefined; className?: string }) {
  if (!items || items.length === 0) return null;
  return (
    <div className={className} data-summary-list={label}>
      <div className="text-xs font-semibold">
        {label} ({items.length})
      </div>
      <ul className="ml-5 list-disc text-xs">
        {items.map((item, i) => (
          <li key={i}>{item}</li>
        ))}
      </ul>
    </div>
  );
}
